#pragma once
// SphereCollider: a sphere in its object's local space.

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; under non-uniform scale its radius grows with the largest scale axis.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Kind::SPHERE) {}

    /// Centre of the sphere in the object's local space.
    Vector3 center{0.0f};
    /// Radius in local units.
    float radius = 0.5f;
};

}  // namespace engine
