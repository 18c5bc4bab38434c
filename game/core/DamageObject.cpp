#include "game/core/DamageObject.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

void DamageObject::Awake() {
    // The extra 0.1 s is the tick that starts each cooldown.
    cooldownTimer = std::make_unique<Vorlan::Timer::Timer>(timeCooldown + 0.1f);
}

void DamageObject::OnEnable() {
    cooldownTimer->OnTimerEnd.Add(this, &DamageObject::DoOnCooldownEnd);
}

void DamageObject::OnDisable() {
    cooldownTimer->OnTimerEnd.Remove(this, &DamageObject::DoOnCooldownEnd);
}

void DamageObject::Update() {
    // A full timer is idle; only a started cooldown runs down.
    if (cooldownTimer->tempoRestante < cooldownTimer->tempoInicial())
        cooldownTimer->Tick(engine::Time::deltaTime());
}

void DamageObject::DealDamage() {
    DealDamage(obj.Get(), damage);
}

void DamageObject::DealDamage(DestructableObject* target) {
    DealDamage(target, damage);
}

void DamageObject::DealDamage(DestructableObject* target, float amount) {
    if (!canDealDamage) return;
    if (target) target->TakeDamage(amount);
    // The cooldown runs and the list is raised even without a target.
    canDealDamage = false;
    cooldownTimer->Tick(0.1f);
    onDealtDamage.Invoke();
}

void DamageObject::DoOnCooldownEnd() {
    canDealDamage = true;
    cooldownTimer->Reset();
}

HORDA_REFLECT_COMPONENT(DamageObject, "DamageObject", engine::Component) {
    type.Field("obj", &DamageObject::obj);
    type.Field("damage", &DamageObject::damage);
    type.Field("timeCooldown", &DamageObject::timeCooldown);
    type.Field("onDealtDamage", &DamageObject::onDealtDamage);
    type.Method("DealDamage", static_cast<void (DamageObject::*)()>(&DamageObject::DealDamage));
    // The target form, for event lists and animation events that name who is hit.
    type.Method("DealDamage",
                static_cast<void (DamageObject::*)(DestructableObject*)>(&DamageObject::DealDamage));
    type.Method("SetDamage", &DamageObject::SetDamage);
}
