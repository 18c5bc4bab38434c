#pragma once
// BoxCollider: an oriented box in its object's local space.

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` centred at `center`, both in local units (the object's scale applies).
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::BOX) {}

    /// Centre of the box in the object's local space.
    Vector3 center{0.0f};
    /// Full size of the box along the local axes.
    Vector3 size{1.0f};
};

}  // namespace engine
