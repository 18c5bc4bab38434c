/*
 * Enlists the component with the physics scene while it is enabled. The force and torque vectors
 * are only stored here; nothing in this code applies them.
 */
#include "engine/physics/ConstantForce.h"

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void ConstantForce::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->Scene().Register(*this);
}

void ConstantForce::OnDisable() {
    // No record of the registration is kept, so the world is looked up again, and a null one is
    // skipped.
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Scene().Unregister(*this);
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::ConstantForce, "ConstantForce", engine::Component) {
    type.Field("force", &engine::ConstantForce::force);
    type.Field("relativeForce", &engine::ConstantForce::relativeForce);
    type.Field("torque", &engine::ConstantForce::torque);
    type.Field("relativeTorque", &engine::ConstantForce::relativeTorque);
}
