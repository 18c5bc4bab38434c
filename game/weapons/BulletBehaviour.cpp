#include "game/weapons/BulletBehaviour.h"

#include <glm/geometric.hpp>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "game/core/DestructableObject.h"

namespace {
// Shorter directions carry no usable heading; such a bullet only falls.
constexpr float MIN_DIRECTION_LENGTH = 0.00001f;
// The game clock sums fixed steps in double, so "one step after the start" can come out a
// hair above or below exactly one step; this keeps the back cast out of the first two steps.
constexpr float STEP_TOLERANCE = 1e-5f;
}  // namespace

void BulletBehaviour::OnEnable() {
    lifeTimer.emplace(lifeTime);
    lifeTimer->OnTimerEnd.Add(this, &BulletBehaviour::DestroyBullet);
}

void BulletBehaviour::OnDisable() {
    if (lifeTimer) lifeTimer->OnTimerEnd.Remove(this, &BulletBehaviour::DestroyBullet);
}

void BulletBehaviour::Initialize(const engine::Vector3& startPoint, const engine::Vector3& direction,
                                 float newDamage) {
    startPosition = startPoint;
    const float length = glm::length(direction);
    startFoward = length > MIN_DIRECTION_LENGTH ? direction / length : engine::Vector3(0.0f);
    damage = newDamage;
    isInitialized = true;
    if (autoDestroy) DoHit(nullptr);
}

engine::Vector3 BulletBehaviour::FindPointOnParable(float time) const {
    return startPosition + startFoward * speed * time +
           engine::Vector3(0.0f, -1.0f, 0.0f) * gravity * time * time;
}

float BulletBehaviour::FlightTime() const {
    return static_cast<float>(engine::Time::timeAsDouble() - startClock);
}

void BulletBehaviour::FixedUpdate() {
    if (!isInitialized) return;
    // A bullet that already hit in an earlier step of this frame is spent, even though
    // its object stays until the end of the frame.
    if (gameObject().IsDestroyRequested()) return;
    if (startTime < 0.0f) {
        startClock = engine::Time::timeAsDouble();
        startTime = static_cast<float>(startClock);
    }
    const float t = FlightTime();
    const float f = engine::Time::fixedDeltaTime();
    const engine::Vector3 now = FindPointOnParable(t);
    const engine::Vector3 next = FindPointOnParable(t + f);
    engine::RaycastHit hit;
    if (t - f > STEP_TOLERANCE) {
        const engine::Vector3 previous = FindPointOnParable(t - f);
        if (CastSphereBetweenPoint(previous, now, hit)) OnBulletHit(hit);
    }
    // Removal waits for the end of the frame, so a hit just above still lets this one pay.
    if (CastSphereBetweenPoint(now, next, hit)) OnBulletHit(hit);
}

void BulletBehaviour::Update() {
    if (!isInitialized || startTime < 0.0f) return;
    lifeTimer->Tick(engine::Time::deltaTime());
    transform().SetPosition(FindPointOnParable(FlightTime()));
}

bool BulletBehaviour::CastSphereBetweenPoint(const engine::Vector3& startPoint,
                                             const engine::Vector3& endPoint, engine::RaycastHit& hit) const {
    const engine::Vector3 direction = endPoint - startPoint;
    return engine::Physics::SphereCast(startPoint, sphereCastRadius, direction, hit, glm::length(direction),
                                       engine::Physics::DefaultRaycastLayers);
}

void BulletBehaviour::OnBulletHit(const engine::RaycastHit& hit) {
    CauseDamage(hit);
    DoHit(hit.collider);
}

void BulletBehaviour::CauseDamage(const engine::RaycastHit& hit) {
    if (!hit.collider) return;
    if (auto* target = hit.collider->gameObject().GetComponent<DestructableObject>())
        target->TakeDamage(damage);
}

void BulletBehaviour::DoHit(engine::Collider* col) {
    if (fx) engine::Instantiate(fx, transform().position(), transform().rotation());
    onHit.Invoke();
    onHitObj.Invoke(col);
    engine::Destroy(gameObject());
}

void BulletBehaviour::DestroyBullet() {
    engine::Destroy(gameObject());
}

void BulletBehaviour::OnTriggerEnter(engine::Collider& other) {
    // The player's body and the gun in its hands overlap the muzzle; only the casts may hit them.
    // Trigger volumes (buy zones, pickups) are places, not surfaces: a shot flies through them.
    if (other.isTrigger) return;
    const engine::GameObject& touched = other.gameObject();
    if (touched.CompareTag("Player") || touched.CompareTag("Gun")) return;
    if (fx) engine::Instantiate(fx, transform().position(), transform().rotation());
    engine::Destroy(gameObject());
}

HORDA_REFLECT_COMPONENT(BulletBehaviour, "BulletBehaviour", engine::Component) {
    type.Field("damage", &BulletBehaviour::damage)
        .Field("fx", &BulletBehaviour::fx)
        .Field("speed", &BulletBehaviour::speed)
        .Field("gravity", &BulletBehaviour::gravity)
        .Field("sphereCastRadius", &BulletBehaviour::sphereCastRadius)
        .Field("lifeTime", &BulletBehaviour::lifeTime)
        .Field("onHit", &BulletBehaviour::onHit)
        .Field("onHitObj", &BulletBehaviour::onHitObj)
        .Field("autoDestroy", &BulletBehaviour::autoDestroy);
    type.Method("DestroyBullet", &BulletBehaviour::DestroyBullet)
        .Method("DoHit", &BulletBehaviour::DoHit)
        .Method("SetDamage", &BulletBehaviour::SetDamage);
}
