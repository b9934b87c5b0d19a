#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EventLogStore.h"
#include "EventSink.h"
#include "EventUploader.h"

namespace services {

// One kept event as the uploader sends it: its sequence number and its JSON line.
struct LoggedEvent {
    int64_t sequence = 0;
    std::string line;
};

// The local event log: every event becomes one JSON line
//   {"seq":12,"time":1798110000123,"session":"5f0c…","kind":"event","name":"LevelClear",
//    "parameters":{"Level":"Level4"}}
// appended to its store at once. "seq" grows by one per event across runs, "time" is UTC
// milliseconds, "session" is the same for every event of one run, "kind" is "event" or
// "progression" (whose "parameters" hold its "status"). The events a collector has not accepted
// yet are also kept in memory for the uploader, oldest first.
class EventLog : public EventSink {
public:
    using UtcMillisecondsClock = std::function<int64_t()>;

    // At most this many events wait for a collector; older ones are given up.
    static constexpr size_t kMaxWaitingEvents = 5000;

    EventLog(std::unique_ptr<EventLogStore> store, std::string sessionId);

    void NamedEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;
    void ProgressionEvent(const std::string& status, const std::string& progression) override;
    // Moves the uploader on, when there is one.
    void Poll() override;

    // Sends the waiting events to a collector from now on.
    void SetUploader(std::unique_ptr<EventUploader> uploader) { uploader_ = std::move(uploader); }
    EventUploader* Uploader() const { return uploader_.get(); }
    // At the end of a run: gives the uploader up to `seconds` to send what waits.
    void FinishUploads(double seconds);

    // Events after the accepted mark, oldest first (the uploader's queue).
    const std::deque<LoggedEvent>& Waiting() const { return waiting_; }
    int64_t AcceptedSequence() const { return accepted_; }
    // The collector took every event up to `sequence`: they leave the queue and the mark is saved,
    // so no later run sends them again.
    void MarkAccepted(int64_t sequence);

    const std::string& SessionId() const { return sessionId_; }
    EventLogStore& Store() { return *store_; }
    void SetClock(UtcMillisecondsClock clock) { clock_ = std::move(clock); }

    // A fresh random session id (32 hex digits).
    static std::string NewSessionId();

private:
    void Append(const std::string& kind, const std::string& name,
                const std::vector<EventParameter>& parameters);
    void LoadWaitingEvents();

    std::unique_ptr<EventLogStore> store_;
    std::string sessionId_;
    UtcMillisecondsClock clock_;
    int64_t nextSequence_ = 1;
    int64_t accepted_ = 0;
    std::deque<LoggedEvent> waiting_;
    std::unique_ptr<EventUploader> uploader_;
};

}  // namespace services
