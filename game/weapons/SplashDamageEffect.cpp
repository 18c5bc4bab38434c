#include "game/weapons/SplashDamageEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/core/DestructableObject.h"

void SplashDamageEffect::Explode() {
    const auto colliders = engine::Physics::OverlapSphere(transform().position(), explosionRadius, mask);
    for (engine::Collider* collider : colliders) {
        engine::GameObject& hit = collider->gameObject();
        // Whatever lies after the player in the list is spared too: the player's own blast
        // is a jump, not an attack.
        if (hit.CompareTag("Player")) {
            onHitPlayer.Invoke();
            return;
        }
        if (auto* health = hit.GetComponent<DestructableObject>()) health->TakeDamage(damage);
    }
}

HORDA_REFLECT_COMPONENT(SplashDamageEffect, "SplashDamageEffect", engine::Component) {
    type.Field("explosionRadius", &SplashDamageEffect::explosionRadius)
        .Field("damage", &SplashDamageEffect::damage)
        .Field("mask", &SplashDamageEffect::mask);
    type.Method("Explode", &SplashDamageEffect::Explode);
}
