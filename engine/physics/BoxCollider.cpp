/*
 * Registers the box's centre and size with reflection, on top of Collider's fields.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/reflect/Reflect.h"

HORDA_REFLECT_COMPONENT(engine::BoxCollider, "BoxCollider", engine::Collider) {
    type.Field("center", &engine::BoxCollider::center);
    type.Field("size", &engine::BoxCollider::size);
}
