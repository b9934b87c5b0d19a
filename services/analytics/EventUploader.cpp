/*
 * Sends the log's queue one batch at a time. Poll either checks the batch in flight or, once the
 * retry time has come, starts another from the front of the queue. Both outcomes pass through
 * Finished, which moves the log's mark on or sets a longer delay. Events stay in the log's queue
 * while they are being sent, so a failed batch needs no putting back.
 */
#include "EventUploader.h"

#include <algorithm>
#include <cctype>
#include <thread>
#include <vector>

#include "EventLog.h"
#include "engine/core/Log.h"

namespace services {

namespace {

// A steady clock does not jump when the system time is changed, so delays and deadlines hold.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be given in lower case. The cast is needed
        // because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

bool IsCollectorAddress(const std::string& url) {
    const bool http = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
    const bool plain = std::none_of(url.begin(), url.end(),
                                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
    return http && plain && url.find("://") + 3 < url.size();
}

EventUploader::EventUploader(std::unique_ptr<UploadTransport> transport, std::string collector,
                             Settings settings)
    : transport_(std::move(transport)),
      collector_(std::move(collector)),
      settings_(settings),
      clock_(SteadySeconds),
      retryDelay_(settings.firstRetrySeconds) {}

std::string EventUploader::BatchBody(const std::vector<std::string>& lines) {
    std::string body = "{\"events\":[";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            body += ',';
        // Each line is already a JSON object and goes in as it stands: lines a and b give
        // {"events":[a,b]}.
        body += lines[i];
    }
    body += "]}";
    return body;
}

void EventUploader::Poll(EventLog& log) {
    if (inFlight_) {
        const UploadTransport::Result result = transport_->Poll();
        if (result == UploadTransport::Result::Accepted || result == UploadTransport::Result::Failed)
            Finished(log, result == UploadTransport::Result::Accepted);
        // Returns even when the batch has just ended, so the next one starts at a later Poll.
        return;
    }
    if (!log.Waiting().empty() && clock_() >= nextAttempt_)
        StartBatch(log);
}

void EventUploader::StartBatch(EventLog& log) {
    std::vector<std::string> lines;
    size_t bytes = 0;
    for (const LoggedEvent& event : log.Waiting()) {
        if (lines.size() >= settings_.maxBatchEvents)
            break;
        // The first event goes in whatever its size, or one oversized line would block the queue
        // for good. The extra byte is for the comma. With the limit of 61440, lines of 40000 and
        // 30000 bytes go separately, as 40001 + 30001 is 70002.
        if (!lines.empty() && bytes + event.line.size() + 1 > settings_.maxBatchBytes)
            break;
        lines.push_back(event.line);
        bytes += event.line.size() + 1;
        batchLast_ = event.sequence;
    }
    batchCount_ = lines.size();
    // Set before Start, because a refused start calls Finished, which clears it again.
    inFlight_ = true;
    if (!transport_->Start(BatchBody(lines)))
        Finished(log, false);
}

void EventUploader::Finished(EventLog& log, bool accepted) {
    inFlight_ = false;
    if (accepted) {
        log.MarkAccepted(batchLast_);
        if (failing_)
            engine::Log::Info("Events reach the collector " + collector_ + " again");
        failing_ = false;
        retryDelay_ = settings_.firstRetrySeconds;
        nextAttempt_ = 0.0;  // the next batch, if any, goes at once
        return;
    }
    // Only the first failure in a row is logged; the flag stays set until a batch is accepted.
    if (!failing_) {
        engine::Log::Info("Could not send " + std::to_string(batchCount_) + " event(s) to the collector " +
                          collector_ + " (" + transport_->LastError() + "); they wait in the event log");
    }
    failing_ = true;
    // The current delay is used before it is doubled. The default settings wait 2, 4, 8 and so on
    // to 256 seconds, then 300 each time.
    nextAttempt_ = clock_() + retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2.0, settings_.longestRetrySeconds);
}

void EventUploader::Finish(EventLog& log, double seconds) {
    // Uses the real clock and not the replaceable one, so a clock that stands still cannot keep
    // this loop running.
    const double end = SteadySeconds() + seconds;
    while (SteadySeconds() < end) {
        // While sends are failing it leaves without waiting out the retry delay; unsent events
        // remain in the queue.
        if (!inFlight_ && (log.Waiting().empty() || failing_))
            return;
        Poll(log);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace services
