#include "engine/physics/SlideResponse.h"

#include <cmath>
#include <map>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/BulletMath.h"

namespace engine::physics {
namespace {

// A surface whose normal is steeper than this is a floor or a ceiling: sliding along it needs no
// turn, the body's own motion already runs along it.
constexpr float kWallNormalMaxY = 0.7f;
constexpr float kStillSpeed = 1e-3f;

struct Touch {
    Vec3 normal;       // from the solid toward the sliding body
    Vec3 point;        // on the solid's surface
    Vec3 solidCentre;  // centre of the solid's bounds
};

// The sliding body behind a Bullet object, or null when it is not one.
PhysicsBody::Native* SlidingBody(const btCollisionObject* object) {
    const auto* tag = static_cast<const ColliderTag*>(object->getUserPointer());
    if (!tag || tag->volume || !tag->body)
        return nullptr;
    PhysicsBody::Native* body = tag->body;
    if (!body->Built() || !body->Dynamic() || !body->component->SlidesOnSolids())
        return nullptr;
    return body;
}

// Whether a Bullet object is something a body slides on: solid, and not moved by the simulation.
bool IsSolidGround(const btCollisionObject* object) {
    if (!object->hasContactResponse())
        return false;
    const auto* tag = static_cast<const ColliderTag*>(object->getUserPointer());
    if (!tag)
        return false;
    return !tag->body || !tag->body->Dynamic();
}

Vec3 BoundsCentre(const btCollisionObject* object) {
    btVector3 low, high;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), low, high);
    return FromBullet((low + high) * 0.5f);
}

// The closest touching point of a manifold, seen from the side `bodyIsFirst` names.
bool ClosestTouch(const btPersistentManifold& manifold, bool bodyIsFirst, const btCollisionObject* solid,
                  Touch& touch) {
    bool found = false;
    float nearest = SlideResponse::kTouchDistance;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        if (point.getDistance() > nearest)
            continue;
        nearest = point.getDistance();
        // Bullet's normal points from body 1 toward body 0.
        const Vec3 normal = FromBullet(point.m_normalWorldOnB);
        touch.normal = bodyIsFirst ? normal : -normal;
        touch.point = FromBullet(bodyIsFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
        found = true;
    }
    if (found)
        touch.solidCentre = BoundsCentre(solid);
    return found;
}

// Along a wall met head-on: horizontal, across the normal, toward the side of the solid the
// contact lies on (its nearer edge).
Vec3 AlongWall(const Touch& wall) {
    Vec3 along(wall.normal.z, 0, -wall.normal.x);
    const float length = glm::length(along);
    if (length < kStillSpeed)
        return Vec3(0);
    along /= length;
    const float side = glm::dot(wall.point - wall.solidCentre, along);
    return side < 0 ? -along : along;
}

Vec3 Slide(const Vec3& velocity, const std::vector<Touch>& touches) {
    const float speed = glm::length(velocity);
    Vec3 slid = velocity;
    Vec3 away(0);
    const Touch* wall = nullptr;
    bool pressing = false;
    for (const Touch& touch : touches) {
        const float into = glm::dot(slid, touch.normal);
        if (into >= 0)
            continue;
        pressing = true;
        slid -= touch.normal * into;
        away += touch.normal;
        if (!wall && std::fabs(touch.normal.y) < kWallNormalMaxY)
            wall = &touch;
    }
    if (!pressing || speed < kStillSpeed)
        return velocity;
    if (wall) {
        const Vec3 along = AlongWall(*wall);
        const float alongSpeed = glm::dot(slid, along);
        const float least = SlideResponse::kHeadOnSlide * speed;
        if (std::fabs(alongSpeed) < least)
            slid += along * (least - alongSpeed);
    }
    const float awayLength = glm::length(away);
    if (awayLength > kStillSpeed)
        away /= awayLength;
    return slid * SlideResponse::kKeptSpeed + away * SlideResponse::kPushOffSpeed;
}

}  // namespace

void SlideResponse::Apply(btDispatcher& dispatcher, const SerialList<PhysicsBody::Native>& bodies) {
    // Touches by body serial, so that bodies are handled in a fixed order.
    std::map<uint64_t, std::vector<Touch>> touches;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* first = manifold->getBody0();
        const btCollisionObject* second = manifold->getBody1();
        for (bool bodyIsFirst : {true, false}) {
            const btCollisionObject* mine = bodyIsFirst ? first : second;
            const btCollisionObject* theirs = bodyIsFirst ? second : first;
            PhysicsBody::Native* body = SlidingBody(mine);
            if (!body || !IsSolidGround(theirs))
                continue;
            Touch touch;
            if (ClosestTouch(*manifold, bodyIsFirst, theirs, touch))
                touches[body->serial].push_back(touch);
        }
    }
    for (const auto& [serial, list] : touches) {
        PhysicsBody::Native* body = bodies.Find(serial);
        if (!body || !body->Built())
            continue;
        const Vec3 velocity = FromBullet(body->rigid->getLinearVelocity());
        body->rigid->setLinearVelocity(ToBullet(Slide(velocity, list)));
    }
}

}  // namespace engine::physics
