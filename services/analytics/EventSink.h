#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/ServiceSlot.h"

namespace services {

struct EventParameter {
    std::string name;
    std::string value;
};

// Where the game's analytics go: named events with text parameters (returning players, level
// clears and skips) and progression events with a status (each start, win and loss of a race).
// Sinks never block a frame and never report failures back to the game.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void NamedEvent(const std::string& name, const std::vector<EventParameter>& parameters) = 0;
    virtual void ProgressionEvent(const std::string& status, const std::string& progression) = 0;
    // Called once per frame by whoever drives the game, for sinks that work in the background.
    virtual void Poll() {}
};

// One event as a sink received it: `kind` is "event" or "progression"; a progression event
// carries its status as the parameter "status".
struct RecordedEvent {
    std::string kind;
    std::string name;
    std::vector<EventParameter> parameters;

    // The value of a parameter, or "" when the event has none of that name.
    std::string Parameter(const std::string& parameterName) const;
};

// Keeps every event in memory, in order: tests read them back.
class RecordingEventSink : public EventSink {
public:
    void NamedEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;
    void ProgressionEvent(const std::string& status, const std::string& progression) override;

    const std::vector<RecordedEvent>& Events() const { return events_; }
    // How many events of that kind and name were received.
    int Count(const std::string& kind, const std::string& name) const;
    void Clear() { events_.clear(); }

private:
    std::vector<RecordedEvent> events_;
};

// Used while no sink is installed: a run that never set up analytics loses its events quietly.
class DroppingEventSink : public EventSink {
public:
    void NamedEvent(const std::string&, const std::vector<EventParameter>&) override {}
    void ProgressionEvent(const std::string&, const std::string&) override {}
};

// The sink the game's senders use. Until one is installed, events are dropped.
class EventService : public ServiceSlot<EventSink, DroppingEventSink> {};

}  // namespace services
