#pragma once

#include <unordered_map>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine::physics {

// Bullet's tree broadphase, with a shorter walk for sweeps and rays through the objects that stay
// put. Bullet walks its tree of resting objects from the root, testing every node whose bounds,
// grown by the swept shape's, the ray passes through, and hands on the leaves that pass in the
// tree's depth-first order (second child first). A node's bounds hold its children's, and the test
// only grows with the bounds, so the leaves it hands on are exactly the leaves whose own grown
// bounds pass, in that order. Here the static objects are also kept in slices along z (the length
// of a course): the leaves in the slices the sweep crosses get the same test, and those that pass
// are handed on in the tree's order, the same objects in the same order as Bullet's walk, for a
// handful of tests instead of a hundred. The tree of moving objects is walked as Bullet walks it;
// whenever the resting tree may hold an object that is not sliced, so is that one.
class SweepBroadphase : public btDbvtBroadphase {
public:
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;

    // False once an object that is not sliced has come to rest in the tree: from then on the
    // resting tree is walked as Bullet walks it.
    bool SlicesComplete() const { return complete_; }

private:
    // A static object's place in the slices.
    struct Sliced {
        btDbvtProxy* proxy = nullptr;
        int first = 0, last = -1;  // slices it spans; `wide` ones are in wide_ instead
        bool wide = false;
        unsigned mark = 0;  // the last query that met it
    };

    void Slice(btDbvtProxy& proxy);
    void Unslice(btDbvtProxy& proxy);
    std::vector<Sliced*>* SliceAt(int index);
    // The leaves of the resting tree that Bullet's walk would hand on, handed on in its order.
    void RestingRayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                        const btVector3& aabbMin, const btVector3& aabbMax);
    // Whether the tree's depth-first walk (second child first) reaches leaf `a` before leaf `b`.
    bool WalkedBefore(const btDbvtNode* a, const btDbvtNode* b);

    std::unordered_map<const btDbvtProxy*, Sliced> sliced_;
    std::vector<std::vector<Sliced*>> slices_;
    int firstSlice_ = 0;
    std::vector<Sliced*> wide_;
    bool complete_ = true;
    unsigned query_ = 0;
    std::vector<const btDbvtNode*> passed_;
    std::vector<const btDbvtNode*> pathA_, pathB_;
    btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace engine::physics
