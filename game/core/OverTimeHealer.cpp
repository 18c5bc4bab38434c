/*
 * Update runs the timer only while health is below startHp, and each timer end calls Heal, which
 * restarts it.
 */
#include "game/core/OverTimeHealer.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

void OverTimeHealer::Awake() {
    // Must exist before OnEnable subscribes to it. healTime is read only here.
    healTimer = std::make_unique<Vorlan::Timer::Timer>(healTime);
    d = GetComponent<DestructableObject>();
}

void OverTimeHealer::OnEnable() {
    healTimer->OnTimerEnd.Add(this, &OverTimeHealer::Heal);
}

void OverTimeHealer::OnDisable() {
    healTimer->OnTimerEnd.Remove(this, &OverTimeHealer::Heal);
}

void OverTimeHealer::Update() {
    DestructableObject* health = d.Get();
    if (!health) return;
    // Any moment at full health restarts the wait for the first heal.
    if (health->hp < health->startHp)
        healTimer->Tick(engine::Time::deltaTime());
    else
        healTimer->Reset();
}

void OverTimeHealer::Heal() {
    if (DestructableObject* health = d.Get()) health->Heal(healAmount);
    // With the defaults, 12 missing points take three heals, about 6 seconds.
    healTimer->Reset();
}

HORDA_REFLECT_COMPONENT(OverTimeHealer, "OverTimeHealer", engine::Component) {
    type.Field("healTime", &OverTimeHealer::healTime);
    type.Field("healAmount", &OverTimeHealer::healAmount);
}
