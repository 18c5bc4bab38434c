#pragma once
// ParticleSystemShape: where a particle system's particles are born.

#include "engine/effects/ParticleShapeType.h"

namespace engine {

/// Emission-shape settings of a ParticleSystem, reached with ParticleSystem::shape().
struct ParticleSystemShape {
    /// Which volume particles are born in.
    ParticleShapeType shapeType = ParticleShapeType::DONUT;
    /// Radius of the ball, the disc, or the ring (to the middle of its tube), in scene units.
    float radius = 1.0f;
    /// Radius of the ring's tube, for DONUT; 0 gives a thin ring.
    float donutRadius = 0.2f;
    /// Degrees of the circle or ring that emit, from local +X toward +Z; 360 is all round.
    float arc = 360.0f;
};

}  // namespace engine
