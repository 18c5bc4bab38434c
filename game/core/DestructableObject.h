#pragma once
// The health of everything that can be hurt, and the single entry point for damage.
// It never removes its object: listeners of its destroyed events decide what that means.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/EventList.h"

class DestructableObject : public engine::Component {
public:
    float hp = 100.0f;
    float startHp = 0.0f;
    /// Raised by every hit that leaves hp at or below 0, even when hp already was 0.
    engine::Event<> onGotDestroyed;
    engine::EventList<> onGotDestroyed_U;
    engine::EventList<> onTookDamage;

    void Awake() override { startHp = hp; }

    float GetHp() const { return hp; }
    float GetStartHp() const { return startHp; }
    /// Takes the current hit points as the maximum (zombies, before the round's bonus).
    void Initialize() { startHp = hp; }
    void IncreaseMaxHp(float amount) { startHp += amount; }
    /// Adds hit points, capped at the maximum; raises nothing.
    void Heal(float healAmount);
    void TakeDamage(float damage);
};
