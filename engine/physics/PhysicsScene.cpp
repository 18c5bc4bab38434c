/*
 * Keeps a Bullet world matched to the engine's components and simulates it one step at a time.
 * Registration creates a record that ties a component to Bullet and marks the structure dirty; a
 * later sync compares records with their components and applies what changed. A step syncs,
 * applies pending moves, damping and constant forces, lets Bullet simulate, writes poses back to
 * the transforms and then delivers contact events. Body and trigger state filter broadphase pairs;
 * layers and ignore rules filter later, per object or per compound child. Bullet holds raw
 * pointers to records and shapes, so these are detached before they are freed.
 */
#include "engine/physics/PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

// Bullet multiplies the two frictions of a contact; this gives 0.6 for a pair, a common default.
constexpr btScalar FRICTION = 0.7745967f;

// --- Filters -------------------------------------------------------------------------------

struct PairFilter final : btOverlapFilterCallback {
    // Once installed, this callback replaces Bullet's own group and mask test, so the groups
    // passed when an object is added decide nothing.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        return PhysicsScene::PairAllowed(*a, *b);
    }
};

// Layer and ignore rules can change from one step to the next, so they are checked at every
// narrow-phase pass rather than baked into the broadphase pairs.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Pairs with a body on either side pass through, because one compound can hold colliders on
    // different layers; ChildPairCallback filters those child by child.
    if (a->getUserIndex() == TAG_COLLIDER && b->getUserIndex() == TAG_COLLIDER) {
        const auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
        const auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
        if (!ra->scene->ShouldCollide(*ra, *rb)) {
            // Points made before the rule changed would otherwise keep pushing and reporting.
            if (pair.m_algorithm) {
                btManifoldArray manifolds;
                pair.m_algorithm->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
            }
            // The pair stays in the broadphase cache, so contact can resume once the rule is
            // lifted, without the two boxes having to part and meet again.
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The same rules for the children of compound shapes (a body's colliders), which Bullet
// tests below the object level.
bool ChildPairCallback(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* a = static_cast<const ColliderRecord*>(s0->getUserPointer());
    const auto* b = static_cast<const ColliderRecord*>(s1->getUserPointer());
    // A shape that names no record has no layer or ignore rule to look up, so it is let through.
    if (!a || !b) return true;
    return a->scene->ShouldCollide(*a, *b);
}

// Builds an order-free key: the smaller value goes first, so (a, b) and (b, a) give the same
// entry. Index 3 with generation 2 becomes 3 * 2^32 + 2 = 12884901890.
std::pair<std::uint64_t, std::uint64_t> HandlePair(const Collider& a, const Collider& b) {
    auto key = [](const Collider& c) {
        const HandleId h = c.GetHandle();
        return (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
    };
    const std::uint64_t ka = key(a);
    const std::uint64_t kb = key(b);
    return ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka);
}

}  // namespace

// Decides from body and trigger state alone. Solid pairs need a dynamic body on one side, so a
// kinematic body against level geometry is dropped. Pairs with a trigger need only some body on
// either side, kinematic or not, so a trigger without a body ignores static colliders.
bool PhysicsScene::PairAllowed(const btCollisionObject& a, const btCollisionObject& b) {
    struct Side {
        const BodyRecord* body = nullptr;
        bool trigger = false;
        bool dynamic = false;
    };
    auto classify = [](const btCollisionObject& o) {
        Side s;
        if (o.getUserIndex() == TAG_BODY) {
            s.body = static_cast<const BodyRecord*>(o.getUserPointer());
            s.dynamic = !s.body->kinematic;
        } else if (o.getUserIndex() == TAG_COLLIDER) {
            const auto* r = static_cast<const ColliderRecord*>(o.getUserPointer());
            // A collider with its own object reports the body it follows but stays non-dynamic. A
            // concave mesh under a moving body is therefore not paired with static geometry, nor
            // with the body it belongs to.
            s.body = r->body;
            s.trigger = r->trigger;
        }
        return s;
    };
    const Side sa = classify(a);
    const Side sb = classify(b);
    if (sa.body && sa.body == sb.body) return false;  // a body never touches itself
    if (!sa.trigger && !sb.trigger) return sa.dynamic || sb.dynamic;
    return sa.body || sb.body;
}

// Uses the layers cached at the last sync and expects them to be within 0..31. Reading one row is
// enough because IgnoreLayerCollision keeps the matrix symmetric. The empty test skips building
// handle keys when no pair is ignored.
bool PhysicsScene::ShouldCollide(const ColliderRecord& a, const ColliderRecord& b) const {
    if (((layerMatrix[a.layer] >> b.layer) & 1u) == 0) return false;
    if (!ignoredPairs.empty() && ignoredPairs.count(HandlePair(*a.collider, *b.collider))) return false;
    return true;
}

// --- Set-up --------------------------------------------------------------------------------

PhysicsScene::PhysicsScene() {
    // All bits set: each layer collides with each other layer, and with itself, until told
    // otherwise.
    layerMatrix.fill(0xFFFFFFFFu);
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to these parts. It is declared after them in the class, so it
    // is destroyed before them; keep that order.
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    filter = std::make_unique<PairFilter>();
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    dispatcher->setNearCallback(&NearCallback);
    // Static geometry sleeps and is refreshed explicitly when it moves, so large levels cost
    // nothing per step.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(gravity));
    // These two hooks are Bullet globals shared by all scenes, which works because the callback
    // finds its scene through the record and holds no state.
    gCompoundChildShapePairCallback = &ChildPairCallback;
    gCompoundCompoundChildShapePairCallback = &ChildPairCallback;
}

// Each call erases the last record, which ends the loops. Colliders go first, with exit delivery
// turned off, so the bodies' compounds are already empty when their turn comes.
PhysicsScene::~PhysicsScene() {
    // Components normally leave before the world does; detach any that did not.
    while (!colliders.empty()) Unregister(*colliders.back()->collider, false);
    while (!bodies.empty()) Unregister(*bodies.back()->rb);
}

void PhysicsScene::SetGravity(const Vector3& value) {
    gravity = value;
    world->setGravity(ToBt(value));
    // Bullet stores gravity per body, so bodies already in the world need it applied again; those
    // with gravity off or kinematic stay at zero.
    for (auto& b : bodies) ApplyGravity(*b);
}

// --- Registration --------------------------------------------------------------------------

void PhysicsScene::Register(Collider& collider) {
    // A second registration does nothing. The first only creates the record; the shape and its
    // place in Bullet come with the next sync.
    if (collider.record) return;
    auto record = std::make_unique<ColliderRecord>();
    record->scene = this;
    record->collider = &collider;
    record->id = nextId++;
    record->layer = collider.gameObject().layer();
    // The raw pointer stays valid while the vector grows, since the record itself lives on the
    // heap and only its owner moves.
    collider.record = record.get();
    colliders.push_back(std::move(record));
    structureDirty = true;
}

void PhysicsScene::Unregister(Collider& collider, bool deliverExits) {
    ColliderRecord* record = collider.record;
    if (!record) return;
    // The id is copied because the contact tables are keyed by it and the record is freed further
    // down.
    const std::uint64_t id = record->id;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> exits;
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->first.first == id || it->first.second == id) {
            exits.emplace_back(it->second.a, it->second.b);
            it = triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    // Touching pairs are dropped without an event; only trigger pairs are gathered for exits.
    std::erase_if(touchingPairs, [&](const auto& p) { return p.first.first == id || p.first.second == id; });
    // Must come before the record is erased, as the compound or the world still points at its
    // shape.
    Unplace(*record);
    collider.record = nullptr;
    std::erase_if(colliders, [&](const std::unique_ptr<ColliderRecord>& r) { return r.get() == record; });
    structureDirty = true;
    // Delivered last, from copied references, when the tables no longer mention this collider.
    if (deliverExits && !unloading) DeliverExits(exits);
}

// Ignored pairs are keyed by component handle, not by record, so they outlast Unregister and a
// later Register. This is where a collider's entries are removed; the key layout must match
// HandlePair.
void PhysicsScene::Forget(const Collider& collider) {
    const HandleId h = collider.GetHandle();
    const std::uint64_t key = (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
    std::erase_if(ignoredPairs, [&](const auto& p) { return p.first == key || p.second == key; });
}

void PhysicsScene::Register(Rigidbody& rb) {
    if (rb.record) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->scene = this;
    rec->rb = &rb;
    rec->id = nextId++;
    rec->compound = std::make_unique<btCompoundShape>(true, 0);
    // Bullet reads a mass of zero as static, so a dynamic body keeps at least this tiny mass.
    rec->mass = std::max(rb.mass, 1e-7f);
    rec->kinematic = rb.isKinematic;
    rec->gravity = rb.useGravity;
    rec->constraints = rb.constraints;

    // The null motion state means Bullet exchanges no poses by itself: SyncBody pushes them in and
    // WriteBack copies them out.
    btRigidBody::btRigidBodyConstructionInfo info(rec->kinematic ? 0.0f : rec->mass, nullptr,
                                                  rec->compound.get());
    info.m_friction = FRICTION;
    rec->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *rec->body;
    body.setUserPointer(rec.get());
    body.setUserIndex(TAG_BODY);
    // Bodies are kept from falling asleep, so changes to gravity, mass or velocity take effect
    // without a wake-up call.
    body.setActivationState(DISABLE_DEACTIVATION);
    body.setSleepingThresholds(0.0f, 0.0f);
    if (rec->kinematic)
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);

    Transform& tf = rb.transform();
    // Recording the starting pose keeps the first SyncBody from taking it for a teleport.
    rec->knownPosition = tf.position();
    rec->knownRotation = tf.rotation();
    rec->knownValid = true;
    const btTransform pose(ToBt(rec->knownRotation), ToBt(rec->knownPosition));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);

    BodyRecord* raw = rec.get();
    rb.record = raw;
    bodies.push_back(std::move(rec));
    bodyByObject[&rb.gameObject()] = raw;
    // Mass comes before adding, because a zero or non-zero mass also sets or clears Bullet's
    // static flag. Gravity comes after, because adding a dynamic body can give it the world's
    // gravity.
    UpdateMass(*raw);
    world->addRigidBody(&body);
    ApplyGravity(*raw);
    ApplyConstraints(*raw);
    if (!raw->kinematic) {
        // Restores the velocity saved by the last Unregister. The factors were set just above, so
        // motion along a frozen axis does not come back.
        body.setLinearVelocity(ToBt(rb.storedVelocity) * body.getLinearFactor());
        body.setAngularVelocity(ToBt(rb.storedAngularVelocity) * body.getAngularFactor());
    }
    // Colliders already registered may now belong to this body.
    structureDirty = true;
}

void PhysicsScene::Unregister(Rigidbody& rb) {
    BodyRecord* rec = rb.record;
    if (!rec) return;
    rb.storedVelocity = ToGlm(rec->body->getLinearVelocity());
    rb.storedAngularVelocity = ToGlm(rec->body->getAngularVelocity());
    // Its colliders become static (or join an ancestor's body) at the next sync.
    for (auto& c : colliders) {
        // Solid children need no removal from the compound, which is about to be destroyed whole,
        // while followers with their own object must leave the world. Both end up unplaced with
        // their shape still built, so the next sync only places them again.
        if (c->body != rec) continue;
        if (c->placement == ColliderRecord::Placement::CHILD) {
            c->placement = ColliderRecord::Placement::NONE;
            c->childIndex = -1;
            c->body = nullptr;
        } else {
            Unplace(*c);
        }
    }
    world->removeRigidBody(rec->body.get());
    bodyByObject.erase(&rb.gameObject());
    rb.record = nullptr;
    std::erase_if(bodies, [&](const std::unique_ptr<BodyRecord>& b) { return b.get() == rec; });
    structureDirty = true;
}

void PhysicsScene::Register(ConstantForce& force) {
    // A duplicate entry would apply the force twice per step.
    if (std::find(constantForces.begin(), constantForces.end(), &force) == constantForces.end())
        constantForces.push_back(&force);
}

void PhysicsScene::Unregister(ConstantForce& force) {
    std::erase(constantForces, &force);
}

// --- Sync ----------------------------------------------------------------------------------

void PhysicsScene::EnsureSynced() {
    // With automatic syncing off, a transform moved by code stays unseen here until the next step,
    // while added or removed components are picked up at once.
    if (structureDirty || Physics::autoSyncTransforms) Sync();
}

void PhysicsScene::Sync() {
    // Bodies go first, then colliders, which may mark their body dirty. The last loop then
    // recomputes mass and bounds once per body, however many of its colliders changed.
    for (auto& b : bodies) SyncBody(*b);
    for (auto& c : colliders) SyncCollider(*c);
    for (auto& b : bodies) {
        if (b->massDirty) UpdateMass(*b);
        if (b->aabbDirty) {
            world->updateSingleAabb(b->body.get());
            b->aabbDirty = false;
        }
    }
    structureDirty = false;
}

void PhysicsScene::SyncBody(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (rb.isKinematic != b.kinematic) {
        // Bullet sorts bodies into static and dynamic lists when they are added.
        world->removeRigidBody(&body);
        b.kinematic = rb.isKinematic;
        int flags = body.getCollisionFlags();
        flags = b.kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                            : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setCollisionFlags(flags);
        if (b.kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        // Must run before the body is added back, since the mass set here decides Bullet's static
        // flag.
        UpdateMass(b);
        world->addRigidBody(&body);
        ApplyGravity(b);
    }
    const float mass = std::max(rb.mass, 1e-7f);
    if (mass != b.mass) {
        b.mass = mass;
        b.massDirty = true;
    }
    if (rb.useGravity != b.gravity) {
        b.gravity = rb.useGravity;
        ApplyGravity(b);
    }
    if (rb.constraints != b.constraints) {
        b.constraints = rb.constraints;
        ApplyConstraints(b);
    }

    const Transform& tf = rb.transform();
    const Vector3 p = tf.position();
    const Quaternion q = tf.rotation();
    // The comparison is exact, which relies on the known pose being what the transform itself
    // returned.
    if (!b.knownValid || p != b.knownPosition || q != b.knownRotation) {
        // Moved by code (or by a moving parent): a teleport, velocity kept.
        const btTransform pose(ToBt(q), ToBt(p));
        body.setWorldTransform(pose);
        // Setting both poses alike matters for a kinematic body: Bullet derives its velocity from
        // their difference, so a teleport does not shove its neighbours.
        body.setInterpolationWorldTransform(pose);
        b.knownPosition = p;
        b.knownRotation = q;
        b.knownValid = true;
        b.aabbDirty = true;
    }
}

BodyRecord* PhysicsScene::FindBody(const Collider& collider) const {
    if (bodies.empty()) return nullptr;
    // The search starts at the collider's own object and climbs, so the nearest registered body
    // wins when bodies are nested.
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        auto it = bodyByObject.find(&t->gameObject());
        if (it != bodyByObject.end()) return it->second;
    }
    return nullptr;
}

// Reads record.placement, so that must be set beforehand. Scale is not part of the pose; it goes
// into the shape's key. For an unrotated body at (10, 0, 0) and a child centred at (12, 1, 0), the
// result is (2, 1, 0).
btTransform PhysicsScene::ComputePose(const ColliderRecord& record, const BodyRecord* body) const {
    const Transform& t = record.collider->transform();
    const btTransform worldPose(ToBt(t.rotation()), ToBt(t.TransformPoint(CenterOf(*record.collider))));
    if (record.placement != ColliderRecord::Placement::CHILD || !body) return worldPose;
    const Transform& bt = body->rb->transform();
    const btTransform bodyPose(ToBt(bt.rotation()), ToBt(bt.position()));
    return bodyPose.inverse() * worldPose;
}

void PhysicsScene::SyncCollider(ColliderRecord& r) {
    Collider& c = *r.collider;
    ShapeKey key = MakeKey(c);
    if (!r.built || !(key == r.key)) {
        // Bullet still points at the old shape, so it is detached before BuildShape replaces it.
        // That leaves the placement at NONE, and the code below puts the new shape in.
        Unplace(r);
        r.key = std::move(key);
        BuildShape(r);
        r.built = true;
    }
    BodyRecord* body = FindBody(c);
    const bool trigger = c.isTrigger;
    using P = ColliderRecord::Placement;
    P want = P::NONE;
    // No shape means no place. Only a solid, non-concave collider under a body joins the compound;
    // anything else gets its own object.
    if (r.shape) want = (body && !trigger && !r.concave) ? P::CHILD : P::OWN;
    const int layer = c.gameObject().layer();

    // Flags, activation and broadphase filtering all depend on these three values, so a change in
    // any of them places the collider anew.
    if (want != r.placement || body != r.body || trigger != r.trigger) {
        Unplace(r);
        r.trigger = trigger;
        r.layer = layer;
        Place(r, want, body);
        return;
    }
    if (layer != r.layer) {
        r.layer = layer;
        // Old points were made under the old layer's rules. For a child this is the whole body's
        // object, so its siblings' contacts are cleared too and found again by the next narrow
        // phase.
        if (const btCollisionObject* o = ObjectOf(r)) ClearManifolds(o, nullptr);
    }
    if (r.placement == P::NONE) return;
    const btTransform pose = ComputePose(r, body);
    if (pose == r.pose) return;
    r.pose = pose;
    if (r.placement == P::CHILD) {
        body->compound->updateChildTransform(r.childIndex, pose, true);
        body->massDirty = true;
        body->aabbDirty = true;
    } else {
        // Followers are moved only here, from the transforms. They stand still while Bullet steps
        // and catch up with their body at the next sync.
        r.object->setWorldTransform(pose);
        r.object->setInterpolationWorldTransform(pose);
        world->updateSingleAabb(r.object.get());
    }
}

void PhysicsScene::Place(ColliderRecord& r, ColliderRecord::Placement placement, BodyRecord* body) {
    using P = ColliderRecord::Placement;
    // Set before ComputePose, which picks the world or body frame from it. The record must be
    // unplaced on entry, or its earlier child or object would be left behind.
    r.placement = placement;
    r.body = placement == P::NONE ? nullptr : body;
    if (placement == P::NONE) return;
    r.pose = ComputePose(r, body);
    if (placement == P::CHILD) {
        // The vector and the compound grow together, so the size before the push is the index
        // Bullet gives the new child.
        r.childIndex = static_cast<int>(body->children.size());
        body->children.push_back(&r);
        body->compound->addChildShape(r.pose, r.shape.get());
        body->massDirty = true;
        body->aabbDirty = true;
        return;
    }
    r.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object;
    o.setCollisionShape(r.shape.get());
    o.setWorldTransform(r.pose);
    o.setInterpolationWorldTransform(r.pose);
    o.setUserPointer(&r);
    o.setUserIndex(TAG_COLLIDER);
    o.setFriction(FRICTION);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still detected and can be reported, but the solver does not push anything
    // apart.
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Triggers and body followers must stay awake to be tested against sleeping statics.
    o.setActivationState((body || r.trigger) ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsScene::Unplace(ColliderRecord& r) {
    using P = ColliderRecord::Placement;
    if (r.placement == P::CHILD && r.body) {
        BodyRecord& b = *r.body;
        // With children A, B, C, D, removing B (index 1) gives A, D, C, and D's childIndex becomes
        // 1. If the removed child is the last one, it is briefly given its own index again, which
        // the reset at the end clears. An unplaced record skips both branches.
        const int i = r.childIndex;
        // Bullet moves the last child into the freed slot; mirror that.
        b.compound->removeChildShapeByIndex(i);
        b.children[i] = b.children.back();
        b.children[i]->childIndex = i;
        b.children.pop_back();
        b.massDirty = true;
        b.aabbDirty = true;
    } else if (r.placement == P::OWN && r.object) {
        world->removeCollisionObject(r.object.get());
        r.object.reset();
    }
    r.placement = P::NONE;
    r.body = nullptr;
    r.childIndex = -1;
}

void PhysicsScene::UpdateMass(BodyRecord& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        // Without solid colliders the inertia stays zero, which Bullet takes as no rotation at
        // all: torque will not turn such a body.
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(b.mass, inertia);
        body.setMassProps(b.mass, inertia);
    }
    body.updateInertiaTensor();
    b.massDirty = false;
}

void PhysicsScene::ApplyGravity(BodyRecord& b) {
    btRigidBody& body = *b.body;
    if (b.gravity && !b.kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity));
    } else {
        // The flag keeps the world from handing its gravity back to this body when the body is
        // added or world gravity changes.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

// Frozen axes get factor 0. The factors scale forces and impulses but not velocity already
// present, so that is masked too: with only Y position frozen, (3, -5, 2) becomes (3, 0, 2).
void PhysicsScene::ApplyConstraints(BodyRecord& b) {
    const int c = b.constraints;
    auto axis = [c](int flag) { return (c & flag) ? 0.0f : 1.0f; };
    const btVector3 linear(axis(RigidbodyConstraints::FREEZE_POSITION_X),
                           axis(RigidbodyConstraints::FREEZE_POSITION_Y),
                           axis(RigidbodyConstraints::FREEZE_POSITION_Z));
    const btVector3 angular(axis(RigidbodyConstraints::FREEZE_ROTATION_X),
                            axis(RigidbodyConstraints::FREEZE_ROTATION_Y),
                            axis(RigidbodyConstraints::FREEZE_ROTATION_Z));
    btRigidBody& body = *b.body;
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
}

void PhysicsScene::ApplyDamping(BodyRecord& b, float step) {
    const Rigidbody& rb = *b.rb;
    // Skips the two power computations while nothing has changed. The step length is part of the
    // test because the converted value depends on it.
    if (rb.drag == b.drag && rb.angularDrag == b.angularDrag && step == b.dampingStep) return;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.dampingStep = step;
    // Bullet scales velocity by (1 - d)^step; pick d so one step keeps (1 - drag * step).
    auto convert = [step](float drag) {
        if (drag <= 0.0f || step <= 0.0f) return 0.0f;
        // Drag 2 at step 0.02 keeps 0.96 of the velocity, so d = 1 - 0.96^50, about 0.87, and
        // Bullet's (1 - d)^0.02 gives 0.96 back. Once drag * step reaches 1, d is 1 and the
        // velocity drops to zero.
        const float keep = std::max(0.0f, 1.0f - drag * step);
        return keep <= 0.0f ? 1.0f : 1.0f - std::pow(keep, 1.0f / step);
    };
    b.body->setDamping(convert(b.drag), convert(b.angularDrag));
}

// Two objects clear the contacts between them, a alone clears whatever touches it, and two nulls
// clear everything. Only the points go; the manifolds remain with the algorithms that use them.
void PhysicsScene::ClearManifolds(const btCollisionObject* a, const btCollisionObject* b) {
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool match = b ? ((o0 == a && o1 == b) || (o0 == b && o1 == a)) : (!a || o0 == a || o1 == a);
        if (match) m->clearManifold();
    }
}

// --- Settings ------------------------------------------------------------------------------

void PhysicsScene::IgnoreLayerCollision(int a, int b, bool ignore) {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32);
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    // Both rows change together, so watching row a is enough to notice a change.
    const std::uint32_t before = layerMatrix[a];
    if (ignore) {
        // For layers 3 and 5 this clears bit 5 of row 3 and bit 3 of row 5. Equal layers touch the
        // same bit twice, which does no harm.
        layerMatrix[a] &= ~(1u << b);
        layerMatrix[b] &= ~(1u << a);
    } else {
        layerMatrix[a] |= 1u << b;
        layerMatrix[b] |= 1u << a;
    }
    // ChildPairCallback merely skips a forbidden pair and leaves its old points in place, so they
    // are cleared here. Contacts still allowed are found again in the next step.
    if (before != layerMatrix[a]) ClearManifolds(nullptr, nullptr);
}

bool PhysicsScene::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return ((layerMatrix[a] >> b) & 1u) == 0;
}

void PhysicsScene::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    const auto key = HandlePair(a, b);
    // insert and erase both tell whether the set changed. The rule is stored even for unregistered
    // colliders; records are needed only to clear existing contacts.
    const bool changed = ignore ? ignoredPairs.insert(key).second : ignoredPairs.erase(key) > 0;
    if (!changed || !a.record || !b.record) return;
    const btCollisionObject* oa = ObjectOf(*a.record);
    const btCollisionObject* ob = ObjectOf(*b.record);
    if (oa && ob) ClearManifolds(oa, ob);
}

bool PhysicsScene::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return ignoredPairs.count(HandlePair(a, b)) > 0;
}

// --- The step ------------------------------------------------------------------------------

void PhysicsScene::Step(float step) {
    Sync();
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        btRigidBody& body = *b.body;
        if (b.hasMovePosition || b.hasMoveRotation) {
            // Starts from the current pose, so moving only the position keeps the rotation, and
            // the other way round. The request flags are cleared in WriteBack.
            btTransform target = body.getWorldTransform();
            if (b.hasMovePosition) target.setOrigin(ToBt(b.movePosition));
            if (b.hasMoveRotation) target.setRotation(ToBt(b.moveRotation));
            body.setWorldTransform(target);
            // A kinematic body keeps its old interpolation pose, so Bullet gives it the
            // velocity that sweeps it to the target and pushes what lies in the way.
            if (!b.kinematic) body.setInterpolationWorldTransform(target);
            world->updateSingleAabb(&body);
        }
        ApplyDamping(b, step);
        // Taken before the solver runs, since a collision changes the velocity during the step.
        b.preStepVelocity = body.getLinearVelocity();
    }
    for (ConstantForce* cf : constantForces) {
        if (!cf->IsActiveAndEnabled()) continue;
        // Only a body on the same object counts; unlike FindBody, this does not climb to
        // ancestors.
        auto it = bodyByObject.find(&cf->gameObject());
        if (it == bodyByObject.end() || it->second->kinematic) continue;
        btRigidBody& body = *it->second->body;
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        // The basis turns the relative force into world axes: with the body turned 90 degrees
        // about Y, (0, 0, 5) pushes along (5, 0, 0).
        body.applyCentralForce(ToBt(cf->force) + basis * ToBt(cf->relativeForce));
        body.applyTorque(ToBt(cf->torque) + basis * ToBt(cf->relativeTorque));
    }
    // Zero substeps makes Bullet advance once by exactly this step, with no internal accumulator
    // or interpolation.
    world->stepSimulation(step, 0);
    // Poses are written before events go out, so handlers find the transforms where the step left
    // them.
    WriteBack();
    std::vector<Event> events;
    ProcessContacts(events);
    Deliver(events);
}

void PhysicsScene::WriteBack() {
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        // Evaluated before the flags are reset. A kinematic body without a pending move is driven
        // by its transform, so there is nothing to write back.
        const bool moved = !b.kinematic || b.hasMovePosition || b.hasMoveRotation;
        b.hasMovePosition = b.hasMoveRotation = false;
        if (!moved) continue;
        const btTransform& pose = b.body->getWorldTransform();
        Transform& tf = b.rb->transform();
        tf.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        // Read back from the transform instead of copied from Bullet, because rounding on the way
        // through it would look like a teleport to SyncBody's exact comparison.
        b.knownPosition = tf.position();
        b.knownRotation = tf.rotation();
        b.knownValid = true;
        // Queries before the next step should see the body where it now is.
        world->updateSingleAabb(b.body.get());
    }
}

// --- Lookups -------------------------------------------------------------------------------

ColliderRecord* PhysicsScene::Resolve(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == TAG_COLLIDER) return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() == TAG_BODY) {
        const auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
        // Works because children mirrors the compound's order. Without a usable index a body with
        // one child is still unambiguous; with several, or none, the result is null.
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
            return b->children[childIndex];
        if (b->children.size() == 1) return b->children.front();
    }
    return nullptr;
}

ColliderRecord* PhysicsScene::ResolveWrapper(const btCollisionObjectWrapper* wrapper) const {
    const btCollisionObject* object = wrapper->getCollisionObject();
    if (object->getUserIndex() == TAG_BODY) {
        // Compound children arrive with their own shape, which names its record.
        auto* r = static_cast<ColliderRecord*>(wrapper->getCollisionShape()->getUserPointer());
        // A shape without a record, or with one from another scene, falls back to the child index.
        if (r && r->scene == this) return r;
        return Resolve(object, wrapper->m_index);
    }
    return Resolve(object, -1);
}

// For a child this is the whole body's object, shared with its siblings; for an unplaced collider
// it is null.
const btCollisionObject* PhysicsScene::ObjectOf(const ColliderRecord& r) const {
    if (r.placement == ColliderRecord::Placement::CHILD) return r.body->body.get();
    return r.object.get();
}

btTransform PhysicsScene::WorldTransformOf(const ColliderRecord& r) const {
    // Uses Bullet's body pose rather than the transform's. An unplaced record returns its last
    // stored pose.
    if (r.placement == ColliderRecord::Placement::CHILD)
        return r.body->body->getWorldTransform() * r.body->compound->getChildTransform(r.childIndex);
    if (r.object) return r.object->getWorldTransform();
    return r.pose;
}

bool PhysicsScene::Accepts(const ColliderRecord& r, int layerMask, bool hitTriggers) const {
    if (r.trigger && !hitTriggers) return false;
    // Reads the layer from the object, not the cached copy, so a change counts before the next
    // sync. Layer 3 passes mask 8, and mask -1 accepts all 32 layers.
    const int layer = r.collider->gameObject().layer();
    return ((static_cast<std::uint32_t>(layerMask) >> layer) & 1u) != 0;
}

}  // namespace engine::detail
