#pragma once
// A damageable object that bullets can poison: once poisoned it takes the bullet's damage
// every tick interval until the poison's lifetime ends, showing its poison visual meanwhile.
// A new poisoning while poisoned starts both counts afresh with the new damage.

#include <any>
#include <memory>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/vorlan/Timer.h"
#include "game/weapons/IBulletInitializer.h"

class DestructableObject;

class PoisonObject : public engine::Component, public IBulletInitializer {
public:
    /// What the poison damages: the health component of this object.
    engine::Ref<DestructableObject> destructableObj;
    /// Tick timer; none until first poisoned.
    std::unique_ptr<Vorlan::Timer::Timer> timer;
    /// Poison duration timer; none until first poisoned.
    std::unique_ptr<Vorlan::Timer::Timer> lifeTimer;
    /// Damage per tick.
    float damage = 0.0f;
    /// Visual shown while poisoned (any component; it is enabled and disabled).
    engine::Ref<engine::Component> renderer;
    /// True while poisoned.
    bool initialized = false;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    /// objs = [tick interval, lifetime, damage], three floats.
    void Initialize(std::span<const std::any> objs) override;
    /// One tick of poison damage.
    void Damage();
    /// The end of the poison.
    void Stop();
};
