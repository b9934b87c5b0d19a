#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log: plain info and error lines. Lines go to stderr unless silenced, and to every
// installed listener (tests capture lines through LogCapture).
class Log {
public:
    using Listener = std::function<void(const LogLine&)>;

    static void Info(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static void SetEchoToStderr(bool echo);
};

// Collects log lines while it lives; used by tests to assert on diagnostics.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(LogLevel level, const std::string& text) const;
    int Count(LogLevel level, const std::string& text) const;
    // Lines of that level whose text holds `fragment` anywhere.
    int CountHolding(LogLevel level, const std::string& fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int listenerId_;
};

}  // namespace engine
