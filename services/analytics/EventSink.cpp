#include "EventSink.h"

#include <algorithm>

namespace services {

namespace {

// Used while no sink is installed: a run that never set up analytics loses its events quietly.
class DroppingEventSink : public EventSink {
public:
    void NamedEvent(const std::string&, const std::vector<EventParameter>&) override {}
    void ProgressionEvent(const std::string&, const std::string&) override {}
};

std::unique_ptr<EventSink>& InstalledSink() {
    static std::unique_ptr<EventSink> sink;
    return sink;
}

}  // namespace

std::string RecordedEvent::Parameter(const std::string& parameterName) const {
    for (const EventParameter& parameter : parameters) {
        if (parameter.name == parameterName)
            return parameter.value;
    }
    return "";
}

void RecordingEventSink::NamedEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    events_.push_back({"event", name, parameters});
}

void RecordingEventSink::ProgressionEvent(const std::string& status, const std::string& progression) {
    events_.push_back({"progression", progression, {{"status", status}}});
}

int RecordingEventSink::Count(const std::string& kind, const std::string& name) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const RecordedEvent& event) {
        return event.kind == kind && event.name == name;
    }));
}

EventSink& EventService::Current() {
    static DroppingEventSink dropping;
    std::unique_ptr<EventSink>& sink = InstalledSink();
    return sink ? *sink : static_cast<EventSink&>(dropping);
}

void EventService::Install(std::unique_ptr<EventSink> sink) {
    InstalledSink() = std::move(sink);
}

void EventService::Uninstall() {
    InstalledSink().reset();
}

bool EventService::IsInstalled() {
    return InstalledSink() != nullptr;
}

void EventService::Poll() {
    if (EventSink* sink = InstalledSink().get())
        sink->Poll();
}

}  // namespace services
