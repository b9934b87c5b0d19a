#pragma once

#include "EventLogStore.h"

namespace services {

// The browser's event log: the lines as one bounded queue in localStorage under
// "<application id>/events.jsonl" (the oldest go first when it is full or the storage refuses
// more), the uploader's mark under "<application id>/events-accepted".
class LocalStorageEventLogStore : public EventLogStore {
public:
    static constexpr size_t kMaxLines = 500;

    explicit LocalStorageEventLogStore(const std::string& applicationId, size_t maxLines = kMaxLines);

    std::vector<std::string> ReadLines() override;
    bool Append(const std::string& line) override;
    int64_t AcceptedSequence() override;
    bool SetAcceptedSequence(int64_t sequence) override;
    std::string Describe() const override { return "localStorage " + linesKey_; }

private:
    bool WriteLines();

    std::string linesKey_;
    std::string acceptedKey_;
    size_t maxLines_;
    std::vector<std::string> lines_;
    bool loaded_ = false;
    bool reportedFailure_ = false;
};

}  // namespace services
