#pragma once
// Transform: position, rotation and scale of an object, local to its parent.
// Axes: +X right, +Y up, +Z forward. Euler angles are degrees, applied Z, then X, then Y.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Every GameObject has exactly one Transform; it is created and removed with its object.
class Transform final : public Component {
public:
    // Local pose, relative to the parent (world pose when there is none).
    const Vector3& localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& value);
    const Quaternion& localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& value);
    const Vector3& localScale() const { return localScl; }
    void SetLocalScale(const Vector3& value);
    /// Local rotation as Euler angles in degrees, each in [0, 360).
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    /// World rotation as Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    /// World scale, ignoring any skew a rotated parent's non-uniform scale adds.
    Vector3 lossyScale() const;
    /// Sets world position and rotation in one go.
    void SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation);

    /// Unit axes of the world rotation.
    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    /// Turns the object so its forward axis is `direction` (zero direction: no change).
    void SetForward(const Vector3& direction);

    /// Local point to world point (position, rotation and scale applied).
    Vector3 TransformPoint(const Vector3& point) const;
    /// World point to local point.
    Vector3 InverseTransformPoint(const Vector3& point) const;
    /// Local direction to world direction (rotation only).
    Vector3 TransformDirection(const Vector3& direction) const;
    /// World direction to local direction (rotation only).
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    /// Local vector to world vector (rotation and scale, no translation).
    Vector3 TransformVector(const Vector3& vector) const;

    /// Turns forward toward a world point, keeping `worldUp` as close to up as it can.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3(0, 1, 0));
    /// Rotates by Euler degrees, in local space (default) or world space.
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    /// Rotates by `degrees` about `axis` through `point` (world space).
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    /// Moves by `offset`, in local axes (default) or world axes.
    void Translate(const Vector3& offset, bool worldSpace = false);

    /// Matrix from local to world space.
    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

    /// Hierarchy. The parent is null for a root object.
    Transform* parent() const { return parentTf; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local pose.
    /// A parent that would make a cycle is refused (the call does nothing).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    /// A descendant by name or by "a/b/c" path of names, or null.
    Transform* Find(const std::string& path) const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;
    /// Position among its siblings.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    /// Set whenever the pose of this transform or an ancestor changed; readers clear it.
    bool hasChanged = true;

private:
    friend class GameObject;
    friend class Runtime;
    void MarkChanged();

    Vector3 localPos{0.0f};
    Quaternion localRot{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScl{1.0f};
    Transform* parentTf = nullptr;
    std::vector<Transform*> children;
};

}  // namespace engine
