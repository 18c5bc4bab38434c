#pragma once
// A flying bullet. Its position is a closed-form function of the time since its first
// physics step, so it never drifts with the frame rate and keeps no history; hits are
// found by two sphere casts per physics step along that path, one step back and one
// step ahead. A hit damages what it met, leaves an effect, raises the hit events and
// removes the bullet.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/TemplateRef.h"
#include "game/core/vorlan/Timer.h"

namespace engine {
class Collider;
}

class BulletBehaviour : public engine::Component {
public:
    /// Damage dealt to what a sphere cast hits; set by Initialize.
    float damage = 0.0f;
    /// Hit effect, created at the bullet's position with its rotation. Required.
    engine::TemplateRef fx;
    /// Launch speed along the start direction, units per second.
    float speed = 0.0f;
    /// Coefficient of t² in the downward displacement (the acceleration is twice this).
    float gravity = 0.0f;
    /// Game time of the first physics step after launch; negative until then.
    float startTime = -1.0f;
    /// Radius of the swept sphere.
    float sphereCastRadius = 0.5f;
    engine::Vector3 startPosition{0.0f};
    /// Unit start direction, or zero when the given one was too short.
    engine::Vector3 startFoward{0.0f};
    bool isInitialized = false;
    /// Seconds without a hit before the bullet goes; counted from the first frame after it started.
    float lifeTime = 10.0f;
    /// Created each time the component is enabled.
    std::optional<Vorlan::Timer::Timer> lifeTimer;
    engine::EventList<> onHit;
    /// Raised on a hit with the collider hit; null when the hit was immediate (autoDestroy).
    engine::EventList<engine::Collider*> onHitObj;
    /// The bullet does not fly: Initialize performs the hit at once.
    bool autoDestroy = false;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Starts the flight from `startPoint` along `direction` (any length).
    void Initialize(const engine::Vector3& startPoint, const engine::Vector3& direction, float damage);

    float GetDamage() const { return damage; }
    void SetDamage(float value) { damage = value; }

    /// Position on the path `time` seconds after the start (no ½ on the squared term).
    engine::Vector3 FindPointOnParable(float time) const;
    /// Sphere cast from `startPoint` reaching exactly `endPoint`, default ray-cast layers.
    bool CastSphereBetweenPoint(const engine::Vector3& startPoint, const engine::Vector3& endPoint,
                                engine::RaycastHit& hit) const;
    /// CauseDamage, then DoHit with the hit collider.
    void OnBulletHit(const engine::RaycastHit& hit);
    void CauseDamage(const engine::RaycastHit& hit);
    /// Effect, onHit, onHitObj(col), removal.
    void DoHit(engine::Collider* col);
    /// Removal without effect or events (the end of the lifetime).
    void DestroyBullet();

private:
    /// Seconds since the first physics step, measured on the double game clock so that
    /// long sessions do not lose precision.
    float FlightTime() const;

    double startClock = -1.0;
};
