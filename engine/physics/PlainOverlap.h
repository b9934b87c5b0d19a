#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace engine::physics {

// Whether a world-aligned box overlaps a plain volume (an unturned box, a sphere or a capsule
// turned any way), decided without Bullet's penetration solver wherever the answer is plain: the
// two apart by more than a tolerance, or one sunk into the other by more than it. Bullet rounds a
// box's edges by its margin; both answers hold for the rounded shapes as well as for the sharp
// ones, so they are the answers Bullet's contact test gives. Anything nearer the boundary, a
// turned box, or a shape of another kind is left to Bullet.
class PlainOverlap {
public:
    enum class Answer { Apart, Overlapping, AskBullet };

    // `box` is the swept box as Bullet has it (its margin inside its half extents) at `center`;
    // the other volume is `shape` placed at `pose` (for an object of its own, its world pose; for
    // a compound's child, the compound's pose times the child's).
    static Answer Decide(const btBoxShape& box, const btVector3& center, const btCollisionShape& shape,
                         const btTransform& pose);
    static Answer Decide(const btBoxShape& box, const btVector3& center, const btCollisionObject& object);

    // How far the answer stays from the boundary, in world units: far more than the float error
    // of Bullet's distance at these sizes.
    static constexpr btScalar TOLERANCE = 0.01f;
};

}  // namespace engine::physics
