#pragma once
// Particle: one live particle of a ParticleSystem.

#include "engine/core/Math.h"

namespace engine {

/// State of one particle, in the emitter's local space.
struct Particle {
    /// Local position, in scene units.
    Vector3 position{0.0f};
    /// Scene units per second.
    Vector3 velocity{0.0f};
    /// RGBA, 0 to 1.
    Vector4 color{1.0f};
    /// Diameter, in scene units.
    float size = 1.0f;
    /// Seconds left to live.
    float remainingLifetime = 0.0f;
    /// Seconds it was born with.
    float startLifetime = 0.0f;
};

}  // namespace engine
