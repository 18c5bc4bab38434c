#pragma once
// PhysicsWorld: the runtime's physics service, backed by Bullet (never seen from here).
//
// Each fixed step, in order: bring the simulation up to date with the scene (colliders and
// bodies enabled or changed since, transforms moved by code, kinematic bodies following
// their transforms), apply constant forces, advance the simulation once by the step with no
// substeps, write dynamic bodies' poses into their transforms, then deliver contacts:
// OnCollisionEnter, OnTriggerEnter/Stay/Exit, to every enabled component of the objects
// carrying the two colliders and, when a collider sits below its body, of the body's object.
//
// Contacts follow the usual rule: collisions need at least one non-kinematic body; trigger
// contacts need at least one body (kinematic counts), so a static trigger never reports
// static level geometry. A trigger's Enter comes in the first step of overlap, Stay in
// every later step, Exit in the first step without. A collider that is disabled,
// deactivated or removed ends its trigger contacts at once (OnTriggerExit to the other side,
// and to its own side when that side is still active), except while a scene unloads.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
namespace detail {
class PhysicsScene;
}

/// The physics service of one runtime. Created on first ask (Instance()); owns the simulation.
class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The running runtime's world, made on first ask; null when no runtime lives.
    static PhysicsWorld* Instance();
    /// The running runtime's world if it has one, else null; never makes one.
    static PhysicsWorld* Find();

    void OnFixedStep(float step) override;
    void OnSceneUnload() override;
    void OnAfterRemovals() override;

    /// See Physics for the meaning of each query.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                      const Quaternion& orientation, int layerMask,
                                      QueryTriggerInteraction triggers);

    Vector3 gravity() const;
    void SetGravity(const Vector3& value);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    /// Brings every collider and body up to date with its transform now.
    void SyncTransforms();

    /// Bodies and colliders currently in the simulation (diagnostics, benchmarks).
    std::size_t BodyCount() const;
    std::size_t ColliderCount() const;

    /// The simulation behind the service; engine/physics only.
    detail::PhysicsScene& Scene() { return *scene; }

private:
    std::unique_ptr<detail::PhysicsScene> scene;
};

}  // namespace engine
