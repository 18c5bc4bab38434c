/*
 * Limits hits with a flag and a timer. The shorter DealDamage forms fill in obj and damage and end
 * in the two-argument form, which clears canDealDamage and starts the timer; DoOnCooldownEnd sets
 * the flag again. Awake has to run before OnEnable, which subscribes to the timer Awake creates.
 */
#pragma once
// Deals damage to a health component, at most one hit per cooldown.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "game/core/DestructableObject.h"
#include "game/core/vorlan/Timer.h"

class DamageObject : public engine::Component {
public:
    engine::Ref<DestructableObject> obj;
    float damage = 10.0f;
    // Seconds, read once in Awake; a later change does not reach the existing timer.
    float timeCooldown = 1.0f;
    bool canDealDamage = true;
    engine::EventList<> onDealtDamage;
    std::unique_ptr<Vorlan::Timer::Timer> cooldownTimer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetDamage(float value) { damage = value; }
    virtual void DealDamage();
    virtual void DealDamage(DestructableObject* target);
    virtual void DealDamage(DestructableObject* target, float amount);
    virtual void DoOnCooldownEnd();
};
