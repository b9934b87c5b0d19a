#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Contact.h"
#include "engine/physics/CollisionVolume.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

namespace physics_tests {

using engine::SceneObject;
using engine::Vec3;

// One contact step as a recorder received it.
struct ContactEvent {
    std::string kind;              // begin, stay, end (solid); enter, staying, left (trigger)
    SceneObject* other = nullptr;  // may be gone by the time a test reads it: compare, or use the name
    std::string otherName;
    engine::Component* otherVolume = nullptr;
    int step = 0;  // the world's step count when it arrived
};

// Records every contact step its object receives; a hook may act from inside the report.
class ContactRecorder : public engine::Component {
public:
    using Hook = std::function<void(ContactRecorder&, const ContactEvent&)>;

    void OnContactBegin(const engine::Contact& c) override { Note("begin", c); }
    void OnContactStay(const engine::Contact& c) override { Note("stay", c); }
    void OnContactEnd(const engine::Contact& c) override { Note("end", c); }
    void OnTriggerEntered(const engine::Contact& c) override { Note("enter", c); }
    void OnTriggerStaying(const engine::Contact& c) override { Note("staying", c); }
    void OnTriggerLeft(const engine::Contact& c) override { Note("left", c); }

    int Count(const std::string& kind, const SceneObject* other = nullptr) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const ContactEvent& e) {
            return e.kind == kind && (!other || e.other == other);
        }));
    }
    std::vector<int> StepsOf(const std::string& kind) const {
        std::vector<int> steps;
        for (const ContactEvent& e : events) {
            if (e.kind == kind)
                steps.push_back(e.step);
        }
        return steps;
    }
    const ContactEvent* First(const std::string& kind) const {
        for (const ContactEvent& e : events) {
            if (e.kind == kind)
                return &e;
        }
        return nullptr;
    }

    std::vector<ContactEvent> events;
    Hook hook;

private:
    void Note(const char* kind, const engine::Contact& contact) {
        ContactEvent event{kind, contact.other, contact.other->Name(), contact.otherVolume,
                           engine::PhysicsWorld::Of(Object()->GetRuntime()).StepCount()};
        events.push_back(event);
        if (hook)
            hook(*this, event);
    }
};

// A test world whose frames last exactly one fixed step, with short-hands for common objects.
class PhysicsTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::RegisterPhysicsComponents();
        stepper_ = std::make_unique<engine::HeadlessRunner>(World(), engine::Time::kFixedStep);
    }
    void TearDown() override {
        stepper_.reset();
        TestWorld::TearDown();
    }

    // A new runtime, as for a new case of a table.
    void Fresh() {
        stepper_.reset();
        Restart();
        engine::Time::Reset();
        stepper_ = std::make_unique<engine::HeadlessRunner>(World(), engine::Time::kFixedStep);
    }
    // Plays `count` frames of one fixed step each.
    void Steps(int count) { stepper_->Play(count); }
    engine::PhysicsWorld& Physics() { return engine::PhysicsWorld::Of(World()); }

    static ContactRecorder* RecorderOf(SceneObject* object) {
        ContactRecorder* recorder = object->Get<ContactRecorder>();
        return recorder ? recorder : object->Add<ContactRecorder>();
    }

    SceneObject* Box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false,
                     SceneObject* parent = nullptr) {
        SceneObject* object = World().CreateObject(name, parent);
        object->SetPosition(position);
        auto* box = object->Add<engine::BoxVolume>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        RecorderOf(object);
        return object;
    }

    // A dynamic sphere with its own body.
    SceneObject* Ball(const std::string& name, const Vec3& position, const Vec3& velocity,
                      bool gravity = false, float radius = 0.5f, SceneObject* parent = nullptr) {
        SceneObject* object = World().CreateObject(name, parent);
        object->SetPosition(position);
        auto* body = object->Add<engine::PhysicsBody>();
        body->SetUseGravity(gravity);
        body->SetVelocity(velocity);
        object->Add<engine::SphereVolume>()->SetRadius(radius);
        RecorderOf(object);
        return object;
    }

    std::unique_ptr<engine::HeadlessRunner> stepper_;
};

}  // namespace physics_tests
