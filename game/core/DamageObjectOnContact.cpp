#include "game/core/DamageObjectOnContact.h"

#include <algorithm>

#include "engine/core/Find.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/Reflect.h"

void DamageObjectOnContact::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    const auto matches = other ? std::count(tags.begin(), tags.end(), other->tag()) : std::ptrdiff_t{0};
    onCollided.Invoke();
    // Removal waits for the end of the frame, so the hit below still lands.
    if (destroyAfterCollision) engine::Destroy(gameObject());
    // An object without health still starts the cooldown, as DealDamage does for no target.
    if (matches > 0) DealDamage(other->GetComponent<DestructableObject>());
}

HORDA_REFLECT_COMPONENT(DamageObjectOnContact, "DamageObjectOnContact", DamageObject) {
    type.Field("destroyAfterCollision", &DamageObjectOnContact::destroyAfterCollision);
    type.Field("tags", &DamageObjectOnContact::tags);
    type.Field("onCollided", &DamageObjectOnContact::onCollided);
}
