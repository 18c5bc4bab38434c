/*
 * Registers the capsule's centre, radius, height and axis index with reflection, naming Collider
 * as the base type to inherit from.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/reflect/Reflect.h"

HORDA_REFLECT_COMPONENT(engine::CapsuleCollider, "CapsuleCollider", engine::Collider) {
    type.Field("center", &engine::CapsuleCollider::center);
    type.Field("radius", &engine::CapsuleCollider::radius);
    type.Field("height", &engine::CapsuleCollider::height);
    type.Field("direction", &engine::CapsuleCollider::direction);
}
