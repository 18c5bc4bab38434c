#pragma once
// The Bullet side of the physics world. Internal to engine/physics: no public header includes
// it, so Bullet stays out of every other folder.
//
// Layout of the simulation:
// - each enabled Rigidbody is one btRigidBody whose btCompoundShape holds the solid colliders
//   attached to it (its own and its descendants'); the centre of mass is the body's origin;
// - every other collider has a collision object of its own: static level geometry, triggers
//   (no contact response; they follow their body, if any, as kinematic objects), and concave
//   meshes under a body (kinematic surfaces that follow it).
// Records tie each Bullet object back to its component; ids key the contact tables so a
// record rebuilt in place keeps its contacts.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class ConstantForce;
class Rigidbody;

namespace detail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 ToGlm(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion ToGlm(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

/// What a btCollisionObject's user pointer holds, stored in its user index.
enum ObjectTag : int { TAG_NONE = -1, TAG_COLLIDER = 1, TAG_BODY = 2 };

class PhysicsScene;
struct BodyRecord;

/// Everything the shape of a collider depends on; a change rebuilds the shape.
struct ShapeKey {
    Collider::Kind kind = Collider::Kind::BOX;
    Vector3 dims{0.0f};  // box size; sphere (radius); capsule (radius, height)
    int direction = 1;
    bool convex = false;
    std::uint64_t meshRevision = 0;
    std::string primitive;
    Vector3 scale{1.0f};  // lossy scale of the collider's object
    bool operator==(const ShapeKey&) const = default;
};

/// One registered collider.
struct ColliderRecord {
    enum class Placement { NONE, OWN, CHILD };

    PhysicsScene* scene = nullptr;
    Collider* collider = nullptr;
    std::uint64_t id = 0;

    ShapeKey key;
    bool built = false;
    std::unique_ptr<btCollisionShape> shape;  // null when there is nothing to collide with
    bool concave = false;
    std::vector<btScalar> meshVertices;  // owned storage behind a triangle mesh
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;

    Placement placement = Placement::NONE;
    BodyRecord* body = nullptr;                     // CHILD: its body; OWN: the body it follows, if any
    int childIndex = -1;                            // CHILD: index in the body's compound
    std::unique_ptr<btCollisionObject> object;      // OWN
    btTransform pose = btTransform::getIdentity();  // OWN: world pose; CHILD: pose in the body frame
    bool trigger = false;
    int layer = 0;
};

/// One registered rigid body.
struct BodyRecord {
    PhysicsScene* scene = nullptr;
    Rigidbody* rb = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> children;  // in compound order

    // Settings as last applied to Bullet.
    float mass = 1.0f;
    bool kinematic = false;
    bool gravity = true;
    int constraints = 0;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    float dampingStep = 0.0f;
    bool massDirty = true;
    bool aabbDirty = true;

    // The transform pose physics last wrote or read; anything else means code moved it.
    Vector3 knownPosition{0.0f};
    Quaternion knownRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool knownValid = false;

    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};

    btVector3 preStepVelocity{0, 0, 0};
};

/// A pair of colliders in contact, keyed by their record ids (smaller first).
struct PairState {
    Ref<Collider> a;
    Ref<Collider> b;
    bool seen = false;
};
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

/// The simulation and its bookkeeping. One per PhysicsWorld.
class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // Registration, from the components' OnEnable / OnDisable / OnDestroy.
    void Register(Collider& collider);
    void Unregister(Collider& collider, bool deliverExits);
    void Forget(const Collider& collider);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Register(ConstantForce& force);
    void Unregister(ConstantForce& force);

    // The frame.
    void Step(float step);
    void Sync();
    void EnsureSynced();
    void SetUnloading(bool value) { unloading = value; }

    // Filtering.
    bool ShouldCollide(const ColliderRecord& a, const ColliderRecord& b) const;
    static bool PairAllowed(const btCollisionObject& a, const btCollisionObject& b);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // Queries (PhysicsQueries.cpp).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask, bool hitTriggers, std::vector<RaycastHit>* all);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, int layerMask, bool hitTriggers);
    std::vector<Collider*> Overlap(const btCollisionShape& shape, const btTransform& pose, int layerMask,
                                   bool hitTriggers);
    Bounds BoundsOf(const Collider& collider);

    // Lookups shared by the query and contact code.
    ColliderRecord* Resolve(const btCollisionObject* object, int childIndex) const;
    ColliderRecord* ResolveWrapper(const btCollisionObjectWrapper* wrapper) const;
    const btCollisionObject* ObjectOf(const ColliderRecord& record) const;
    btTransform WorldTransformOf(const ColliderRecord& record) const;
    bool Accepts(const ColliderRecord& record, int layerMask, bool hitTriggers) const;

    btDiscreteDynamicsWorld& World() { return *world; }
    const btDiscreteDynamicsWorld& World() const { return *world; }
    Vector3 Gravity() const { return gravity; }
    void SetGravity(const Vector3& value);
    std::size_t BodyCount() const { return bodies.size(); }
    std::size_t ColliderCount() const { return colliders.size(); }

private:
    // Sync (PhysicsScene.cpp).
    void SyncBody(BodyRecord& body);
    void SyncCollider(ColliderRecord& record);
    void Place(ColliderRecord& record, ColliderRecord::Placement placement, BodyRecord* body);
    void Unplace(ColliderRecord& record);
    void UpdateMass(BodyRecord& body);
    void ApplyGravity(BodyRecord& body);
    void ApplyConstraints(BodyRecord& body);
    void ApplyDamping(BodyRecord& body, float step);
    void WriteBack();
    BodyRecord* FindBody(const Collider& collider) const;
    btTransform ComputePose(const ColliderRecord& record, const BodyRecord* body) const;
    void ClearManifolds(const btCollisionObject* a, const btCollisionObject* b);

    // Shapes (PhysicsShapes.cpp).
    static ShapeKey MakeKey(const Collider& collider);
    static Vector3 CenterOf(const Collider& collider);
    void BuildShape(ColliderRecord& record);

    // Contacts (PhysicsContacts.cpp).
    struct Event {
        enum class Type { COLLISION_ENTER, TRIGGER_ENTER, TRIGGER_STAY, TRIGGER_EXIT };
        Type type = Type::TRIGGER_ENTER;
        PairKey key;
        Ref<Collider> a;
        Ref<Collider> b;
        std::vector<ContactPoint> contacts;  // seen from a
        Vector3 relativeVelocity{0.0f};      // b's velocity minus a's
    };
    void ProcessContacts(std::vector<Event>& events);
    void Deliver(std::vector<Event>& events);
    void DeliverExits(const std::vector<std::pair<Ref<Collider>, Ref<Collider>>>& exits);

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // registration order
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::unordered_map<const GameObject*, BodyRecord*> bodyByObject;
    std::vector<ConstantForce*> constantForces;

    std::array<std::uint32_t, 32> layerMatrix;                       // bit b of row a: layers a and b collide
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs;  // collider handles
    std::map<PairKey, PairState> triggerPairs;
    std::map<PairKey, PairState> touchingPairs;

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::uint64_t nextId = 1;
    bool structureDirty = false;
    bool unloading = false;
};

}  // namespace detail
}  // namespace engine
