#pragma once
// One point where two colliders touch, seen from one of them.

#include <glm/glm.hpp>

namespace engine {

class Collider;

/// A contact as reported to one side of a collision. The collider pointers are valid for
/// the call that receives them; keep a Ref<Collider> to hold on to one.
struct ContactPoint {
    /// World point between the two surfaces.
    glm::vec3 point{0.0f};
    /// Unit normal pointing from the other collider toward this one.
    glm::vec3 normal{0.0f};
    /// Distance between the surfaces at this point; negative while they interpenetrate.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
