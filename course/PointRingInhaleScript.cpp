#include "PointRingInhaleScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsBody.h"
#include "race/ParagliderScript.h"

namespace {

constexpr const char* kPulledLayer = "Human";
// The share of its velocity a pulled glider keeps each step.
constexpr float kVelocityKept = 0.1f;

}  // namespace

void PointRingInhaleScript::OnTriggerStaying(const engine::Contact& contact) {
    engine::SceneObject* other = contact.other;
    if (!other || other->Layer() != engine::Layers::FromName(kPulledLayer))
        return;
    auto* glider = other->GetInParents<ParagliderScript>();
    if (!glider || !glider->PointRingInhaleFlg)
        return;
    auto* body = other->GetInParents<engine::PhysicsBody>();
    if (!body)
        return;
    const engine::Vec3 toCentre = Object()->Position() - other->Position();
    // A glider that has passed the ring's plane flies on: pulling it back would hold it in the
    // ring's pull for ever, going through the ring and being drawn back again.
    const engine::Vec3 ringForward = Object()->Rotation() * engine::Vec3(0, 0, 1);
    if (glm::dot(toCentre, ringForward) < 0)
        return;
    const float distance = glm::length(toCentre);
    // A glider right on the centre has no direction to be pulled in: it is only slowed.
    const engine::Vec3 direction = distance > 1e-6f ? toCentre / distance : engine::Vec3(0);
    body->SetVelocity(body->Velocity() * kVelocityKept);
    body->AddVelocityChange(direction * INHALE_POWER * engine::Time::Delta());
}
