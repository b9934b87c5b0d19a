/*
 * Buffers typed text and key presses in one process-wide queue until a reader takes them all at
 * once. Codepoints are encoded as UTF-8 and join the text path, so text and keys keep the order in
 * which they were reported. Nothing here locks, so reporting and taking belong on one thread.
 */
#include "KeyboardInput.h"

namespace engine {
namespace {

std::vector<KeyboardInput::Event>& Queue() {
    static std::vector<KeyboardInput::Event> queue;
    return queue;
}

// Typing faster than frames are drawn is fine; a stuck backend must not grow memory without end.
constexpr size_t kMaxQueued = 256;

// Builds one to four bytes by size: 0x20AC becomes E2 82 AC. Past 0x10FFFF the result is empty.
std::string EncodeUtf8(unsigned c) {
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Surrogates have no UTF-8 form; the empty result makes ReportText drop them.
        if (c >= 0xD800 && c <= 0xDFFF)
            return "";
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c <= 0x10FFFF) {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

void Push(KeyboardInput::Event event) {
    // A full queue drops the newest event and keeps the older ones.
    if (Queue().size() < kMaxQueued)
        Queue().push_back(std::move(event));
}

}  // namespace

void KeyboardInput::ReportText(const std::string& utf8) {
    if (utf8.empty())
        return;
    Event event;
    event.text = utf8;
    Push(std::move(event));
}

void KeyboardInput::ReportCodepoint(unsigned codepoint) {
    ReportText(EncodeUtf8(codepoint));
}

void KeyboardInput::ReportKey(Key key) {
    Event event;
    event.isKey = true;
    event.key = key;
    Push(std::move(event));
}

std::vector<KeyboardInput::Event> KeyboardInput::TakeEvents() {
    std::vector<Event> events;
    // Swapping empties the queue without copying the strings.
    events.swap(Queue());
    return events;
}

void KeyboardInput::Reset() {
    Queue().clear();
}

}  // namespace engine
