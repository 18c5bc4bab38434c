#pragma once
// How Rigidbody::AddForce and AddTorque read their vector.

namespace engine {

/// Force and Acceleration act over the next physics step; Impulse and VelocityChange act at once.
enum class ForceMode {
    /// Newtons: continuous, scaled by the step length and divided by the mass.
    Force,
    /// Momentum change: the velocity gains vector / mass, now.
    Impulse,
    /// The velocity gains exactly the vector, now, whatever the mass.
    VelocityChange,
    /// Units per second squared: continuous, scaled by the step length, mass ignored.
    Acceleration,
};

}  // namespace engine
