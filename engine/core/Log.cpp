/*
 * Passes each log line to stderr when echo is on and then to the listeners in order of their ids.
 * Info and Error both go through Write, and one shared state holds listeners and echo setting.
 * LogCapture is itself a listener, registered for as long as it lives.
 */
#include "Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::map<int, Log::Listener> listeners;
    // Ids only count up and are not reused after a removal, so a stale id cannot remove a newer
    // listener.
    int nextId = 1;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(const std::string& text) {
    Write(LogLevel::Info, text);
}
void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, const std::string& text) {
    LogState& state = State();
    if (state.echo) {
        std::fprintf(stderr, "[%s] %s\n", level == LogLevel::Info ? "info" : "error", text.c_str());
    }
    LogLine line{level, text};
    // Copy so that a listener may remove itself while being called.
    auto listeners = state.listeners;
    // Runs over the copy: a listener added during the loop first hears the next line, and one
    // removed by another still gets this one.
    for (auto& [id, listener] : listeners)
        listener(line);
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    int id = state.nextId++;
    state.listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) {
    State().listeners.erase(id);
}
void Log::SetEchoToStderr(bool echo) {
    State().echo = echo;
}

LogCapture::LogCapture() {
    // The lambda keeps this object's address, so the destructor must unregister it.
    listenerId_ = Log::AddListener([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(listenerId_);
}

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
    return Count(level, text) > 0;
}

int LogCapture::Count(LogLevel level, const std::string& text) const {
    int count = 0;
    for (const LogLine& line : lines_) {
        // The whole text must match; CountHolding is the one that accepts a part.
        if (line.level == level && line.text == text)
            ++count;
    }
    return count;
}

int LogCapture::CountHolding(LogLevel level, const std::string& fragment) const {
    int count = 0;
    for (const LogLine& line : lines_) {
        if (line.level == level && line.text.find(fragment) != std::string::npos)
            ++count;
    }
    return count;
}

}  // namespace engine
