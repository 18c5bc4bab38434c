#pragma once
// View-volume tests shared by the passes.

#include <array>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Frustum planes (normal inward, w the distance) of a view-projection matrix.
inline std::array<Vector4, 6> FrustumPlanes(const Matrix4& m) {
    const Matrix4 t = glm::transpose(m);
    std::array<Vector4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                     t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vector4& p : planes) p /= glm::length(Vector3(p));
    return planes;
}

inline bool BoxInFrustum(const std::array<Vector4, 6>& planes, const MeshBounds& box) {
    for (const Vector4& p : planes) {
        const Vector3 n(p);
        const float r = glm::dot(box.extents, glm::abs(n));
        if (glm::dot(n, box.center) + p.w < -r) return false;
    }
    return true;
}

inline bool LayerIn(int mask, const GameObject& object) {
    return (mask & (1 << object.layer())) != 0;
}

}  // namespace engine
