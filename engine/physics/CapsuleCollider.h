#pragma once
// CapsuleCollider: a capsule along one local axis.

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule whose `height` counts both caps; a height under twice the radius gives a sphere.
/// Under scale, the height follows the axis scale and the radius the larger of the other two.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Kind::CAPSULE) {}

    /// Centre of the capsule in the object's local space.
    Vector3 center{0.0f};
    /// Radius in local units.
    float radius = 0.5f;
    /// Total length from cap tip to cap tip, in local units.
    float height = 2.0f;
    /// Local axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;
};

}  // namespace engine
