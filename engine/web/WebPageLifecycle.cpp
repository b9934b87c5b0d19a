/*
 * Follows the page's visibility and pauses or resumes the audio contexts of Emscripten's OpenAL to
 * match. The constructor reads the present state, registers for changes and installs the gesture
 * listeners. From then on OnVisibility acts on real changes only, switching the sound first and
 * telling the game's callback second. The registration holds this object's address until the
 * destructor takes it back.
 */
#include "WebPageLifecycle.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace {

// Emscripten's OpenAL keeps one Web Audio context per OpenAL context in AL.contexts.
// clang-format off
EM_JS(void, paraglider_audio_set_running, (int running), {
    if (typeof AL === 'undefined' || !AL.contexts)
        return;
    for (var id in AL.contexts) {
        var context = AL.contexts[id];
        if (!context || !context.audioCtx)
            continue;
        // A context that throws must not keep the remaining ones from being switched.
        try {
            // Checking the state leaves closed contexts alone, as they can be neither resumed nor
            // suspended.
            if (running && context.audioCtx.state === 'suspended')
                context.audioCtx.resume();
            if (!running && context.audioCtx.state === 'running')
                context.audioCtx.suspend();
        } catch (e) {
        }
    }
});

// Until the sound runs: resume it from every gesture the browser accepts for starting sound.
EM_JS(void, paraglider_audio_resume_on_gestures, (), {
    var events = [ 'touchstart', 'touchend', 'mousedown', 'mouseup', 'keydown' ];
    var resume = function() {
        // A gesture must not start the sound that was paused because the page is hidden.
        if (document.visibilityState === 'hidden')
            return;
        var waiting = false;
        var any = false;
        if (typeof AL !== 'undefined' && AL.contexts) {
            for (var id in AL.contexts) {
                var context = AL.contexts[id];
                if (!context || !context.audioCtx)
                    continue;
                any = true;
                if (context.audioCtx.state !== 'running') {
                    waiting = true;
                    try {
                        context.audioCtx.resume();
                    } catch (e) {
                    }
                }
            }
        }
        // resume() takes effect later, so the gesture that starts the sound still counts as
        // waiting and a following one removes the listeners. While there is no context yet they
        // stay, ready for one created later.
        if (any && !waiting) {
            events.forEach(function(name) { document.removeEventListener(name, resume, true); });
        }
    };
    events.forEach(function(name) { document.addEventListener(name, resume, true); });
});

// clang-format on
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    static_cast<engine::WebPageLifecycle*>(user)->OnVisibility(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

namespace engine {

WebPageLifecycle::WebPageLifecycle(VisibilityCallback callback) : callback_(std::move(callback)) {
    EmscriptenVisibilityChangeEvent status;
    // A page can be opened in a background tab. If hidden_ stayed false then, the first change to
    // visible would look like no change and be dropped.
    if (emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS)
        hidden_ = status.hidden != 0;
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibilityChange);
    paraglider_audio_resume_on_gestures();
}

WebPageLifecycle::~WebPageLifecycle() {
    // A null callback ends the registration, so no event reaches the destroyed object.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

void WebPageLifecycle::OnVisibility(bool hidden) {
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    paraglider_audio_set_running(hidden ? 0 : 1);
    if (callback_)
        callback_(hidden);
}

}  // namespace engine
