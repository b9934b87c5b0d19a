#pragma once

#include <string>
#include <vector>

namespace engine {

// Text typed on a keyboard, queued by the backend between frames and taken by the interface
// system at the end of each frame for the input field being edited. Phones without a keyboard
// simply never report anything.
class KeyboardInput {
public:
    enum class Key { Backspace, Enter, Escape };
    struct Event {
        bool isKey = false;
        Key key = Key::Enter;
        std::string text;  // UTF-8, when not a key
    };

    static void ReportText(const std::string& utf8);
    static void ReportCodepoint(unsigned codepoint);
    static void ReportKey(Key key);
    // Every event since the last call, oldest first.
    static std::vector<Event> TakeEvents();
    static void Reset();
};

}  // namespace engine
