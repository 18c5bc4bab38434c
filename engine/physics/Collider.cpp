/*
 * Ties a collider's lifecycle to the physics scene: enabling registers it, disabling unregisters
 * it and destruction makes the scene forget it. The record pointer tells the other methods whether
 * a scene currently holds this collider.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
std::uint64_t nextCreation = 1;
}

Collider::Collider(Kind kind) : shapeKind(kind), creation(nextCreation++) {}

Collider::~Collider() {
    // Normally gone already (OnDisable); never call back into a half-destroyed component.
    if (record) record->scene->Unregister(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at this object, so its own enabled body wins over a parent's; disabled bodies are
    // passed over and the climb goes on.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    // Without a record the result is a zero-size box at the transform's position.
    if (record) return record->scene->BoundsOf(*this);
    Bounds b;
    b.center = transform().position();
    return b;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->Scene().Register(*this);
}

void Collider::OnDisable() {
    if (record) record->scene->Unregister(*this, true);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Scene().Forget(*this);
}

}  // namespace engine

// Abstract in data: scenes name a concrete collider, which inherits these fields.
HORDA_REFLECT_COMPONENT(engine::Collider, "Collider", engine::Component) {
    type.Field("isTrigger", &engine::Collider::isTrigger);
}
