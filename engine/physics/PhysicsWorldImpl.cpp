/*
 * Keeps a Bullet world in step with the scene, runs its fixed steps and hands out the contacts.
 * Components joining, changing or leaving edit their records at once and tear down the Bullet
 * objects concerned; the next Sync finds owners, builds what is missing and places what code has
 * moved. Step then syncs, sets velocities and forces, lets Bullet advance, writes the poses back
 * to the scene and delivers the reports last. Placement stamps tell the simulation's own moves
 * from those made by code. Records are named by serials, so a report can outlive the volume it
 * speaks of.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Contact.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/SlideResponse.h"
#include "engine/physics/SweepBroadphase.h"
#include "engine/physics/VolumeShapes.h"

namespace engine {
namespace {

using physics::ContactReport;
using physics::FromBullet;
using physics::ToBullet;

// Largest difference per axis at which two world scales still count as the same, so that rounding
// does not rebuild shapes.
constexpr float kScaleTolerance = 1e-5f;

// Drag is the share of its velocity a body loses per second, applied each fixed step as
// v × (1 − drag × step). Bullet's damping d scales the velocity by (1 − d)^step instead.
btScalar DampingFor(float drag) {
    // Solving (1 − d)^step = 1 − drag × step for d gives the line below. With drag 1 and a step of
    // 0.02, kept is 0.98 and d is 1 − 0.98^50, about 0.636; Bullet's 0.364^0.02 is 0.98 again.
    const double kept = 1.0 - static_cast<double>(drag) * Time::kFixedStep;
    // From drag 50 on nothing is left after one step; a negative base would also make pow return
    // NaN.
    if (kept <= 0)
        return 1;
    return static_cast<btScalar>(1.0 - std::pow(kept, 1.0 / Time::kFixedStep));
}

// Shapes need positive sizes, so a mirrored object with scale (-2, 1, 1) gets the shape of (2, 1,
// 1).
Vec3 AbsoluteScale(const SceneObject& object) {
    return glm::abs(object.LossyScale());
}

bool NearlySameScale(const Vec3& a, const Vec3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(kScaleTolerance)));
}

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (about 4.4 MB), all
// written when the world is made; a stage uses about ten and twenty. Past its pool Bullet takes
// each one from the heap, and nothing it computes depends on where one lives.
constexpr int kManifoldPoolSize = 128;
constexpr int kAlgorithmPoolSize = 256;

btDefaultCollisionConstructionInfo PoolsSizedForAStage() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPoolSize;
    return info;
}

// The centre goes through the object's transform, but the pose itself holds rotation and position
// alone; the scale is built into the shape.
btTransform VolumePose(const CollisionVolume& volume) {
    const SceneObject& object = *volume.Object();
    return btTransform(ToBullet(object.Rotation()), ToBullet(object.TransformPoint(volume.Center())));
}

// A root object has depth 0 and its child 1; WriteBack sorts by this.
int Depth(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        ++depth;
    return depth;
}

// Keeps the list in ascending serial order, the order in which the volumes joined: 7 goes between
// 5 and 9. A body's compound children then come in the same order however its volumes were found.
void InsertBySerial(std::vector<CollisionVolume::Native*>& list, CollisionVolume::Native* volume) {
    auto at = std::lower_bound(list.begin(), list.end(), volume,
                               [](const CollisionVolume::Native* a, const CollisionVolume::Native* b) {
                                   return a->serial < b->serial;
                               });
    list.insert(at, volume);
}

void Erase(std::vector<CollisionVolume::Native*>& list, CollisionVolume::Native* volume) {
    list.erase(std::remove(list.begin(), list.end(), volume), list.end());
}

}  // namespace

// The dispatcher and the world keep raw pointers to the parts made before them. Members are
// initialised in the order of their declaration, so that order has to match this one, and the
// world has to be destroyed before its parts.
PhysicsWorld::Impl::Impl()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolsSizedForAStage())),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<physics::SweepBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get())) {
    world->setGravity(btVector3(0, -9.81f, 0));
    // With a callback set, Bullet's pair cache asks it about a new pair instead of comparing
    // groups and masks itself. Bullet stores just the pointer, so the filter has to live as long
    // as the world uses it.
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Static volumes sleep and are placed by hand when code moves them; only the rest is updated.
    world->setForceUpdateAllAabbs(false);
}

// Bodies go before volumes because their compounds point at the volumes' shapes. The components
// may outlive this world, so their pointers to the records are cleared before the records are
// freed.
PhysicsWorld::Impl::~Impl() {
    for (const auto& body : bodies) {
        TearDownBody(*body);
        body->component->SetNative(nullptr);
    }
    for (const auto& volume : volumes) {
        TearDownVolume(*volume);
        volume->component->SetNative(nullptr);
    }
    bodies.Clear();
    volumes.Clear();
}

// ---- Components joining and leaving ----

void PhysicsWorld::Impl::BodyChanged(PhysicsBody& component) {
    // A component that is not on an object yet has no placement to build from.
    if (!component.Object())
        return;
    startOverlaps.Clear();
    // A body already known is torn down and built again with its new settings; the code further
    // down is for one that joins.
    if (PhysicsBody::Native* body = component.GetNative()) {
        MarkBodyDirty(*body);
        return;
    }
    auto body = std::make_unique<PhysicsBody::Native>();
    body->component = &component;
    body->serial = nextSerial++;
    body->tag.body = body.get();
    component.SetNative(body.get());
    bodies.Add(std::move(body));
    // A new body can take over volumes that were static or belonged to a body further up, so the
    // next sync looks up the owner of every volume, not just of the dirty ones.
    ownersStale_ = true;
    structureDirty_ = true;
}

void PhysicsWorld::Impl::BodyRemoved(PhysicsBody& component) {
    PhysicsBody::Native* body = component.GetNative();
    if (!body)
        return;
    startOverlaps.Clear();
    TearDownBody(*body);
    // Its volumes stay in the world, waiting for the next sync to find their new body (if any).
    for (CollisionVolume::Native* volume : body->volumes) {
        // Teardown has freed these volumes' shapes. Marked dirty and without an owner, they become
        // static at the next sync unless FindOwner gives them another body.
        volume->owner = nullptr;
        volume->tag.body = nullptr;
        volume->dirty = true;
    }
    ownersStale_ = true;
    structureDirty_ = true;
    // FindOwner passes over bodies without a record, so clearing the pointer is what lets the
    // volumes go to the next body up. The record is freed by the line after and must not be used
    // from there on.
    component.SetNative(nullptr);
    bodies.Remove(body->serial);
}

void PhysicsWorld::Impl::VolumeChanged(CollisionVolume& component) {
    if (!component.Object())
        return;
    startOverlaps.Clear();
    if (CollisionVolume::Native* volume = component.GetNative()) {
        MarkVolumeDirty(*volume);
        return;
    }
    auto volume = std::make_unique<CollisionVolume::Native>();
    volume->component = &component;
    volume->serial = nextSerial++;
    volume->tag.volume = volume.get();
    component.SetNative(volume.get());
    volumes.Add(std::move(volume));
    // The watch is invalidated whenever a volume joins or leaves, since CheckVolumeMoves relies on
    // it to find the moved ones.
    moveWatch.Invalidate();
    structureDirty_ = true;
}

void PhysicsWorld::Impl::VolumeRemoved(CollisionVolume& component) {
    CollisionVolume::Native* volume = component.GetNative();
    if (!volume)
        return;
    startOverlaps.Clear();
    // Dropping the pairs here ends the contacts without a report. If the component joins again it
    // gets a new serial, so its contacts begin anew.
    contacts.Forget(volume->serial);
    if (PhysicsBody::Native* owner = volume->owner) {
        // The body's compound points at this volume's shape, so the body is torn down, with its
        // velocities saved, before the shape is freed. The volume leaves the list so that the
        // rebuilt body does not include it.
        MarkBodyDirty(*owner);
        Erase(owner->volumes, volume);
    }
    TearDownVolume(*volume);
    component.SetNative(nullptr);
    volumes.Remove(volume->serial);
    moveWatch.Invalidate();
}

void PhysicsWorld::Impl::ObjectDeactivating(SceneObject& object) {
    // Volumes first, so that their body is not rebuilt for them on the way out.
    for (const auto& component : object.Components()) {
        if (auto* volume = dynamic_cast<CollisionVolume*>(component.get()))
            VolumeRemoved(*volume);
    }
    // Only this object's components are handled. Volumes that the body had on descendants stay on
    // record and find a new owner at the next sync.
    for (const auto& component : object.Components()) {
        if (auto* body = dynamic_cast<PhysicsBody*>(component.get()))
            BodyRemoved(*body);
    }
}

// Null once the volume has left. Serials come from a counter that only goes up, so an old serial
// cannot name a newer volume.
CollisionVolume::Native* PhysicsWorld::Impl::Live(uint64_t serial) const {
    return volumes.Find(serial);
}

// ---- Bookkeeping ----

PhysicsBody::Native* PhysicsWorld::Impl::FindOwner(const CollisionVolume& volume) const {
    // The search starts at the volume's own object, so a body beside the volume wins over one on a
    // parent. Bodies without a record, such as disabled ones, are passed over; null means the
    // volume is static.
    for (const SceneObject* object = volume.Object(); object; object = object->Parent()) {
        for (const auto& component : object->Components()) {
            if (auto* body = dynamic_cast<PhysicsBody*>(component.get()); body && body->GetNative())
                return body->GetNative();
        }
    }
    return nullptr;
}

// Saves the velocities and tears the body down; SyncStructure builds it again. A second call
// before that returns early, so changes made to the saved velocities in between are kept.
void PhysicsWorld::Impl::MarkBodyDirty(PhysicsBody::Native& body) {
    structureDirty_ = true;
    if (!body.Built())
        return;
    // The velocities live on in the record until the body is built again.
    if (body.Dynamic()) {
        // Dynamic() tells how the body was built, not what the component says now, which may
        // already differ. A body that was kinematic starts from rest when it turns dynamic.
        body.velocity = FromBullet(body.rigid->getLinearVelocity());
        body.angularVelocity = FromBullet(body.rigid->getAngularVelocity());
    } else {
        body.velocity = Vec3(0);
        body.angularVelocity = Vec3(0);
    }
    TearDownBody(body);
    for (CollisionVolume::Native* volume : body.volumes)
        volume->dirty = true;
}

// A change to an owned volume rebuilds its whole body, because the solids share one compound and
// the inertia depends on them. A static volume is rebuilt alone.
void PhysicsWorld::Impl::MarkVolumeDirty(CollisionVolume::Native& volume) {
    structureDirty_ = true;
    volume.dirty = true;
    if (volume.owner)
        MarkBodyDirty(*volume.owner);
    else
        TearDownVolume(volume);
}

// Moves a volume to another body, or makes it static when owner is null. The old body goes down
// first, while its compound still points at the volume's shape; the new one goes down so that it
// is rebuilt with the volume included.
void PhysicsWorld::Impl::Reassign(CollisionVolume::Native& volume, PhysicsBody::Native* owner) {
    if (volume.owner) {
        MarkBodyDirty(*volume.owner);
        Erase(volume.owner->volumes, &volume);
    }
    TearDownVolume(volume);
    volume.owner = owner;
    volume.tag.body = owner;
    if (owner) {
        MarkBodyDirty(*owner);
        InsertBySerial(owner->volumes, &volume);
    }
    volume.dirty = true;
    structureDirty_ = true;
}

// Releases the Bullet objects from the outside in: the rigid body points at the motion state and
// the compound, and the compound at the volumes' shapes. Velocities are not saved here, so a
// caller that wants to keep them reads them first, as MarkBodyDirty does.
void PhysicsWorld::Impl::TearDownBody(PhysicsBody::Native& body) {
    if (body.rigid) {
        world->removeRigidBody(body.rigid.get());
        body.rigid.reset();
    }
    body.motion.reset();
    // The compound refers to the solid volumes' shapes: it goes first.
    body.compound.reset();
    body.solids.clear();
    for (CollisionVolume::Native* volume : body.volumes)
        TearDownVolume(*volume);
}

// Does not mark the volume dirty: a caller that keeps the volume has to do so, or no later sync
// puts it back into the world.
void PhysicsWorld::Impl::TearDownVolume(CollisionVolume::Native& volume) {
    if (volume.object) {
        world->removeCollisionObject(volume.object.get());
        volume.object.reset();
    }
    // An owned solid's shape is in its body's compound, which is torn down before this.
    volume.shape.reset();
    // -1 means that the volume is not a child of a compound.
    volume.childIndex = -1;
}

// ---- Building ----

void PhysicsWorld::Impl::BuildBody(PhysicsBody::Native& body) {
    // Expects a body that has been torn down. It builds the compound from the solids, then the
    // rigid body, then an object for each trigger, and clears the dirty flag of the volumes it
    // takes in.
    const PhysicsBody& component = *body.component;
    const SceneObject& object = *component.Object();
    const btTransform pose = physics::WorldPose(object);
    const btTransform toBody = pose.inverse();

    body.compound = std::make_unique<btCompoundShape>();
    body.solids.clear();
    for (CollisionVolume::Native* volume : body.volumes) {
        const CollisionVolume& volumeComponent = *volume->component;
        const SceneObject& volumeObject = *volumeComponent.Object();
        volume->scale = AbsoluteScale(volumeObject);
        volume->trigger = volumeComponent.IsTrigger();
        volume->stamp = volumeObject.PlacementStamp();
        // The pose relative to the body: with the body at (10, 0, 0), unrotated, and the volume at
        // (10, 2, 0), this is (0, 2, 0).
        volume->local = toBody * VolumePose(volumeComponent);
        volume->shape = physics::MakeVolumeShape(volumeComponent, volume->scale);
        volume->tag.body = &body;
        volume->dirty = false;
        if (!volume->trigger) {
            // Counts solids only, so that it matches both the compound's child index and the place
            // in body.solids. A solid, a trigger and a solid give 0, none and 1.
            volume->childIndex = static_cast<int>(body.solids.size());
            body.compound->addChildShape(volume->local, volume->shape.get());
            body.solids.push_back(volume);
        }
    }

    const bool kinematic = component.Kinematic();
    // Bullet takes mass 0 as immovable. A body without solids keeps zero inertia, which Bullet
    // turns into a zero inverse, so torques do not spin it.
    const btScalar mass = kinematic ? 0 : component.Mass();
    btVector3 inertia(0, 0, 0);
    if (!kinematic && !body.solids.empty())
        body.compound->calculateLocalInertia(mass, inertia);
    // Bullet reads a kinematic body's pose from its motion state at each step and derives the
    // velocity that pushes dynamic bodies from the change.
    if (kinematic)
        body.motion = std::make_unique<btDefaultMotionState>(pose);
    btRigidBody::btRigidBodyConstructionInfo info(mass, body.motion.get(), body.compound.get(), inertia);
    info.m_startWorldTransform = pose;
    info.m_linearDamping = DampingFor(component.Drag());
    info.m_angularDamping = DampingFor(component.AngularDrag());
    body.rigid = std::make_unique<btRigidBody>(info);
    // The tag is how the pair filter and the contact code get from a Bullet object back to its
    // record, so it is set before the body joins the world.
    body.rigid->setUserPointer(&body.tag);
    if (kinematic)
        body.rigid->setCollisionFlags(body.rigid->getCollisionFlags() |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
    // Without this flag, Bullet would give the body the world's gravity when it is added and again
    // at each SetGravity.
    if (!component.UseGravity())
        body.rigid->setFlags(body.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (component.FreezeRotation())
        body.rigid->setAngularFactor(0);
    if (component.SlidesOnSolids())
        body.rigid->setFriction(0);
    // Set before the body is added, because the pair filter reads the built state of bodies.
    body.builtKinematic = kinematic;
    world->addRigidBody(body.rigid.get());
    // Sleeping bodies would stop reporting their contacts; bodies here are few.
    body.rigid->forceActivationState(DISABLE_DEACTIVATION);
    body.rigid->setGravity(component.UseGravity() ? world->getGravity() : btVector3(0, 0, 0));
    // Puts back the velocities saved at teardown. The zero angular factor stops contacts from
    // adding spin but would not take away spin the body already had, so that is dropped here.
    if (!kinematic) {
        body.rigid->setLinearVelocity(ToBullet(body.velocity));
        body.rigid->setAngularVelocity(component.FreezeRotation() ? btVector3(0, 0, 0)
                                                                  : ToBullet(body.angularVelocity));
    }
    body.force = Vec3(0);
    // With the current stamp recorded, PlaceBodies does not place the new body a second time.
    body.stamp = object.PlacementStamp();

    for (CollisionVolume::Native* volume : body.volumes) {
        if (!volume->trigger)
            continue;
        // A trigger needs an object of its own because CF_NO_CONTACT_RESPONSE holds for a whole
        // object; inside the compound it would collide like the solids.
        volume->object = std::make_unique<btCollisionObject>();
        volume->object->setCollisionShape(volume->shape.get());
        volume->object->setWorldTransform(pose * volume->local);
        volume->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
        volume->object->setUserPointer(&volume->tag);
        world->addCollisionObject(volume->object.get(), btBroadphaseProxy::KinematicFilter,
                                  btBroadphaseProxy::AllFilter);
        // Static volumes are put to sleep, and Bullet skips a pair when both sides are asleep, so
        // the trigger has to stay awake to meet them.
        volume->object->forceActivationState(DISABLE_DEACTIVATION);
    }
    body.volumesMoved = false;
}

void PhysicsWorld::Impl::BuildStaticVolume(CollisionVolume::Native& volume) {
    const CollisionVolume& component = *volume.component;
    const SceneObject& object = *component.Object();
    volume.scale = AbsoluteScale(object);
    volume.trigger = component.IsTrigger();
    volume.stamp = object.PlacementStamp();
    // There is no body to be relative to: the object below gets the volume's full world pose,
    // centre included.
    volume.local = btTransform::getIdentity();
    volume.shape = physics::MakeVolumeShape(component, volume.scale);
    volume.tag.body = nullptr;
    volume.object = std::make_unique<btCollisionObject>();
    volume.object->setCollisionShape(volume.shape.get());
    volume.object->setWorldTransform(VolumePose(component));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (volume.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    volume.object->setCollisionFlags(flags);
    volume.object->setUserPointer(&volume.tag);
    // AllFilter has all bits set, so the XOR clears just the static bit: -1 ^ 2 = -3.
    world->addCollisionObject(volume.object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // Asleep, Bullet leaves its bounds alone at each step; a move by code updates them by hand.
    volume.object->forceActivationState(ISLAND_SLEEPING);
    volume.dirty = false;
}

// ---- Syncing with the scene ----

void PhysicsWorld::Impl::Sync() {
    // Many sweeps a frame each ask for a sync; between moves there is nothing to redo.
    if (!structureDirty_ && SceneObject::LatestPlacementStamp() == syncedStamp_)
        return;
    // The order matters: finding moves can change owners and tear bodies down, building makes up
    // for that, and PlaceBodies needs every body built, as it uses the rigid body unchecked.
    startOverlaps.Clear();
    CheckVolumeMoves();
    SyncStructure();
    PlaceBodies();
    syncedStamp_ = SceneObject::LatestPlacementStamp();
}

void PhysicsWorld::Impl::CheckVolumeMoves() {
    // Only volumes placed anew since the last sync can have a new stamp: the others, whose stamps
    // are at most that sync's, have stayed as they were then. Nothing below moves a scene object.
    for (CollisionVolume::Native* candidate : moveWatch.NewerThan(volumes, syncedStamp_)) {
        CollisionVolume::Native& volume = *candidate;
        // A dirty volume gets its owner and its pose afresh in SyncStructure.
        if (volume.dirty)
            continue;
        const SceneObject& object = *volume.component->Object();
        const SceneObject* parent = object.Parent();
        // Takes the later of the object's own stamp and its parent's: with 7 and 12, a volume last
        // seen at 7 counts as moved, though its own object was not touched.
        const uint64_t stamp = std::max(object.OwnPlacementStamp(), parent ? parent->PlacementStamp() : 0);
        if (stamp == volume.stamp)
            continue;
        volume.stamp = stamp;
        // A new parent may mean a new body.
        PhysicsBody::Native* owner = FindOwner(*volume.component);
        if (owner != volume.owner) {
            Reassign(volume, owner);
            continue;
        }
        // The scale is part of the shape, so a change from (1, 1, 1) to (2, 1, 1) needs a new
        // shape and not just a new pose.
        if (!NearlySameScale(AbsoluteScale(object), volume.scale)) {
            MarkVolumeDirty(volume);
            continue;
        }
        // A static volume sleeps, so Bullet would not refresh its bounds at the next step; without
        // the update the broadphase would still look for it at the old place.
        if (!owner) {
            volume.object->setWorldTransform(VolumePose(*volume.component));
            world->updateSingleAabb(volume.object.get());
            continue;
        }
        if (!owner->Built())
            continue;
        const btTransform local =
            physics::WorldPose(*owner->component->Object()).inverse() * VolumePose(*volume.component);
        // When body and volume move together, say both by 5 along x, the relative pose stays the
        // same and PlaceBodies carries the volume along.
        if (physics::NearlyEqual(local, volume.local))
            continue;
        volume.local = local;
        if (volume.childIndex >= 0)
            owner->compound->updateChildTransform(volume.childIndex, local);
        // Makes PlaceBodies refresh the body's bounds and its triggers even if the body's own
        // object has not moved.
        owner->volumesMoved = true;
    }
}

void PhysicsWorld::Impl::SyncStructure() {
    if (!structureDirty_)
        return;
    // After a body has joined or left, all volumes are looked up again; otherwise the dirty ones
    // are enough, since CheckVolumeMoves has dealt with new parents.
    const bool all = ownersStale_;
    ownersStale_ = false;
    for (const auto& volume : volumes) {
        if (!all && !volume->dirty)
            continue;
        PhysicsBody::Native* owner = FindOwner(*volume->component);
        if (owner != volume->owner)
            Reassign(*volume, owner);
    }
    // Building waits until all owners are settled, because Reassign can tear down a body whose
    // volumes were visited before. Bodies clear the dirty flag of their volumes, so what is still
    // dirty and unowned afterwards is static.
    for (const auto& body : bodies) {
        if (!body->Built())
            BuildBody(*body);
    }
    for (const auto& volume : volumes) {
        if (volume->dirty && !volume->owner)
            BuildStaticVolume(*volume);
    }
    structureDirty_ = false;
}

void PhysicsWorld::Impl::PlaceBodies() {
    for (const auto& entry : bodies) {
        PhysicsBody::Native& body = *entry;
        const SceneObject& object = *body.component->Object();
        const uint64_t stamp = object.PlacementStamp();
        // WriteBack records the stamps of the simulation's own moves, so a difference here means
        // that something else moved the object.
        if (stamp != body.stamp) {
            body.stamp = stamp;
            const btTransform pose = physics::WorldPose(object);
            if (body.builtKinematic) {
                // Bullet reads this pose at the next step and compares it with the interpolation
                // pose, left at the old place here: a move of 0.1 in a step of 0.02 s becomes a
                // velocity of 5. Setting the rigid body as well lets sweeps before that step find
                // it at the new place.
                body.motion->setWorldTransform(pose);
                body.rigid->setWorldTransform(pose);
            } else {
                // A teleport: the velocity stays, the interpolation starts afresh.
                body.rigid->setWorldTransform(pose);
                body.rigid->setInterpolationWorldTransform(pose);
            }
            body.volumesMoved = true;
        }
        if (body.volumesMoved) {
            body.volumesMoved = false;
            world->updateSingleAabb(body.rigid.get());
            PlaceAttached(body);
        }
    }
}

// Moves the body's triggers along with it. The solids have no object of their own, since the
// compound carries them.
void PhysicsWorld::Impl::PlaceAttached(PhysicsBody::Native& body) {
    const btTransform& pose = body.rigid->getWorldTransform();
    for (CollisionVolume::Native* volume : body.volumes) {
        if (!volume->object)
            continue;
        volume->object->setWorldTransform(pose * volume->local);
        world->updateSingleAabb(volume->object.get());
    }
}

// ---- The step ----

void PhysicsWorld::Impl::Step() {
    Sync();
    // Held velocities come before the forces and the slide response, which act on the velocity the
    // step starts with.
    StartHeldVelocities();
    for (const auto& body : bodies) {
        // Kinematic bodies take no force, and the record is emptied either way, so a force lasts
        // for one step.
        if (body->Dynamic() && body->force != Vec3(0))
            body->rigid->applyCentralForce(ToBullet(body->force));
        body->force = Vec3(0);
    }
    physics::SlideResponse::Apply(*dispatcher, bodies);
    // With 0 substeps Bullet advances once by exactly the time given and keeps no remainder for
    // later calls.
    world->stepSimulation(Time::kFixedStep, 0, Time::kFixedStep);
    ++stepCount;
    // The scene is brought up to date before the reports go out, so handlers read the objects
    // where this step left them.
    WriteBack();
    startOverlaps.Clear();

    // The reports are gathered in full before the first handler runs, since handlers may change
    // the world. Such changes mark records dirty and are built at the next sync.
    std::vector<ContactReport> reports;
    contacts.Update(*dispatcher, reports);
    Deliver(reports);
}

void PhysicsWorld::Impl::StartHeldVelocities() {
    for (const auto& body : bodies) {
        if (!body->holding || !body->Built() || !body->Dynamic())
            continue;
        // With (0, 0, 10) held and (0, 5, 10) set for the next step, that step starts from (0, 5,
        // 10) and the one after from (0, 0, 10) again.
        body->rigid->setLinearVelocity(ToBullet(body->nextStepSet ? body->nextStep : body->held));
        body->nextStepSet = false;
    }
}

void PhysicsWorld::Impl::WriteBack() {
    // Has to be read before the loop below, because placing the objects moves the latest stamp on.
    const bool syncedBeforeStep = !structureDirty_ && SceneObject::LatestPlacementStamp() == syncedStamp_;
    std::vector<PhysicsBody::Native*> moving;
    for (const auto& body : bodies) {
        if (body->Dynamic())
            moving.push_back(body.get());
    }
    // Parents first, so that a nested body is placed after the body that carries it.
    std::stable_sort(moving.begin(), moving.end(),
                     [](const PhysicsBody::Native* a, const PhysicsBody::Native* b) {
                         // Placing a parent moves its children too, so a nested body placed first
                         // would be carried off its simulated pose.
                         return Depth(*a->component->Object()) < Depth(*b->component->Object());
                     });
    for (PhysicsBody::Native* body : moving) {
        SceneObject& object = *body->component->Object();
        const btTransform& pose = body->rigid->getWorldTransform();
        // With frozen rotation the object keeps the rotation it has.
        object.SetPosition(FromBullet(pose.getOrigin()));
        if (!body->component->FreezeRotation())
            object.SetRotation(FromBullet(pose.getRotation()));
    }
    // The moves just made are the simulation's, not code's.
    for (PhysicsBody::Native* body : moving) {
        // Stamps are read in a second pass, once all the moves are done, so that no later move
        // makes them out of date. Otherwise the next sync would take the step's results for
        // teleports.
        body->stamp = body->component->Object()->PlacementStamp();
        for (CollisionVolume::Native* volume : body->volumes)
            volume->stamp = volume->component->Object()->PlacementStamp();
        PlaceAttached(*body);
    }
    // In step again, unless something else had moved before the step and is still to be seen to.
    if (syncedBeforeStep)
        syncedStamp_ = SceneObject::LatestPlacementStamp();
}

// ---- Reports ----

void PhysicsWorld::Impl::Deliver(const std::vector<ContactReport>& reports) {
    // The normal points from b toward a, so b gets it reversed: (0, 1, 0) for a is (0, -1, 0) for
    // b. Each side is checked on its own, since a's handlers may have removed b.
    for (const ContactReport& report : reports) {
        DeliverSide(report, report.a, report.b, report.normal);
        DeliverSide(report, report.b, report.a, -report.normal);
    }
}

bool PhysicsWorld::Impl::StillTouching(uint64_t self, uint64_t other) const {
    // Handlers may switch volumes off, hide or remove objects: such a side gets nothing more.
    for (uint64_t serial : {self, other}) {
        const CollisionVolume::Native* volume = Live(serial);
        if (!volume || !volume->component->IsActiveAndEnabled() ||
            volume->component->Object()->IsRemovalPending())
            return false;
    }
    return true;
}

void PhysicsWorld::Impl::DeliverSide(const ContactReport& report, uint64_t self, uint64_t other,
                                     const Vec3& normal) {
    if (!StillTouching(self, other))
        return;
    // StillTouching has just found both records, so neither is null. They are read before the
    // first handler runs and not after it, as a handler can free them; from then on the serials
    // are used.
    const CollisionVolume::Native* mine = Live(self);
    const CollisionVolume::Native* theirs = Live(other);
    SceneObject* carrier = mine->component->Object();
    SceneObject* bodyObject = mine->owner ? mine->owner->component->Object() : nullptr;
    Contact contact;
    contact.other = theirs->component->Object();
    contact.otherVolume = theirs->component;
    contact.volume = mine->component;
    contact.point = report.point;
    contact.normal = normal;
    DeliverTo(*carrier, report, self, other, contact);
    // When the body sits on the same object as the volume, its components have already been told.
    if (bodyObject && bodyObject != carrier)
        DeliverTo(*bodyObject, report, self, other, contact);
}

void PhysicsWorld::Impl::DeliverTo(SceneObject& target, const ContactReport& report, uint64_t self,
                                   uint64_t other, const Contact& contact) {
    // Components added by a handler wait for the next report.
    const size_t count = target.Components().size();
    // The index is checked against the current size as well, because a handler may remove
    // components. Going by index also holds when the list is reallocated, which would break an
    // iterator.
    for (size_t i = 0; i < count && i < target.Components().size(); ++i) {
        // Checked again before each component, so that the rest hear nothing once a handler has
        // switched off or removed either side.
        if (!StillTouching(self, other))
            return;
        Component& component = *target.Components()[i];
        if (!component.IsActiveAndEnabled())
            continue;
        switch (report.phase) {
            case ContactReport::Phase::Begin:
                report.trigger ? component.OnTriggerEntered(contact) : component.OnContactBegin(contact);
                break;
            case ContactReport::Phase::Stay:
                report.trigger ? component.OnTriggerStaying(contact) : component.OnContactStay(contact);
                break;
            case ContactReport::Phase::End:
                report.trigger ? component.OnTriggerLeft(contact) : component.OnContactEnd(contact);
                break;
        }
    }
}

}  // namespace engine
