/*
 * Keeps a bounded list of event lines in memory and copies the whole of it to one localStorage key
 * after each append. The first ReadLines, called directly or through Append, fills lines_ from the
 * browser; from then on the memory copy is what gets read and written back. The uploader's mark
 * has its own key and is read from storage at each call.
 */
#include "LocalStorageEventLogStore.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace {

// clang-format off
// The value's text (malloc'ed, the caller frees it), or null when there is none or storage fails.
EM_JS(char*, paraglider_events_read, (const char* key), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null)
            return 0;
        // lengthBytesUTF8 leaves out the closing zero byte, hence the one more: "é" takes 2 bytes
        // in UTF-8, so 3 are allocated.
        var size = lengthBytesUTF8(value) + 1;
        var buffer = _malloc(size);
        stringToUTF8(value, buffer, size);
        return buffer;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, paraglider_events_write, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

std::string ReadKey(const std::string& key) {
    char* text = paraglider_events_read(key.c_str());
    std::string value = text ? text : "";
    free(text);
    return value;
}

}  // namespace

namespace services {

LocalStorageEventLogStore::LocalStorageEventLogStore(const std::string& applicationId, size_t maxLines)
    : linesKey_(applicationId + "/events.jsonl"),
      acceptedKey_(applicationId + "/events-accepted"),
      maxLines_(maxLines) {}

std::vector<std::string> LocalStorageEventLogStore::ReadLines() {
    if (!loaded_) {
        // Set before the read, so an empty or unreadable log is not read again and cannot add its
        // lines twice.
        loaded_ = true;
        const std::string text = ReadKey(linesKey_);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            // Empty lines are skipped: "a\n\nb\n" gives "a" and "b".
            if (end > start)
                lines_.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    return lines_;
}

bool LocalStorageEventLogStore::Append(const std::string& line) {
    // Loads the stored lines first; without this the write below would replace them with the new
    // line alone.
    ReadLines();
    lines_.push_back(line);
    if (lines_.size() > maxLines_)
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(lines_.size() - maxLines_));
    return WriteLines();
}

bool LocalStorageEventLogStore::WriteLines() {
    // A full storage takes fewer lines: give up the oldest until it takes them.
    while (!lines_.empty()) {
        std::string text;
        for (const std::string& line : lines_)
            text += line + '\n';
        if (paraglider_events_write(linesKey_.c_str(), text.c_str()))
            return true;
        // Drops half, rounded up, so at least one line goes each time and the loop ends: 5 lines
        // become 2, then 1, then 0.
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>((lines_.size() + 1) / 2));
    }
    if (!reportedFailure_)
        engine::Log::Error("The browser's storage refuses the event log " + linesKey_ +
                           "; events are not kept");
    reportedFailure_ = true;
    return false;
}

int64_t LocalStorageEventLogStore::AcceptedSequence() {
    const std::string text = ReadKey(acceptedKey_);
    if (text.empty())
        return 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: "12x" stops at the x and is refused, as is "-1".
    if (end == text.c_str() || *end != '\0' || value < 0) {
        engine::Log::Error("The upload mark in localStorage " + acceptedKey_ +
                           " is not a whole number; every kept event is sent again");
        return 0;
    }
    return value;
}

bool LocalStorageEventLogStore::SetAcceptedSequence(int64_t sequence) {
    return paraglider_events_write(acceptedKey_.c_str(), std::to_string(sequence).c_str()) != 0;
}

}  // namespace services
