#include "engine/physics/MeshCollider.h"

#include <utility>

#include "engine/reflect/Reflect.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
    meshVertices = std::move(vertices);
    meshIndices = std::move(indices);
    ++revision;
}

bool MeshCollider::PrimitiveMesh(const std::string& name, std::vector<Vector3>& vertices,
                                 std::vector<std::uint32_t>& indices) {
    vertices.clear();
    indices.clear();
    // Quads are listed so that (d - a) x (b - a) points out of the surface; the triangles
    // (a, d, b) and (b, d, c) then have their front faces outside.
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 3, base + 1, base + 1, base + 3, base + 2});
    };
    if (name == "Cube") {
        const float h = 0.5f;
        quad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h});      // +Y
        quad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h});  // -Y
        quad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h});      // +X
        quad({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h});  // -X
        quad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h});      // +Z
        quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h});  // -Z
        return true;
    }
    if (name == "Plane") {
        quad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
        return true;
    }
    if (name == "Quad") {
        quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
        return true;
    }
    return false;
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::MeshCollider, "MeshCollider", engine::Collider) {
    type.Field("convex", &engine::MeshCollider::convex);
    type.Field("primitive", &engine::MeshCollider::primitive);
}
