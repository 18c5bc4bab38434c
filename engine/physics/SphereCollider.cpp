/*
 * Registers the sphere's centre and radius for reflection, with Collider as base type.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/reflect/Reflect.h"

HORDA_REFLECT_COMPONENT(engine::SphereCollider, "SphereCollider", engine::Collider) {
    type.Field("center", &engine::SphereCollider::center);
    type.Field("radius", &engine::SphereCollider::radius);
}
