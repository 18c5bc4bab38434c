#pragma once
// ParticleShapeType: the volume new particles are born in.

namespace engine {

/// Emission volumes. Flat shapes lie in the emitter's local XZ plane (a ring on the ground
/// when the emitter stands upright).
enum class ParticleShapeType {
    /// Inside a ball of `radius`, flying outward.
    SPHERE,
    /// On a disc of `radius`, flying outward in the plane.
    CIRCLE,
    /// In a ring of `radius` whose tube is `donutRadius` thick, flying outward from the ring.
    DONUT,
};

}  // namespace engine
