/*
 * Puts the engine's physics interface in front of a PhysicsScene, which each world creates and
 * owns for its whole life. Fixed steps, settings and queries are passed on to that scene. On the
 * way, queries have their trigger option reduced to a plain yes or no, and overlap queries build a
 * temporary Bullet shape for the region they test. Callers reach the world through Instance, which
 * may create it, or Find, which does not.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

namespace {
// The global setting is read on each call, so changing it affects the next query. IGNORE yields
// false by failing the last comparison.
bool HitTriggers(QueryTriggerInteraction triggers) {
    return triggers == QueryTriggerInteraction::USE_GLOBAL ? Physics::queriesHitTriggers
                                                           : triggers == QueryTriggerInteraction::COLLIDE;
}
}  // namespace

PhysicsWorld::PhysicsWorld() : scene(std::make_unique<detail::PhysicsScene>()) {}

// Defaulted here and not in the header, because unique_ptr needs the complete PhysicsScene to
// delete it and the header only declares the name.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Instance() {
    Runtime* runtime = Runtime::Find();
    return runtime ? &runtime->GetOrAddSubsystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld* PhysicsWorld::Find() {
    Runtime* runtime = Runtime::Find();
    return runtime ? runtime->GetSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnFixedStep(float step) {
    scene->Step(step);
}

// The flag stays up until OnAfterRemovals lowers it, so colliders and bodies removed between the
// two calls count as part of the unload.
void PhysicsWorld::OnSceneUnload() {
    scene->SetUnloading(true);
}

void PhysicsWorld::OnAfterRemovals() {
    scene->SetUnloading(false);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // The last argument is the list for all hits; null asks for a single hit through `hit`.
    return scene->Raycast(origin, direction, hit, maxDistance, layerMask, HitTriggers(triggers), nullptr);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    // Here the list is passed and the single hit is null. The returned bool is not needed, since
    // an empty list already says that nothing was hit.
    scene->Raycast(origin, direction, nullptr, maxDistance, layerMask, HitTriggers(triggers), &hits);
    return hits;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return scene->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, HitTriggers(triggers));
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    // Written as a negation so that NaN is turned away along with zero and negative radii.
    if (!(radius > 0.0f)) return {};
    btSphereShape sphere(radius);
    return scene->Overlap(sphere, btTransform(btQuaternion::getIdentity(), detail::ToBt(center)), layerMask,
                          HitTriggers(triggers));
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, int layerMask,
                                                QueryTriggerInteraction triggers) {
    // Negative extents count as positive and flat ones get a little thickness: (1, 0, -2) becomes
    // (1, 0.0001, 2).
    const Vector3 half = glm::max(glm::abs(halfExtents), Vector3(1e-4f));
    btBoxShape box(detail::ToBt(half));
    // Same margin rule as for box colliders in BuildShape: a smallest half extent of 0.02 gives a
    // margin of 0.01.
    box.setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    // glm::normalize turns an all-zero quaternion into the identity, so such an orientation tests
    // an unrotated box.
    return scene->Overlap(box, btTransform(detail::ToBt(glm::normalize(orientation)), detail::ToBt(center)),
                          layerMask, HitTriggers(triggers));
}

Vector3 PhysicsWorld::gravity() const {
    return scene->Gravity();
}
void PhysicsWorld::SetGravity(const Vector3& value) {
    scene->SetGravity(value);
}
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    scene->IgnoreLayerCollision(a, b, ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return scene->GetIgnoreLayerCollision(a, b);
}
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    scene->IgnoreCollision(a, b, ignore);
}
bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return scene->GetIgnoreCollision(a, b);
}
void PhysicsWorld::SyncTransforms() {
    scene->Sync();
}
std::size_t PhysicsWorld::BodyCount() const {
    return scene->BodyCount();
}
std::size_t PhysicsWorld::ColliderCount() const {
    return scene->ColliderCount();
}

}  // namespace engine
