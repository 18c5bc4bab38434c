#pragma once
// ConstantForce: a force the physics world applies to the Rigidbody on the same object in
// every physics step while this component is enabled.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Pushes the Rigidbody of its own object every fixed step (nothing without one).
class ConstantForce final : public Component {
public:
    /// World-space force, newtons.
    Vector3 force{0.0f};
    /// Force in the body's local axes, newtons.
    Vector3 relativeForce{0.0f};
    /// World-space torque.
    Vector3 torque{0.0f};
    /// Torque in the body's local axes.
    Vector3 relativeTorque{0.0f};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
