/*
 * Records events in memory in the order they arrive. Both kinds share one form, with a
 * progression's status stored as its only parameter, so counting and parameter lookup work alike
 * for each.
 */
#include "EventSink.h"

#include <algorithm>

namespace services {

std::string RecordedEvent::Parameter(const std::string& parameterName) const {
    // The first match wins when a name occurs twice.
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

}  // namespace services
