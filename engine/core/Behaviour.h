#pragma once

#include <functional>
#include <string>

#include "Component.h"
#include "Contact.h"
#include "FieldReader.h"
#include "Runtime.h"
#include "SceneObject.h"
#include "Scheduler.h"
#include "Time.h"

namespace engine {

// Base of the game's behaviours: a component with short-hands for what behaviours do most: make
// and remove objects, find them, and run operations later in game time.
class Behaviour : public Component {
protected:
    Runtime& World() const { return Object()->GetRuntime(); }

    // Runs `operation` after `delaySeconds` of game time, under a name that IsScheduled and
    // CancelScheduled use. It ends with this behaviour, not when its object is hidden.
    void Schedule(const std::string& name, float delaySeconds, std::function<void()> operation) {
        World().GetScheduler().Schedule(this, name, delaySeconds, std::move(operation));
    }
    bool IsScheduled(const std::string& name) const { return World().GetScheduler().IsScheduled(this, name); }
    void CancelScheduled(const std::string& name) { World().GetScheduler().Cancel(this, name); }

    // Starts a timed sequence; it ends early when this behaviour's object is hidden or removed.
    int StartSequence(Sequence sequence) {
        return World().GetScheduler().StartSequence(this, std::move(sequence), Time::Now());
    }
    void StopSequence(int id) { World().GetScheduler().StopSequence(id); }

    SceneObject* Instantiate(const std::string& templatePath, SceneObject* parent = nullptr) {
        return World().Instantiate(templatePath, parent);
    }
    void Remove(SceneObject* object, float delaySeconds = 0.0f) { World().Remove(object, delaySeconds); }
    SceneObject* FindByName(const std::string& name) const { return World().FindByName(name); }
    SceneObject* FindWithTag(const std::string& tag) const { return World().FindWithTag(tag); }
};

}  // namespace engine
