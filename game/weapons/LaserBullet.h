#pragma once
// The beam of a laser gun. The launch hangs it on the gun, so it always points along the
// muzzle; every frame it stretches to the first surface ahead, and at intervals it damages
// what stands at its end on the beam's damage layer. Releasing the fire control ends the
// beam and gives one "wonder" round back.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/vorlan/Timer.h"

namespace engine {
class VolumetricLine;
}

class LaserBullet : public engine::Component {
public:
    /// The only physics layer the beam damages.
    static constexpr int DAMAGE_LAYER = 6;
    static constexpr int DAMAGE_MASK = 1 << DAMAGE_LAYER;
    /// How far the beam reaches when a ray finds something, and how long it looks on a miss.
    static constexpr float RAY_LENGTH = 500.0f;
    static constexpr float MISS_LENGTH = 999.0f;

    /// Seconds between damage pulses (0 never pulses: such a timer never ends).
    float timeForDamaging = 0.5f;
    /// Pulse timer; made when the component is created, with timeForDamaging.
    std::optional<Vorlan::Timer::Timer> damageTimer;
    /// The drawn beam on the same object.
    engine::Ref<engine::VolumetricLine> vlb;
    /// Radius of the damage sphere at the beam's end.
    float radiusDetection = 0.5f;
    /// Damage per pulse to each damageable collider in the sphere; set by Initialize.
    float damage = 0.0f;
    /// Centre of the damage sphere: the beam's end, world space.
    engine::Vector3 damagePos{0.0f};
    /// Impact effect, moved to the beam's end every frame.
    engine::Ref<engine::GameObject> effect;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Stores the damage and hangs the beam on `parent` (the gun), keeping its world pose.
    void Initialize(float damage, engine::Transform* parent);

    /// On the fire release: one wonder round back, and the beam goes.
    void RestockAmmo();
    /// Stretches the beam to the first surface ahead (or 999 units on a miss).
    void ChangeSize();
    /// One damage pulse at damagePos.
    void CheckForDamage();
};
