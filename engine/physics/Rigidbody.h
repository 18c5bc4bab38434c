#pragma once
// Rigidbody: puts its object under physics. Its colliders, and those of descendants without a
// body of their own, form the body's shape. A dynamic body writes its pose into the transform
// after each physics step; moving the transform by code teleports it (keeping its velocity).
// A kinematic body follows its transform, or the targets given to MovePosition/MoveRotation.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

namespace detail {
class PhysicsScene;
struct BodyRecord;
}  // namespace detail

/// A simulated body. The centre of mass is the object's origin. Bodies never sleep.
/// Field changes take effect at the next physics step; velocities and forces act at once.
class Rigidbody final : public Component {
public:
    /// Mass in kilograms (values under 1e-7 count as 1e-7).
    float mass = 1.0f;
    /// Linear damping per second: each step keeps (1 - drag * step) of the velocity.
    float drag = 0.0f;
    /// Angular damping per second, as drag.
    float angularDrag = 0.05f;
    /// Whether world gravity pulls the body.
    bool useGravity = true;
    /// A kinematic body is moved by its transform or by MovePosition, not by forces.
    bool isKinematic = false;
    /// RigidbodyConstraints flags.
    int constraints = RigidbodyConstraints::NONE;

    /// Linear velocity, world units per second.
    Vector3 velocity() const;
    /// Sets the linear velocity (frozen position axes stay at zero).
    void SetVelocity(const Vector3& value);
    /// Angular velocity, radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    /// Adds a world-space force; see ForceMode for how `force` is read.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force given in the body's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds a world-space torque; the modes read as in AddForce, with inertia for mass.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    /// Position of the body in the simulation (the transform's until the body is simulated).
    Vector3 position() const;
    /// Rotation of the body in the simulation.
    Quaternion rotation() const;
    /// Moves the body to `target` during the next step: a kinematic body sweeps there (pushing
    /// what it meets), a dynamic one is placed there.
    void MovePosition(const Vector3& target);
    /// Turns the body to `target` during the next step, as MovePosition.
    void MoveRotation(const Quaternion& target);

    /// All three rotation axes frozen.
    bool freezeRotation() const {
        return (constraints & RigidbodyConstraints::FREEZE_ROTATION) == RigidbodyConstraints::FREEZE_ROTATION;
    }
    void SetFreezeRotation(bool value);

    /// Bodies never sleep, so waking is a no-op; kept for callers written against sleeping engines.
    void WakeUp() {}
    bool IsSleeping() const { return false; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsScene;
    detail::BodyRecord* record = nullptr;  // set while the body is in a world
    // Kept while the body is not in a world, and handed back when it joins again.
    Vector3 storedVelocity{0.0f};
    Vector3 storedAngularVelocity{0.0f};
};

}  // namespace engine
