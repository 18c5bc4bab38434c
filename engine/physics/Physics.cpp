/*
 * Forwards static calls to the current physics world, which is looked up anew on each call and
 * never cached. Queries and getters go through Find and fall back to a neutral answer when it
 * gives null, while the calls that change gravity or ignore rules go through Instance. The line
 * casts and CheckSphere are built on other queries here, so they share those fallbacks.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::gravity() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) return w->gravity();
    // Default for callers that ask while there is no world.
    return Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& value) {
    // Nothing is stored on this side, so with a null world the value is dropped and not applied
    // later.
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->SetGravity(value);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    // The && stops at a null world, so the result is false and `hit` keeps whatever the caller had
    // in it.
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    // The null pointer stands for the hit record, as this overload only reports whether something
    // was hit.
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    // The direction is passed unnormalised, which Raycast accepts, so the length must go in
    // separately as the limit. From (0, 0, 1) to (0, 0, 5) the direction is (0, 0, 4) and the
    // limit 4, which ends the ray at `end`.
    return Raycast(start, end - start, hit, glm::length(end - start), layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask,
                       QueryTriggerInteraction triggers) {
    return Raycast(start, end - start, glm::length(end - start), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    // An empty list can mean either no overlap or no world; the caller cannot tell them apart.
    return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w ? w->OverlapBox(center, halfExtents, orientation, layerMask, triggers)
             : std::vector<Collider*>{};
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // Builds the whole overlap list just to test it for emptiness, so this costs no less than
    // OverlapSphere itself.
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = PhysicsWorld::Find();
    // Without a world no layer pair counts as ignored.
    return w && w->GetIgnoreLayerCollision(a, b);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w && w->GetIgnoreCollision(a, b);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->SyncTransforms();
}

}  // namespace engine
