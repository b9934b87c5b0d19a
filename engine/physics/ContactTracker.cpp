/*
 * Turns Bullet's contact points into begin, stay and end reports for pairs of volumes. Update
 * reduces the points of one step to a single entry per pair, compares these entries with the pairs
 * kept from the previous call, and then keeps the new set. Forget edits the kept set between
 * updates.
 */
#include "engine/physics/ContactTracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/BodyNative.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/VolumeNative.h"

namespace engine::physics {
namespace {

// A solid contact begins when the volumes touch and goes on while they stay this close, so that
// a resting contact does not flicker with the solver's last millimetre. Triggers use touching only.
constexpr float kSolidHoldDistance = 0.01f;

// A null owner means a static volume. A trigger pair needs a body on at least one side, while a
// solid pair needs a dynamic one, so two kinematic bodies report only when a trigger is involved.
bool Reportable(const CollisionVolume::Native& a, const CollisionVolume::Native& b) {
    if (a.owner && a.owner == b.owner)
        return false;
    if (a.trigger || b.trigger)
        return a.owner || b.owner;
    return (a.owner && a.owner->Dynamic()) || (b.owner && b.owner->Dynamic());
}

}  // namespace

void ContactTracker::Update(btDispatcher& dispatcher, std::vector<ContactReport>& reports) {
    std::map<Key, Pair> touching;
    // The map sorts by serial, so the order in which pairs were found is kept separately.
    std::vector<Key> order;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0)
            continue;
        const auto* tag0 = static_cast<const ColliderTag*>(manifold->getBody0()->getUserPointer());
        const auto* tag1 = static_cast<const ColliderTag*>(manifold->getBody1()->getUserPointer());
        if (!tag0 || !tag1)
            continue;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            // Child indices are only meaningful on a compound's side.
            CollisionVolume::Native* a = VolumeOf(tag0, tag0->volume ? -1 : point.m_index0);
            CollisionVolume::Native* b = VolumeOf(tag1, tag1->volume ? -1 : point.m_index1);
            if (!a || !b || a == b || !Reportable(*a, *b))
                continue;
            const bool trigger = a->trigger || b->trigger;
            const bool aFirst = a->serial < b->serial;
            const Key key = aFirst ? Key(a->serial, b->serial) : Key(b->serial, a->serial);
            // Distance is the gap, negative when overlapping. At 0.005 a solid pair already known
            // goes on, but a new one does not begin.
            const float limit = !trigger && pairs_.count(key) ? kSolidHoldDistance : 0.0f;
            const float distance = point.getDistance();
            if (distance > limit)
                continue;
            // Bullet's normal points from body 1 toward body 0; reports want it toward the first.
            const Vec3 normal = FromBullet(point.m_normalWorldOnB) * (aFirst ? 1.0f : -1.0f);
            const Pair seen{trigger, FromBullet(point.getPositionWorldOnB()), normal, distance};
            // Of several points in a pair the deepest supplies point and normal; on a tie the
            // earlier one stays.
            auto [it, inserted] = touching.try_emplace(key, seen);
            if (inserted)
                order.push_back(key);
            else if (distance < it->second.distance)
                it->second = seen;
        }
    }

    // A pair that ended has no current contact, so its report repeats the last stored point and
    // normal.
    for (const auto& [key, pair] : pairs_) {
        if (!touching.count(key))
            reports.push_back(
                {ContactReport::Phase::End, pair.trigger, key.first, key.second, pair.point, pair.normal});
    }
    for (const Key& key : order) {
        const Pair& pair = touching[key];
        const auto phase = pairs_.count(key) ? ContactReport::Phase::Stay : ContactReport::Phase::Begin;
        reports.push_back({phase, pair.trigger, key.first, key.second, pair.point, pair.normal});
    }
    // The swap must follow both loops, which still compare against the old set.
    pairs_.swap(touching);
}

void ContactTracker::Forget(uint64_t serial) {
    // Every key is visited because the serial can be either half of it, and erase returns the
    // iterator to continue from.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first == serial || it->first.second == serial)
            it = pairs_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine::physics
