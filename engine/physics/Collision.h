#pragma once
// What OnCollisionEnter receives: the other side of a new contact.

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// A collision seen from one side. Every pointer names the *other* side and is valid for the
/// duration of the callback only.
struct Collision {
    /// The collider that was hit.
    Collider* collider = nullptr;
    /// The body that collider belongs to, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The object carrying that collider.
    GameObject* gameObject = nullptr;
    /// The transform of the other body, or of the other collider when it has no body.
    Transform* transform = nullptr;
    /// Contact points of this pair, normals pointing toward the receiving side.
    std::vector<ContactPoint> contacts;
    /// Velocity of the other side minus the receiver's, taken before the step that made contact.
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace engine
