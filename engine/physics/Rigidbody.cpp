/*
 * Carries a body's state between the component and its Bullet counterpart. Enabling registers the
 * component with the physics scene and disabling takes it out; `record` tells which side holds the
 * state. With a record, velocities and poses are read from the Bullet body and forces go to it.
 * Without one, velocities live in the stored fields and poses in the transform. The reflection
 * block at the end registers the tunable fields by name.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"

namespace engine {

using detail::ToBt;
using detail::ToGlm;

namespace {

// Gives 0 for each frozen position axis and 1 for each free one, ready to multiply into a
// velocity. FREEZE_POSITION_Y alone gives (1, 0, 1); rotation flags have no effect here.
Vector3 LinearMask(int constraints) {
    return Vector3((constraints & RigidbodyConstraints::FREEZE_POSITION_X) ? 0.0f : 1.0f,
                   (constraints & RigidbodyConstraints::FREEZE_POSITION_Y) ? 0.0f : 1.0f,
                   (constraints & RigidbodyConstraints::FREEZE_POSITION_Z) ? 0.0f : 1.0f);
}

}  // namespace

// With no runtime alive there is no world to join, and the component goes on using its stored
// state.
void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->Scene().Register(*this);
}

// Goes through the record's own scene and not PhysicsWorld::Instance, so disabling a body cannot
// create a world. A body that never joined has nothing to undo.
void Rigidbody::OnDisable() {
    if (record) record->scene->Unregister(*this);
}

Vector3 Rigidbody::velocity() const {
    return record ? ToGlm(record->body->getLinearVelocity()) : storedVelocity;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    // The mask reads the field, so a freeze set this frame already holds.
    const Vector3 masked = value * LinearMask(constraints);
    if (record)
        record->body->setLinearVelocity(ToBt(masked));
    else
        storedVelocity = masked;
}

Vector3 Rigidbody::angularVelocity() const {
    return record ? ToGlm(record->body->getAngularVelocity()) : storedAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (record)
        record->body->setAngularVelocity(ToBt(value) * record->body->getAngularFactor());
    else
        storedAngularVelocity = value;
}

// Force and Acceleration build up until the next step, while Impulse and VelocityChange alter the
// velocity at once. The latter two go through SetVelocity, so frozen axes hold and they also work
// on the stored velocity outside a world.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps the impulse division finite for a zero or negative mass.
    const float m = std::max(mass, 1e-7f);
    switch (mode) {
        // Bullet divides by mass, so an acceleration is multiplied by it first: 3 on a mass of 2
        // is applied as a force of 6. Without a body there is no step to use the force, and it is
        // dropped.
        case ForceMode::Force:
        case ForceMode::Acceleration:
            // Bullet integrates accumulated forces in the step and then clears them.
            if (record) record->body->applyCentralForce(ToBt(mode == ForceMode::Force ? force : force * m));
            break;
        case ForceMode::Impulse:
            // An impulse of 10 on a mass of 2 adds 5 to the velocity.
            SetVelocity(velocity() + force / m);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic) return;
    // Outside a world there is no inertia to turn a torque into spin, so only a direct velocity
    // change can be kept.
    if (!record) {
        if (mode == ForceMode::VelocityChange) storedAngularVelocity += torque;
        return;
    }
    btRigidBody& body = *record->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // Torque that gives this angular acceleration with the body's current inertia.
            const btMatrix3x3& inverse = body.getInvInertiaTensorWorld();
            // Torque is inertia times angular acceleration, and Bullet stores the inverse inertia,
            // so it is inverted back. A zero determinant, as on a body with no inverse inertia,
            // cannot be inverted and the torque is skipped.
            if (inverse.determinant() != 0.0f) body.applyTorque(inverse.inverse() * t);
            break;
        }
        case ForceMode::Impulse:
            // Changes the spin at once; Bullet applies the inverse inertia and the angular factor
            // itself.
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
}

Vector3 Rigidbody::position() const {
    return record ? ToGlm(record->body->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return record ? ToGlm(record->body->getWorldTransform().getRotation()) : transform().rotation();
}

// In a world this only notes the target for the next step, so position() does not change yet and a
// later call replaces an earlier one. The position and rotation flags are separate, so either can
// be set alone.
void Rigidbody::MovePosition(const Vector3& target) {
    if (!record) {
        transform().SetPosition(target);
        return;
    }
    record->hasMovePosition = true;
    record->movePosition = target;
}

void Rigidbody::MoveRotation(const Quaternion& target) {
    if (!record) {
        transform().SetRotation(target);
        return;
    }
    record->hasMoveRotation = true;
    // Normalised here so that a target which has drifted from unit length still describes a pure
    // rotation.
    record->moveRotation = glm::normalize(target);
}

// Changes only the three rotation bits. With FREEZE_POSITION_Y set, constraints go from 4 to 116
// and back to 4. Clearing also releases axes that were frozen one by one.
void Rigidbody::SetFreezeRotation(bool value) {
    if (value)
        constraints |= RigidbodyConstraints::FREEZE_ROTATION;
    else
        constraints &= ~RigidbodyConstraints::FREEZE_ROTATION;
}

}  // namespace engine

HORDA_REFLECT_ENUM(engine::ForceMode, "ForceMode",
                   {{"Force", engine::ForceMode::Force},
                    {"Impulse", engine::ForceMode::Impulse},
                    {"VelocityChange", engine::ForceMode::VelocityChange},
                    {"Acceleration", engine::ForceMode::Acceleration}});

// `constraints` holds RigidbodyConstraints flags as one int (FREEZE_ROTATION is 112).
HORDA_REFLECT_COMPONENT(engine::Rigidbody, "Rigidbody", engine::Component) {
    // Only settings are registered; the record pointer and the stored velocities are runtime state
    // and stay out.
    type.Field("mass", &engine::Rigidbody::mass);
    type.Field("drag", &engine::Rigidbody::drag);
    type.Field("angularDrag", &engine::Rigidbody::angularDrag);
    type.Field("useGravity", &engine::Rigidbody::useGravity);
    type.Field("isKinematic", &engine::Rigidbody::isKinematic);
    type.Field("constraints", &engine::Rigidbody::constraints);
    type.Method("WakeUp", &engine::Rigidbody::WakeUp);
    type.Method("SetFreezeRotation", &engine::Rigidbody::SetFreezeRotation);
}
