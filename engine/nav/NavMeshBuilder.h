#pragma once
// NavMeshBuilder: turns world-space triangles into navigation mesh data (one tile),
// and names the inputs with a hash so a built mesh can be cached on disk.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

/// Builds the bytes of a single-tile navigation mesh from level geometry. Stateless.
class NavMeshBuilder {
public:
    /// What the walking agent can do and how finely the level is sampled. Lengths in metres,
    /// angles in degrees.
    struct Settings {
        float agentRadius = 0.5f;     ///< Floors are kept this far from walls.
        float agentHeight = 2.0f;     ///< Clearance needed under ceilings.
        float agentMaxClimb = 0.4f;   ///< Tallest step the agent walks up.
        float agentMaxSlope = 45.0f;  ///< Steepest floor, in degrees from horizontal.
        float cellSize = 0.25f;       ///< Horizontal sampling step.
        float cellHeight = 0.1f;      ///< Vertical sampling step.
    };

    /// World-space triangles; `walkable` holds one flag per triangle (non-zero: may be floor).
    struct Geometry {
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        std::vector<std::uint8_t> walkable;
    };

    /// A 64-bit name for the inputs: equal geometry and settings give equal hashes.
    static std::uint64_t Hash(const Geometry& geometry, const Settings& settings);

    /// Navigation mesh data for the geometry; an error when the settings are out of range,
    /// there is no geometry, or no floor is left after the agent's limits are applied.
    static Result<std::vector<std::uint8_t>> Build(const Geometry& geometry, const Settings& settings);
};

}  // namespace engine
