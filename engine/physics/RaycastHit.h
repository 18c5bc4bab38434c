#pragma once
// The result of a ray, line or sphere cast.

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// One hit of a cast. The pointers are valid until the object they name is removed (at the
/// end of a frame at the earliest); keep a Ref to hold on to one across frames.
struct RaycastHit {
    /// World point where the cast first touches the surface.
    glm::vec3 point{0.0f};
    /// Unit surface normal at that point, facing the cast.
    glm::vec3 normal{0.0f};
    /// Distance travelled along the cast direction before the hit (for a sphere, by its centre).
    float distance = 0.0f;
    /// The collider hit.
    Collider* collider = nullptr;
    /// The body of that collider, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The body's transform when there is a body, otherwise the collider's.
    Transform* transform = nullptr;
};

}  // namespace engine
