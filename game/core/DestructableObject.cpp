/*
 * Keeps hp at or below startHp when healing, and turns damage into events. A hit raises
 * onTookDamage first and, if hp is then used up, the two destroyed events, the code one before the
 * list.
 */
#include "game/core/DestructableObject.h"

#include "engine/reflect/Reflect.h"

void DestructableObject::Heal(float healAmount) {
    hp += healAmount;
    if (hp > startHp) hp = startHp;
}

void DestructableObject::TakeDamage(float damage) {
    // Listeners of onTookDamage see hp before it is clamped: 30 hp less 50 damage shows them -20,
    // and 0 comes only afterwards.
    hp -= damage;
    onTookDamage.Invoke();
    if (hp > 0.0f) return;
    // No destroyed state: a second hit in the frame of the first is paid and counted again.
    hp = 0.0f;
    onGotDestroyed.Invoke();
    onGotDestroyed_U.Invoke();
}

HORDA_REFLECT_COMPONENT(DestructableObject, "DestructableObject", engine::Component) {
    type.Field("hp", &DestructableObject::hp);
    type.Field("onGotDestroyed_U", &DestructableObject::onGotDestroyed_U);
    type.Field("onTookDamage", &DestructableObject::onTookDamage);
    type.Method("TakeDamage", &DestructableObject::TakeDamage);
    type.Method("Heal", &DestructableObject::Heal);
    type.Method("IncreaseMaxHp", &DestructableObject::IncreaseMaxHp);
    type.Method("Initialize", &DestructableObject::Initialize);
}
