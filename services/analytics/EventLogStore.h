#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace services {

// Where the event log keeps its lines (one JSON object each) and the uploader's mark, between
// runs. Every store is bounded: when it is full the oldest lines go.
class EventLogStore {
public:
    virtual ~EventLogStore() = default;
    // Every kept line, oldest first.
    virtual std::vector<std::string> ReadLines() = 0;
    // Appends one line (without its line break); false when it could not be stored.
    virtual bool Append(const std::string& line) = 0;
    // The highest sequence number a collector has accepted; 0 when none has.
    virtual int64_t AcceptedSequence() = 0;
    virtual bool SetAcceptedSequence(int64_t sequence) = 0;
    // Where the lines are kept, for log lines.
    virtual std::string Describe() const = 0;
};

// Keeps the lines in memory: runs without a save folder, and tests.
class MemoryEventLogStore : public EventLogStore {
public:
    explicit MemoryEventLogStore(size_t maxLines = 10000) : maxLines_(maxLines) {}
    std::vector<std::string> ReadLines() override { return lines_; }
    bool Append(const std::string& line) override;
    int64_t AcceptedSequence() override { return accepted_; }
    bool SetAcceptedSequence(int64_t sequence) override {
        accepted_ = sequence;
        return true;
    }
    std::string Describe() const override { return "the in-memory event log"; }

private:
    size_t maxLines_;
    std::vector<std::string> lines_;
    int64_t accepted_ = 0;
};

// Keeps the lines in "events.jsonl" in a folder; when a line would take it past `maxFileBytes`
// the file becomes "events.1.jsonl" (replacing the older one) and a new one begins, so the log
// never holds much more than twice that. The uploader's mark is "events-accepted.json", written
// to a temporary file and renamed over the old one.
class FileEventLogStore : public EventLogStore {
public:
    static constexpr size_t kDefaultMaxFileBytes = 256 * 1024;

    explicit FileEventLogStore(std::string directory, size_t maxFileBytes = kDefaultMaxFileBytes);
    ~FileEventLogStore() override;
    FileEventLogStore(const FileEventLogStore&) = delete;
    FileEventLogStore& operator=(const FileEventLogStore&) = delete;

    std::vector<std::string> ReadLines() override;
    bool Append(const std::string& line) override;
    int64_t AcceptedSequence() override;
    bool SetAcceptedSequence(int64_t sequence) override;
    std::string Describe() const override { return currentPath_; }

    const std::string& CurrentPath() const { return currentPath_; }
    const std::string& RotatedPath() const { return rotatedPath_; }

private:
    bool OpenCurrent();
    bool Rotate();
    void AppendLinesOf(const std::string& path, std::vector<std::string>& lines) const;

    std::string directory_;
    std::string currentPath_;
    std::string rotatedPath_;
    std::string acceptedPath_;
    size_t maxFileBytes_;
    std::FILE* file_ = nullptr;
    size_t currentBytes_ = 0;
    bool reportedFailure_ = false;
};

// The folder for this user's state: $XDG_STATE_HOME/<application id>, or
// ~/.local/state/<application id> when XDG_STATE_HOME is not set.
std::string DefaultUserStateDirectory(const std::string& applicationId);

}  // namespace services
