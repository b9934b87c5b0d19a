/*
 * Writes each event as a numbered JSON line to a store and queues the lines a collector has yet to
 * accept. Construction rebuilds the queue and the next number from the store's lines and accepted
 * mark. Poll and FinishUploads pass the log itself to the uploader, which reads the queue and
 * answers through MarkAccepted. The queue stays in sequence order, so both trimming and acceptance
 * work from its front.
 */
#include "EventLog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace services {

namespace {

int64_t SystemUtcMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The sequence number of a kept line, or 0 when the line is not an event of this log.
int64_t SequenceOf(const std::string& line) {
    // With exceptions turned off, a line that is not JSON gives a discarded value, which the
    // object test below rejects like any other non-object.
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object())
        return 0;
    const auto seq = event.find("seq");
    // The type is tested before the value is read. Zero and negative numbers are refused, which
    // leaves 0 free to mean "no sequence".
    if (seq == event.end() || !seq->is_number_integer() || seq->get<int64_t>() <= 0)
        return 0;
    return seq->get<int64_t>();
}

}  // namespace

EventLog::EventLog(std::unique_ptr<EventLogStore> store, std::string sessionId)
    : store_(std::move(store)), sessionId_(std::move(sessionId)), clock_(SystemUtcMilliseconds) {
    LoadWaitingEvents();
}

void EventLog::LoadWaitingEvents() {
    accepted_ = store_->AcceptedSequence();
    // Starting from the mark keeps accepted numbers from being used again even when their lines
    // have left the store: mark 40 and no lines gives 41 next.
    int64_t highest = accepted_;
    int damaged = 0;
    for (std::string& line : store_->ReadLines()) {
        const int64_t sequence = SequenceOf(line);
        if (sequence == 0) {
            ++damaged;
            continue;
        }
        highest = std::max(highest, sequence);
        if (sequence > accepted_)
            waiting_.push_back({sequence, std::move(line)});
    }
    if (damaged > 0) {
        engine::Log::Error("The event log " + store_->Describe() + " has " + std::to_string(damaged) +
                           " line(s) without a whole number in the field seq; they are skipped");
    }
    // An event written after a crash may sort before one already kept; the queue stays in order.
    std::stable_sort(waiting_.begin(), waiting_.end(),
                     [](const LoggedEvent& a, const LoggedEvent& b) { return a.sequence < b.sequence; });
    while (waiting_.size() > kMaxWaitingEvents)
        waiting_.pop_front();
    nextSequence_ = highest + 1;
}

void EventLog::NamedEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    Append("event", name, parameters);
}

void EventLog::ProgressionEvent(const std::string& status, const std::string& progression) {
    Append("progression", progression, {{"status", status}});
}

void EventLog::Append(const std::string& kind, const std::string& name,
                      const std::vector<EventParameter>& parameters) {
    // Starting as an object makes an empty parameter list come out as {} and not null. When two
    // parameters share a name, the later value wins.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const EventParameter& parameter : parameters)
        values[parameter.name] = parameter.value;
    nlohmann::ordered_json event;
    event["seq"] = nextSequence_;
    event["time"] = clock_();
    event["session"] = sessionId_;
    event["kind"] = kind;
    event["name"] = name;
    event["parameters"] = values;
    // The dump stays on one line because line breaks inside strings are escaped, and invalid UTF-8
    // is replaced where the default handler would throw.
    LoggedEvent logged{nextSequence_++, event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    // The store gets the line first, since the move into the queue empties it.
    store_->Append(logged.line);
    waiting_.push_back(std::move(logged));
    if (waiting_.size() > kMaxWaitingEvents)
        waiting_.pop_front();
}

void EventLog::Poll() {
    if (uploader_)
        uploader_->Poll(*this);
}

void EventLog::FinishUploads(double seconds) {
    if (uploader_)
        uploader_->Finish(*this, seconds);
}

void EventLog::MarkAccepted(int64_t sequence) {
    // A repeated or older number changes nothing, so the mark never moves back.
    if (sequence <= accepted_)
        return;
    accepted_ = sequence;
    // Compares numbers and does not count events, because the size limit may have dropped some of
    // the batch from the front while it was being sent.
    while (!waiting_.empty() && waiting_.front().sequence <= sequence)
        waiting_.pop_front();
    store_->SetAcceptedSequence(sequence);
}

std::string EventLog::NewSessionId() {
    // Not the game's random source: a session id must not change the race that a seed gives.
    std::random_device device;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Eight hex digits and the terminating zero; the zero padding makes four parts always give
        // 32 digits.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id += part;
    }
    return id;
}

}  // namespace services
