#pragma once
// Collider: the shape an object presents to physics. A collider on an object that has a
// Rigidbody, or below one in the hierarchy, moves with that body (the body's colliders make
// one compound shape); any other collider is static level geometry.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Rigidbody;
namespace detail {
class PhysicsScene;
struct ColliderRecord;
}  // namespace detail

/// Base of every collider component. Owned by its object; the physics world only keeps a
/// record while the collider is enabled on an active object. Field changes (size, trigger
/// flag, layer, scale) take effect at the next physics step or Physics::SyncTransforms.
class Collider : public Component {
public:
    /// Shape family, one per concrete collider type.
    enum class Kind { BOX, SPHERE, CAPSULE, MESH };

    ~Collider() override;

    /// A trigger reports overlaps through OnTriggerEnter/Stay/Exit and never pushes anything.
    bool isTrigger = false;

    /// The shape family of this collider.
    Kind kind() const { return shapeKind; }
    /// The nearest enabled Rigidbody on this object or an ancestor, or null (static collider).
    Rigidbody* attachedRigidbody() const;
    /// World-space bounding box of the shape as the physics world sees it.
    Bounds bounds() const;
    /// Rank among all colliders ever made in this process: overlap queries list colliders by it.
    std::uint64_t creationOrder() const { return creation; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(Kind kind);

private:
    friend class detail::PhysicsScene;
    Kind shapeKind;
    std::uint64_t creation = 0;
    detail::ColliderRecord* record = nullptr;  // set while registered with a world
};

}  // namespace engine
