/*
 * Lands melee hits from Attack calls, limited by a timer that is idle while full. A strike looks
 * for colliders in its sphere first and takes one tick off the timer; Update then runs it down,
 * and DoOnCooldownEnd refills it, which opens the next strike. Awake sets the duration, and the
 * end handler is subscribed only while the component is enabled.
 */
#include "game/core/AnimationAttack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "game/core/DestructableObject.h"

void AnimationAttack::Awake() {
    coolDownTimer.SetDuration(coolDown);
}

void AnimationAttack::OnEnable() {
    coolDownTimer.OnTimerEnd.Add(this, &AnimationAttack::DoOnCooldownEnd);
}

void AnimationAttack::OnDisable() {
    coolDownTimer.OnTimerEnd.Remove(this, &AnimationAttack::DoOnCooldownEnd);
}

void AnimationAttack::Update() {
    // Only a started cooldown may tick here: ticking a full timer would start one that no strike
    // had asked for.
    if (coolDownTimer.tempoRestante < coolDownTimer.tempoInicial())
        coolDownTimer.Tick(engine::Time::deltaTime());
}

void AnimationAttack::Attack(int index) {
    // An event naming a variant the template does not have is a data slip: no strike.
    if (index < 0 || static_cast<std::size_t>(index) >= radiuses.size()) return;
    const engine::Transform& centre = attackPos ? *attackPos : transform();
    const std::vector<engine::Collider*> hits = engine::Physics::OverlapSphere(
        centre.position(), radiuses[static_cast<std::size_t>(index)], attackMask);
    // A swing that touches nothing leaves before the timer is touched, so a miss costs no cooldown
    // and the next event can still hit.
    if (hits.empty() || damages.empty()) return;
    if (coolDownTimer.tempoRestante < coolDownTimer.tempoInicial()) return;
    // Only the first collider counts; one without health still uses up the cooldown.
    auto* health = hits.front()->GetComponent<DestructableObject>();
    // This tick is what starts the cooldown: with 0.7 s and a 0.02 s frame it leaves 0.68, below
    // full, so Update carries on and later strikes return above.
    coolDownTimer.Tick(engine::Time::deltaTime());
    if (health && static_cast<std::size_t>(index) < damages.size())
        health->TakeDamage(damages[static_cast<std::size_t>(index)]);
}

void AnimationAttack::DoOnCooldownEnd() {
    coolDownTimer.Reset();
}

HORDA_REFLECT_COMPONENT(AnimationAttack, "AnimationAttack", engine::Component) {
    type.Field("damages", &AnimationAttack::damages);
    type.Field("radiuses", &AnimationAttack::radiuses);
    type.Field("attackPos", &AnimationAttack::attackPos);
    type.Field("attackMask", &AnimationAttack::attackMask);
    type.Field("debugIndex", &AnimationAttack::debugIndex);
    type.Field("coolDown", &AnimationAttack::coolDown);
    type.Method("Attack", &AnimationAttack::Attack);
}
