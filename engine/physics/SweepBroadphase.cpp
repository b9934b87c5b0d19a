#include "engine/physics/SweepBroadphase.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btAabbUtil2.h>

namespace engine::physics {
namespace {

constexpr btScalar kSliceLength = 32;
// Objects longer than this many slices (a course's side limits) are met by every query.
constexpr int kMostSlices = 8;
// How far beyond the sweep's bounds a leaf may lie and still be tested: far more than the
// rounding of Bullet's ray test at these sizes, so no leaf that passes it is missed.
constexpr btScalar kReach = 1;

int SliceOf(btScalar z) {
    return static_cast<int>(std::floor(z / kSliceLength));
}

// Hands each leaf's proxy to the callback, as Bullet's own walk does.
struct HandOn : btDbvt::ICollide {
    explicit HandOn(btBroadphaseRayCallback& callback) : callback(callback) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btDbvtProxy*>(leaf->data)); }
    btBroadphaseRayCallback& callback;
};

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool Overlap(const btDbvtVolume& volume, const btVector3& low, const btVector3& high) {
    const btVector3& mi = volume.Mins();
    const btVector3& mx = volume.Maxs();
    return mi.x() <= high.x() && mx.x() >= low.x() && mi.y() <= high.y() && mx.y() >= low.y() &&
           mi.z() <= high.z() && mx.z() >= low.z();
}

}  // namespace

btBroadphaseProxy* SweepBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int collisionFilterGroup,
                                                int collisionFilterMask, btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
    // Static volumes rest; kinematic bodies (static to Bullet too) move every step.
    const auto* object = static_cast<const btCollisionObject*>(userPtr);
    if (object && object->isStaticObject() && !object->isKinematicObject())
        Slice(*static_cast<btDbvtProxy*>(proxy));
    return proxy;
}

void SweepBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    Unslice(*static_cast<btDbvtProxy*>(proxy));
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void SweepBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    auto& dbvtProxy = *static_cast<btDbvtProxy*>(proxy);
    if (sliced_.count(&dbvtProxy)) {
        Unslice(dbvtProxy);
        Slice(dbvtProxy);
    }
}

void SweepBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The proxies this step brings to rest (moved to the resting tree) are those of the next stage.
    for (btDbvtProxy* proxy = m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]; proxy;
         proxy = proxy->links[1]) {
        if (!sliced_.count(proxy))
            complete_ = false;
    }
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void SweepBroadphase::Slice(btDbvtProxy& proxy) {
    Sliced& entry = sliced_[&proxy];
    entry.proxy = &proxy;
    entry.first = SliceOf(proxy.m_aabbMin.z() - kReach);
    entry.last = SliceOf(proxy.m_aabbMax.z() + kReach);
    entry.wide = entry.last - entry.first >= kMostSlices;
    if (entry.wide) {
        wide_.push_back(&entry);
        return;
    }
    for (int slice = entry.first; slice <= entry.last; ++slice)
        SliceAt(slice)->push_back(&entry);
}

void SweepBroadphase::Unslice(btDbvtProxy& proxy) {
    auto found = sliced_.find(&proxy);
    if (found == sliced_.end())
        return;
    Sliced* entry = &found->second;
    auto drop = [entry](std::vector<Sliced*>& list) {
        list.erase(std::remove(list.begin(), list.end(), entry), list.end());
    };
    if (entry->wide) {
        drop(wide_);
    } else {
        for (int slice = entry->first; slice <= entry->last; ++slice)
            drop(*SliceAt(slice));
    }
    sliced_.erase(found);
}

std::vector<SweepBroadphase::Sliced*>* SweepBroadphase::SliceAt(int index) {
    if (slices_.empty())
        firstSlice_ = index;
    if (index < firstSlice_) {
        slices_.insert(slices_.begin(), firstSlice_ - index, {});
        firstSlice_ = index;
    }
    if (index - firstSlice_ >= static_cast<int>(slices_.size()))
        slices_.resize(index - firstSlice_ + 1);
    return &slices_[index - firstSlice_];
}

void SweepBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    HandOn handOn(callback);
    m_sets[0].rayTestInternal(m_sets[0].m_root, rayFrom, rayTo, callback.m_rayDirectionInverse,
                              callback.m_signs, callback.m_lambda_max, aabbMin, aabbMax, stack_, handOn);
    // An infinite inverse (a direction's part too small to invert) could make the test's products
    // undefined, and the slices' argument with them.
    if (!complete_ || !Finite(callback.m_rayDirectionInverse)) {
        m_sets[1].rayTestInternal(m_sets[1].m_root, rayFrom, rayTo, callback.m_rayDirectionInverse,
                                  callback.m_signs, callback.m_lambda_max, aabbMin, aabbMax, stack_, handOn);
        return;
    }
    RestingRayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
}

void SweepBroadphase::RestingRayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                     btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                                     const btVector3& aabbMax) {
    if (!m_sets[1].m_root)
        return;
    // A leaf the ray test passes holds a point of the segment grown by the shape's bounds.
    const btVector3 reach(kReach, kReach, kReach);
    btVector3 low = rayFrom, high = rayFrom;
    low.setMin(rayTo);
    high.setMax(rayTo);
    low += aabbMin - reach;
    high += aabbMax + reach;
    ++query_;
    passed_.clear();
    auto consider = [&](Sliced* sliced) {
        Sliced& entry = *sliced;
        if (entry.mark == query_)
            return;
        entry.mark = query_;
        const btDbvtProxy& proxy = *entry.proxy;
        // Only resting leaves: the moving tree has been walked already.
        if (proxy.stage != STAGECOUNT || !Overlap(proxy.leaf->volume, low, high))
            return;
        // Bullet's test of a node, on this leaf.
        btVector3 bounds[2] = {proxy.leaf->volume.Mins() - aabbMax, proxy.leaf->volume.Maxs() - aabbMin};
        btScalar tmin = 1;
        if (btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, 0,
                       callback.m_lambda_max))
            passed_.push_back(proxy.leaf);
    };
    const int first = std::max(SliceOf(low.z()), firstSlice_);
    const int last = std::min(SliceOf(high.z()), firstSlice_ + static_cast<int>(slices_.size()) - 1);
    for (int slice = first; slice <= last; ++slice) {
        for (Sliced* sliced : slices_[slice - firstSlice_])
            consider(sliced);
    }
    for (Sliced* sliced : wide_)
        consider(sliced);
    // Few pass: an insertion sort into the walk's order.
    for (size_t i = 1; i < passed_.size(); ++i) {
        for (size_t j = i; j > 0 && WalkedBefore(passed_[j], passed_[j - 1]); --j)
            std::swap(passed_[j], passed_[j - 1]);
    }
    for (const btDbvtNode* leaf : passed_)
        callback.process(static_cast<btDbvtProxy*>(leaf->data));
}

bool SweepBroadphase::WalkedBefore(const btDbvtNode* a, const btDbvtNode* b) {
    // Each leaf's way up to the root; from the root down they part at one node, and the walk takes
    // that node's second child first.
    pathA_.clear();
    pathB_.clear();
    for (const btDbvtNode* n = a; n; n = n->parent)
        pathA_.push_back(n);
    for (const btDbvtNode* n = b; n; n = n->parent)
        pathB_.push_back(n);
    size_t i = pathA_.size() - 1, j = pathB_.size() - 1;
    while (i > 0 && j > 0 && pathA_[i - 1] == pathB_[j - 1]) {
        --i;
        --j;
    }
    const btDbvtNode* parting = pathA_[i];
    return i > 0 && pathA_[i - 1] == parting->childs[1];
}

}  // namespace engine::physics
