/*
 * Converts between Euler angles, quaternions and matrices, and keeps a tree of local poses from
 * which world poses are worked out on demand. No world value is cached: reading one walks up the
 * parents to the root, so its cost grows with depth. World setters convert their input into the
 * parent's space and end in the local setters, which flag the whole subtree as changed.
 * Re-parenting writes the local fields directly instead and flags once at the end.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

namespace Math {

// A product of quaternions acts on a vector from the right, so Z turns first, then X, then Y.
// Euler(90, 0, 0) sends forward (0, 0, 1) to (0, -1, 0): positive X looks down.
Quaternion Euler(const Vector3& degrees) {
    const Vector3 r = degrees * DEG2RAD;
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270.
    if (d < 0.0f) d += 360.0f;
    // fmod can hand back 360 for tiny negatives; and -0 reads badly in logs.
    if (d >= 360.0f || d == 0.0f) d = 0.0f;
    return d;
}
}  // namespace

// Reads the angles back from the matrix, whose third column is (sin y cos x, -sin x, cos y cos x).
// X comes from asin and so lies within 90 degrees of level; a triple may therefore return as an
// equivalent one: (100, 0, 0) comes back as about (80, 180, 180).
Vector3 ToEuler(const Quaternion& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[col][row]; the matrix is Ry * Rx * Rz.
    const float m12 = m[2][1];
    // Rounding can push the entry just past 1, where asin would give NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Both arguments of each atan2 below carry a factor cos x, which fades to nothing near
    // vertical. The limit switches branches about 0.26 degrees short of it.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; give it all to Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG)};
}

// Builds an orthonormal basis with forward as Z. `up` is only a hint: the final Y axis is
// recomputed from the other two, so it need be neither unit length nor perpendicular to `forward`.
// A near-zero `forward` gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Up is parallel to forward: any right axis will do; pick a stable one.
        r = glm::cross(std::fabs(f.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    if (glm::dot(axis, axis) < 1e-12f) return Quaternion(1, 0, 0, 0);
    return glm::angleAxis(degrees * DEG2RAD, glm::normalize(axis));
}

// q and -q are the same rotation, hence the fabs. The dot product is the cosine of half the angle,
// hence the doubling. Expects unit quaternions; differences below about 0.16 degrees read as 0.
float Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * RAD2DEG;
}

float Angle(const Vector3& a, const Vector3& b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f)) * RAD2DEG;
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

// Never overshoots for a non-negative step: from 0 towards 10 by 3 gives 3, 6, 9, then exactly 10.
// The second test avoids dividing by a zero distance when the step is negative.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistance || distance < 1e-9f) return target;
    return current + delta / distance * maxDistance;
}

}  // namespace Math

// Descends even into children already flagged, because readers clear flags one transform at a time
// and a set flag here says nothing about those below.
void Transform::MarkChanged() {
    hasChanged = true;
    for (Transform* c : children) c->MarkChanged();
}

void Transform::SetLocalPosition(const Vector3& value) {
    localPos = value;
    MarkChanged();
}
// Normalizing on each write stops rounding drift from building up over repeated Rotate calls.
void Transform::SetLocalRotation(const Quaternion& value) {
    localRot = glm::normalize(value);
    MarkChanged();
}
void Transform::SetLocalScale(const Vector3& value) {
    localScl = value;
    MarkChanged();
}
Vector3 Transform::localEulerAngles() const {
    return Math::ToEuler(localRot);
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Math::Euler(degrees));
}

Vector3 Transform::position() const {
    return parentTf ? parentTf->TransformPoint(localPos) : localPos;
}
void Transform::SetPosition(const Vector3& value) {
    SetLocalPosition(parentTf ? parentTf->InverseTransformPoint(value) : value);
}
Quaternion Transform::rotation() const {
    return parentTf ? parentTf->rotation() * localRot : localRot;
}
// World rotation is parent * local, so the parent's inverse goes on the left.
void Transform::SetRotation(const Quaternion& value) {
    SetLocalRotation(parentTf ? glm::inverse(parentTf->rotation()) * value : value);
}
Vector3 Transform::eulerAngles() const {
    return Math::ToEuler(rotation());
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Math::Euler(degrees));
}
Vector3 Transform::lossyScale() const {
    return parentTf ? parentTf->lossyScale() * localScl : localScl;
}
void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

Vector3 Transform::forward() const {
    return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}
// Roll is not kept: the new rotation is built from the direction and world up alone.
void Transform::SetForward(const Vector3& direction) {
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(Math::LookRotation(direction, Vector3(0, 1, 0)));
}

// Scale applies first, then rotation, then translation; the parent's matrix goes on the left.
Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 local = glm::translate(Matrix4(1.0f), localPos) * glm::mat4_cast(localRot) *
                    glm::scale(Matrix4(1.0f), localScl);
    return parentTf ? parentTf->localToWorldMatrix() * local : local;
}
// An inverse exists only if no scale on the way to the root is zero; SetPosition under a parent
// relies on this too.
Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return Vector3(localToWorldMatrix() * Vector4(point, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Vector3(worldToLocalMatrix() * Vector4(point, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return rotation() * direction;
}
Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(rotation()) * direction;
}
// The w of 0 drops the translation. Under a scale of 2, (1, 0, 0) comes out with length 2, where
// TransformDirection keeps length 1.
Vector3 Transform::TransformVector(const Vector3& vector) const {
    return Vector3(localToWorldMatrix() * Vector4(vector, 0.0f));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 direction = worldPoint - position();
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(Math::LookRotation(direction, worldUp));
}
void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

// Multiplying on the left turns about the world axes, on the right about the object's own.
void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion q = Math::Euler(eulerDegrees);
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRot * q);
}

// Swings the position around the point, then turns the object by the same amount. With the point
// at the origin, (1, 0, 0) turned 90 degrees about Y lands on (0, 0, -1).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = Math::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

// Local offsets are rotated but not scaled, so (0, 0, 1) moves one world unit even under a scaled
// parent.
void Transform::Translate(const Vector3& offset, bool worldSpace) {
    SetPosition(position() + (worldSpace ? offset : TransformDirection(offset)));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTf) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;

    GameObject& self = gameObject();
    // The active state and world pose depend on the parent, so they must be read before the links
    // change.
    const bool wasActive = self.activeInHierarchy();
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    if (parentTf) std::erase(parentTf->children, this);
    parentTf = newParent;
    if (parentTf) parentTf->children.push_back(this);

    if (worldPositionStays) {
        if (parentTf) {
            const Vector3 ps = parentTf->lossyScale();
            // World scale 6 under a parent scale of 2 becomes local 3. On an axis where the
            // parent's scale is about zero, the world value is stored as it is.
            auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
            localScl = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                        safeDiv(worldScale.z, ps.z)};
        } else {
            localScl = worldScale;
        }
        localRot = glm::normalize(parentTf ? glm::inverse(parentTf->rotation()) * worldRot : worldRot);
        localPos = parentTf ? parentTf->InverseTransformPoint(worldPos) : worldPos;
    }
    // Needed in both modes: keeping the local pose under a new parent moves the object in the
    // world.
    MarkChanged();

    // Compared only after relinking, so a move between parents that leaves the state alone
    // propagates nothing.
    const bool nowActive = self.activeInHierarchy();
    if (wasActive != nowActive) self.PropagateActive(nowActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<std::size_t>(index)];
}

// Each part of the path is matched against direct children only, so a bare name does not reach
// grandchildren. The first match in sibling order is taken with no backtracking: if two children
// are called "a" and only the second holds "b", "a/b" gives null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    std::size_t begin = 0;
    while (at && begin <= path.size()) {
        // Without a further slash, find returns npos, which min turns into the end of the path.
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view part(path.data() + begin, end - begin);
        const Transform* next = nullptr;
        for (const Transform* c : at->children)
            if (c->gameObject().GetName() == part) {
                next = c;
                break;
            }
        at = next;
        if (end == path.size()) break;
        begin = end + 1;
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTf) t = t->parentTf;
    return t;
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parentTf)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parentTf) return 0;
    auto it = std::find(parentTf->children.begin(), parentTf->children.end(), this);
    return static_cast<int>(it - parentTf->children.begin());
}

// The index is the final place, since the transform is taken out before clamping: in A, B, C,
// moving A to 2 gives B, C, A. Out-of-range values go to the nearest end, and roots are left
// alone.
void Transform::SetSiblingIndex(int index) {
    if (!parentTf) return;
    auto& list = parentTf->children;
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

}  // namespace engine
