#pragma once
// Ray: an origin and a unit direction, as cameras hand them to physics queries.

#include "engine/core/Math.h"

namespace engine {

/// A half-line in world space. The direction is unit length.
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    /// The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
