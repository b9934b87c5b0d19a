#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace services {

class EventLog;

// Carries one batch of events to the collector, without waiting: Start hands the body over, Poll
// tells how it went. One batch at a time.
class UploadTransport {
public:
    enum class Result { Idle, Pending, Accepted, Failed };
    virtual ~UploadTransport() = default;
    // False when the batch could not even be handed over (it counts as a failure).
    virtual bool Start(const std::string& body) = 0;
    // Moves the send on without blocking. Accepted or Failed is answered once, then Idle.
    virtual Result Poll() = 0;
    // What went wrong with the last failed send, for the log.
    virtual std::string LastError() const = 0;
};

// The HTTP transport of this platform: libcurl on the desktop, fetch with keepalive in the
// browser. Null (with an error line) when `url` is not an http:// or https:// address.
std::unique_ptr<UploadTransport> MakeHttpTransport(const std::string& url);
bool IsCollectorAddress(const std::string& url);

// Sends the event log's waiting events to a collector in batches, as the JSON object
// {"events": [<event>, …]} whose events are the log's lines. Events leave the queue only when
// the collector has accepted their batch (an HTTP 2xx answer), and the mark of the last accepted
// one is saved, so no later run sends them again. After a failure the batch is tried again after
// a delay that doubles up to a limit. Everything happens in Poll, which never waits.
class EventUploader {
public:
    struct Settings {
        double firstRetrySeconds = 2.0;
        double longestRetrySeconds = 300.0;
        size_t maxBatchEvents = 50;
        // The browser refuses keepalive bodies above 64 KiB.
        size_t maxBatchBytes = 60 * 1024;
    };
    using SecondsClock = std::function<double()>;

    EventUploader(std::unique_ptr<UploadTransport> transport, std::string collector, Settings settings);
    EventUploader(std::unique_ptr<UploadTransport> transport, std::string collector)
        : EventUploader(std::move(transport), std::move(collector), Settings{}) {}

    void Poll(EventLog& log);
    // Polls until nothing waits, nothing is in flight, or `seconds` have passed; for the end of a
    // run, never during a frame.
    void Finish(EventLog& log, double seconds);

    bool InFlight() const { return inFlight_; }
    const std::string& Collector() const { return collector_; }
    void SetClock(SecondsClock clock) { clock_ = std::move(clock); }

    // The body of a batch of event lines.
    static std::string BatchBody(const std::vector<std::string>& lines);

private:
    void StartBatch(EventLog& log);
    void Finished(EventLog& log, bool accepted);

    std::unique_ptr<UploadTransport> transport_;
    std::string collector_;
    Settings settings_;
    SecondsClock clock_;
    bool inFlight_ = false;
    int64_t batchLast_ = 0;
    size_t batchCount_ = 0;
    double nextAttempt_ = 0.0;
    double retryDelay_ = 0.0;
    bool failing_ = false;
};

}  // namespace services
