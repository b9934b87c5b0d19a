/*
 * Sweeps a box through Bullet's world and turns the closest accepted hit into a SweepHit. Sweep
 * sets up the probe box, its bounds and its reach, then runs Bullet's convex sweep with a callback
 * that asks the query back, object by object and then hit by hit, what may count. Those questions
 * lead to StartsInside, which tests an object's start on first need and remembers the answer for
 * the rest of the sweep. The start test tries the shared cache, the broadphase bounds, the plain
 * overlap answer and finally Bullet's contact test, in that order.
 */
#include "engine/physics/SweepQuery.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include "engine/physics/BodyNative.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PlainOverlap.h"

namespace engine::physics {
namespace {

// A flat or zero extent is raised to this, so the box keeps some thickness on each axis: half
// extents (0, -2, 1) become (0.001, 2, 1).
constexpr float kMinimumHalfExtent = 1e-3f;

// The user pointer is cast unchecked, so an object in the world must carry a ColliderTag there or
// null.
const ColliderTag* TagOf(const btCollisionObject* object) {
    return object ? static_cast<const ColliderTag*>(object->getUserPointer()) : nullptr;
}

// Collects the volumes the probe box already overlaps (penetration, not mere nearness), among those
// the query could accept at all.
class StartOverlaps : public btCollisionWorld::ContactResultCallback {
public:
    StartOverlaps(const SweepQuery& query, const btCollisionObject& probe, std::vector<uint64_t>& found)
        : query_(query), probe_(probe), found_(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !query_.RejectsWholly(TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    }

    // Records serials without asking the layer mask volume by volume, so the list holds for other
    // sweeps from the same start too.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int,
                             int index0, const btCollisionObjectWrapper* wrapper1, int, int index1) override {
        if (point.getDistance() >= 0)
            return 0;
        // Bullet may report the pair in either order; the child index has to be taken from the
        // same side as the other object.
        const bool probeFirst = wrapper0->getCollisionObject() == &probe_;
        const btCollisionObjectWrapper* other = probeFirst ? wrapper1 : wrapper0;
        const ColliderTag* tag = TagOf(other->getCollisionObject());
        const int index = probeFirst ? index1 : index0;
        // A tag with a volume of its own is looked up with -1 whatever index Bullet gives;
        // otherwise the index picks the child.
        if (CollisionVolume::Native* volume = VolumeOf(tag, tag && tag->volume ? -1 : index)) {
            // One volume can give several contact points, but its serial is kept once.
            if (std::find(found_.begin(), found_.end(), volume->serial) == found_.end())
                found_.push_back(volume->serial);
        }
        return 0;
    }

private:
    const SweepQuery& query_;
    const btCollisionObject& probe_;
    std::vector<uint64_t>& found_;
};

// The closest hit among the volumes the query accepts.
class ClosestAccepted : public btCollisionWorld::ClosestConvexResultCallback {
public:
    ClosestAccepted(SweepQuery& query, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), query_(query) {}

    // The checks run from cheap to dear: tags, then bounds against the nearest hit so far, and
    // last the start test, which may need a contact test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !query_.RejectsWholly(TagOf(object)) &&
               !query_.CannotComeNearer(*object, m_closestHitFraction) && !query_.StartsInsideOnly(*object);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const ColliderTag* tag = TagOf(result.m_hitCollisionObject);
        // For a compound, Bullet passes the child index as the "triangle" index.
        const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        CollisionVolume::Native* volume = VolumeOf(tag, tag && tag->volume ? -1 : index);
        // Returning the fraction unchanged drops this hit without shortening the sweep, so volumes
        // behind it can still be found.
        if (!volume || !query_.Accepts(*volume, *result.m_hitCollisionObject))
            return m_closestHitFraction;
        // The base class lowers the closest fraction for the same hit, so the volume and the
        // fraction, point and normal stay in step.
        hit = volume;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    CollisionVolume::Native* hit = nullptr;

private:
    SweepQuery& query_;
};

}  // namespace

// The ignored object itself counts as part of its hierarchy; with a null `ignore_` only the layer
// decides.
bool SweepQuery::MayHit(const CollisionVolume::Native& volume) const {
    const SceneObject* object = volume.component->Object();
    if (!mask_.Contains(object->Layer()))
        return false;
    return !(ignore_ && (object == ignore_ || object->IsDescendantOf(ignore_)));
}

// The layer and hierarchy are asked first, so a volume they exclude costs no start test.
bool SweepQuery::Accepts(const CollisionVolume::Native& volume, const btCollisionObject& object) {
    return MayHit(volume) && !StartsInside(volume, object);
}

bool SweepQuery::RejectsWholly(const ColliderTag* tag) const {
    if (tag == nullptr)
        return true;
    if (tag->volume)
        return !MayHit(*tag->volume);
    if (tag->body) {
        // A body's compound: skipped only when none of its solid volumes may be hit.
        for (const CollisionVolume::Native* volume : tag->body->solids) {
            // Null entries in the solids are skipped, and a body without any solid is rejected.
            if (volume && MayHit(*volume))
                return false;
        }
        return true;
    }
    return false;
}

bool SweepQuery::CannotComeNearer(const btCollisionObject& object, btScalar closest) const {
    return reach_.CannotComeNearer(object, closest);
}

// False is the cautious answer: the object is swept, and Accepts still checks each hit volume on
// its own.
bool SweepQuery::StartsInsideOnly(const btCollisionObject& object) {
    const ColliderTag* tag = TagOf(&object);
    if (!tag)
        return false;
    if (tag->volume)
        return StartsInside(*tag->volume, object);
    if (!tag->body)
        return false;
    // A body's compound: passed over when each solid volume that may be hit is one the box starts
    // inside (RejectsWholly has left only compounds with such a volume).
    for (const CollisionVolume::Native* volume : tag->body->solids) {
        if (volume && MayHit(*volume) && !StartsInside(*volume, object))
            return false;
    }
    return true;
}

// Works only while Sweep has `probe_` set. An object is tested once for all its volumes, so a
// compound hit on three children costs one test. The serials of all objects share one list, which
// relies on no two volumes having the same serial.
bool SweepQuery::StartsInside(const CollisionVolume::Native& volume, const btCollisionObject& object) {
    if (std::find(tested_.begin(), tested_.end(), &object) == tested_.end()) {
        // Marked before the test, so an object found to overlap nothing is not tested again
        // either.
        tested_.push_back(&object);
        TestStart(object);
    }
    return std::find(startOverlaps_.begin(), startOverlaps_.end(), volume.serial) != startOverlaps_.end();
}

// True means the question is settled, even when nothing overlaps; on false `found` is left as it
// was.
bool SweepQuery::PlainStartOverlaps(const btCollisionObject& object, std::vector<uint64_t>& found) const {
    const ColliderTag* tag = TagOf(&object);
    const auto& box = *static_cast<const btBoxShape*>(probe_->getCollisionShape());
    const btVector3& center = probe_->getWorldTransform().getOrigin();
    if (tag && tag->volume) {
        const PlainOverlap::Answer answer = PlainOverlap::Decide(box, center, object);
        if (answer == PlainOverlap::Answer::Overlapping)
            found.push_back(tag->volume->serial);
        return answer != PlainOverlap::Answer::AskBullet;
    }
    // A body's compound: each child in turn, named by its child index as Bullet's test names it;
    // one child that is not plain leaves the whole object to Bullet.
    const btCollisionShape* shape = object.getCollisionShape();
    if (!tag || !tag->body || !shape || !shape->isCompound())
        return false;
    const auto& compound = *static_cast<const btCompoundShape*>(shape);
    // The child poses below take no account of the compound's scaling, so any scaling other than
    // exactly 1 is left to Bullet.
    if (compound.getLocalScaling() != btVector3(1, 1, 1))
        return false;
    // Gathered apart from `found`, since a later child may still send the whole object to Bullet,
    // which then fills `found` from the start.
    std::vector<uint64_t> children;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btTransform pose = object.getWorldTransform() * compound.getChildTransform(i);
        const PlainOverlap::Answer answer =
            PlainOverlap::Decide(box, center, *compound.getChildShape(i), pose);
        if (answer == PlainOverlap::Answer::AskBullet)
            return false;
        CollisionVolume::Native* volume = VolumeOf(tag, i);
        if (answer == PlainOverlap::Answer::Overlapping && volume &&
            std::find(children.begin(), children.end(), volume->serial) == children.end())
            children.push_back(volume->serial);
    }
    found.insert(found.end(), children.begin(), children.end());
    return true;
}

void SweepQuery::TestStart(const btCollisionObject& object) {
    const btVector3& start = probe_->getWorldTransform().getOrigin();
    if (known_) {
        // An empty list is an answer too, "overlaps nothing"; only null means the test must be
        // made.
        if (const std::vector<uint64_t>* found = known_->Find(start, probeHalfExtents_, &object)) {
            startOverlaps_.insert(startOverlaps_.end(), found->begin(), found->end());
            return;
        }
    }
    // A contact test of the box against the world tries the objects whose broadphase leaves meet
    // the box's bounds, each on its own: this is that test for one of them.
    if (leavesKnown_) {
        // This cast holds only for a tree broadphase, which `leavesKnown_` vouches for.
        const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
        if (!proxy || !proxy->leaf || !Intersect(proxy->leaf->volume, probeBounds_)) {
            // Bounds that do not meet depend on neither mask nor ignored hierarchy, so the empty
            // result can be kept for later sweeps.
            if (known_)
                known_->Store(start, probeHalfExtents_, &object, {});
            return;
        }
    }
    std::vector<uint64_t> found;
    StartOverlaps overlaps(*this, *probe_, found);
    // (Not kept when passed over: that depends on this sweep's mask and ignored hierarchy.)
    if (!overlaps.needsCollision(const_cast<btCollisionObject&>(object).getBroadphaseHandle()))
        return;
    if (!PlainStartOverlaps(object, found))
        world_.contactPairTest(probe_, const_cast<btCollisionObject*>(&object), overlaps);
    // Copied before the list is moved into the cache below; the other way round this sweep would
    // lose its overlaps.
    startOverlaps_.insert(startOverlaps_.end(), found.begin(), found.end());
    if (known_)
        known_->Store(start, probeHalfExtents_, &object, std::move(found));
}

std::optional<SweepHit> SweepQuery::Sweep(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                                          float distance) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(distance > 0) || !(length > 1e-6f))
        return std::nullopt;
    probeHalfExtents_ = ToBullet(glm::max(glm::abs(halfExtents), Vec3(kMinimumHalfExtent)));
    btBoxShape box(probeHalfExtents_);
    const btTransform from(btQuaternion::getIdentity(), ToBullet(center));
    // The direction's length does not matter: from the origin, direction (0, 0, 2) and distance 10
    // end at z = 10.
    const btTransform to(btQuaternion::getIdentity(), ToBullet(center + direction / length * distance));

    // The probe lives on the stack and never joins the world; `probe_` is cleared after the sweep
    // so that it does not outlast it.
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(from);
    btVector3 low, high;
    box.getAabb(from, low, high);
    probe_ = &probe;
    probeBounds_ = btDbvtVolume::FromMM(low, high);
    reach_ = SweepReach(from.getOrigin(), to.getOrigin(), probeHalfExtents_);
    // Earlier answers belong to another start, so they must go before the callback asks its first
    // question.
    tested_.clear();
    startOverlaps_.clear();

    ClosestAccepted closest(*this, from.getOrigin(), to.getOrigin());
    world_.convexSweepTest(&box, from, to, closest);
    probe_ = nullptr;
    if (!closest.hit)
        return std::nullopt;
    SweepHit hit;
    hit.volume = closest.hit->component;
    hit.object = closest.hit->component->Object();
    // The fraction is a share of the whole sweep: 0.25 of a distance of 10 gives 2.5.
    hit.distance = closest.m_closestHitFraction * distance;
    hit.point = FromBullet(closest.m_hitPointWorld);
    // A normal of almost no length cannot be normalized, so it is reported as zero; callers must
    // expect that.
    hit.normal = FromBullet(closest.m_hitNormalWorld.fuzzyZero() ? btVector3(0, 0, 0)
                                                                 : closest.m_hitNormalWorld.normalized());
    return hit;
}

}  // namespace engine::physics
