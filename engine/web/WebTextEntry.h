#pragma once

namespace engine {

class Runtime;
class WebCanvas;

// Typing into the game's input fields in the browser, on a desktop keyboard and on a phone's
// on-screen keyboard. A hidden text box on the page takes the keyboard while a field is being
// edited: what is typed into it becomes KeyboardInput text (it is emptied after each change),
// deleting becomes Backspace and Enter ends the edit. A phone shows its keyboard only for a box
// focused during the touch itself, so a touch or click that lands on an input field focuses the box
// at once, before the game's next frame has started the edit.
class WebTextEntry {
public:
    WebTextEntry(Runtime& runtime, const WebCanvas& canvas);
    ~WebTextEntry();
    WebTextEntry(const WebTextEntry&) = delete;
    WebTextEntry& operator=(const WebTextEntry&) = delete;

    // After each frame: the box holds the keyboard exactly while a field is being edited.
    void AfterFrame();

    // Called from the page: a touch or click ended at (x, y) in the canvas's CSS pixels; true
    // when it is on an input field (the page then focuses the box).
    bool PressEndedOnInputField(double x, double y);

private:
    Runtime& runtime_;
    const WebCanvas& canvas_;
    bool focused_ = false;
};

}  // namespace engine
