#pragma once
// CameraShakeParams: the settings of one bounce shake, as designers tune them per effect.

#include "engine/core/Math.h"

namespace engine {

/// A shake is a train of bounces: each one pushes the camera out along a direction and
/// brings it back to rest, the next one goes the other way, each weaker than the last.
struct CameraShakeParams {
    /// Peak displacement of the first bounce, in scene units.
    float positionStrength = 0.05f;
    /// Peak turn of the first bounce, in degrees.
    float rotationStrength = 1.0f;
    /// Weights of the displacement along the shaken object's local x, y and z.
    Vector3 positionAxes{1.0f, 1.0f, 0.0f};
    /// Weights of the turn about local x (pitch), y (yaw) and z (roll).
    Vector3 rotationAxes{0.0f, 0.0f, 1.0f};
    /// Bounces per second.
    float frequency = 25.0f;
    /// How many bounces the shake makes before it is over.
    int numBounces = 5;
    /// If above 0, the shake lasts this many seconds, its bounces spread evenly over it;
    /// otherwise it lasts numBounces / frequency.
    float duration = 0.0f;
    /// Share of its strength each bounce loses against the one before, 0 (none) to 1.
    float damping = 0.5f;
    /// 0: each bounce goes exactly opposite the last; 1: any direction at all.
    float randomness = 0.5f;
};

}  // namespace engine
