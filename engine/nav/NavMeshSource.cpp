/*
 * Turns one source, a box or a triangle list, into world-space triangles appended to lists that
 * several sources can share. Facing decides what may become floor, so both branches work out the
 * winding in local space and leave the effect of a mirroring transform to one helper, addTriangle.
 * The reflection blocks at the end register the shape names and the component's fields.
 */
#include "engine/nav/NavMeshSource.h"

#include <array>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

// Corner i of a unit box has x, y, z taken from bits 0, 1, 2 of i.
constexpr std::array<std::array<int, 4>, 6> BOX_FACES = {{
    {0, 2, 6, 4},  // -X
    {1, 3, 7, 5},  // +X
    {0, 1, 5, 4},  // -Y
    {2, 3, 7, 6},  // +Y
    {0, 1, 3, 2},  // -Z
    {4, 5, 7, 6},  // +Z
}};

}  // namespace

// Indices are stored unchecked; AppendWorldTriangles drops the bad ones when it runs. The box
// fields keep their values but are no longer read.
void NavMeshSource::SetTriangles(std::vector<Vector3> localVertices, std::vector<int> triangleIndices) {
    shape = NavMeshSourceShape::TRIANGLES;
    vertices = std::move(localVertices);
    indices = std::move(triangleIndices);
}

void NavMeshSource::AppendWorldTriangles(std::vector<Vector3>& worldVertices,
                                         std::vector<int>& triangles) const {
    const Matrix4 toWorld = transform().localToWorldMatrix();
    // A mirroring transform turns every triangle over; swapping two corners turns it back.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    // Taken before any vertex is appended. With 8 vertices already in the list, local corner 3
    // becomes index 11.
    const int base = static_cast<int>(worldVertices.size());
    auto addTriangle = [&](int a, int b, int c) {
        if (mirrored) std::swap(b, c);
        triangles.push_back(base + a);
        triangles.push_back(base + b);
        triangles.push_back(base + c);
    };

    if (shape == NavMeshSourceShape::BOX) {
        std::array<Vector3, 8> corners;
        for (int i = 0; i < 8; ++i) {
            // For i = 5, bits 0 and 2 are set, giving (0.5, -0.5, 0.5). The corners stay in local
            // space for the facing test below.
            const Vector3 unit((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            corners[i] = center + unit * size;
            worldVertices.push_back(Vector3(toWorld * Vector4(corners[i], 1.0f)));
        }
        for (const auto& face : BOX_FACES) {
            // Orient both halves of the face outward, whatever order the corners are listed in.
            const Vector3 faceCenter = (corners[face[0]] + corners[face[2]]) * 0.5f;
            const Vector3 outward = faceCenter - center;
            for (const auto& tri : {std::array<int, 3>{face[0], face[1], face[2]},
                                    std::array<int, 3>{face[0], face[2], face[3]}}) {
                const Vector3 normal =
                    glm::cross(corners[tri[1]] - corners[tri[0]], corners[tri[2]] - corners[tri[0]]);
                // The -X face starts with corners 0, 2, 6, whose normal points to +X while outward
                // points to -X, so it is emitted as 0, 6, 2. Testing the real corners also handles
                // negative sizes.
                if (glm::dot(normal, outward) >= 0.0f)
                    addTriangle(tri[0], tri[1], tri[2]);
                else
                    addTriangle(tri[0], tri[2], tri[1]);
            }
        }
        return;
    }

    for (const Vector3& v : vertices) worldVertices.push_back(Vector3(toWorld * Vector4(v, 1.0f)));
    const int count = static_cast<int>(vertices.size());
    // An incomplete triangle at the end is ignored: 7 indices give two triangles. Adding to i, not
    // subtracting from the unsigned size, keeps an empty list from wrapping around.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        addTriangle(a, b, c);
    }
}

}  // namespace engine

HORDA_REFLECT_ENUM(engine::NavMeshSourceShape, "NavMeshSourceShape",
                   {{"BOX", engine::NavMeshSourceShape::BOX},
                    {"TRIANGLES", engine::NavMeshSourceShape::TRIANGLES}});

// The compiler checks the member pointers but not the strings, so renaming a member leaves its
// registered name unchanged.
HORDA_REFLECT_COMPONENT(engine::NavMeshSource, "NavMeshSource", engine::Component) {
    type.Field("shape", &engine::NavMeshSource::shape);
    type.Field("center", &engine::NavMeshSource::center);
    type.Field("size", &engine::NavMeshSource::size);
    type.Field("vertices", &engine::NavMeshSource::vertices);
    type.Field("indices", &engine::NavMeshSource::indices);
    type.Field("walkable", &engine::NavMeshSource::walkable);
}
