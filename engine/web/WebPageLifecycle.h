#pragma once

#include <functional>

namespace engine {

// The page going to the background and back (the visibilitychange event: another tab, the phone's
// home screen, the screen turned off), and the browser's rule that sound may only start from a
// touch, click or key press: the sound output is resumed from the first such gesture, and paused
// while the page is hidden.
class WebPageLifecycle {
public:
    using VisibilityCallback = std::function<void(bool hidden)>;

    explicit WebPageLifecycle(VisibilityCallback callback);
    ~WebPageLifecycle();
    WebPageLifecycle(const WebPageLifecycle&) = delete;
    WebPageLifecycle& operator=(const WebPageLifecycle&) = delete;

    bool Hidden() const { return hidden_; }

    // Called by the html5 callback.
    void OnVisibility(bool hidden);

private:
    VisibilityCallback callback_;
    bool hidden_ = false;
};

}  // namespace engine
