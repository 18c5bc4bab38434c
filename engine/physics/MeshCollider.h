#pragma once
// MeshCollider: a triangle mesh, meant for static level geometry.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A triangle mesh in the object's local space (scale applies). Front faces wind so that
/// (b - a) x (c - a) points out of the surface; casts ignore back faces unless
/// Physics::queriesHitBackfaces is set, so a ray that starts behind a wall passes through it.
/// Concave meshes do not move with a dynamic body (they stay where the body's transform puts
/// them each step and push dynamic bodies like a kinematic surface); give moving bodies
/// primitive colliders or set `convex`.
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(Kind::MESH) {}

    /// Use the convex hull of the vertices instead of the triangles.
    bool convex = false;
    /// Built-in mesh used while no mesh was set from code: "Cube" (unit cube), "Plane"
    /// (10 x 10 in XZ, facing +Y), "Quad" (1 x 1 in XY, facing -Z). Empty: none.
    std::string primitive;

    /// Replaces the mesh: three indices per triangle into `vertices`. Indices out of range
    /// drop their triangle.
    void SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vector3>& vertices() const { return meshVertices; }
    const std::vector<std::uint32_t>& indices() const { return meshIndices; }
    /// Counts SetMesh calls, so the physics world knows when to rebuild.
    std::uint64_t meshRevision() const { return revision; }

    /// Fills the vertices and indices of a built-in mesh; false for an unknown name.
    static bool PrimitiveMesh(const std::string& name, std::vector<Vector3>& vertices,
                              std::vector<std::uint32_t>& indices);

private:
    std::vector<Vector3> meshVertices;
    std::vector<std::uint32_t> meshIndices;
    std::uint64_t revision = 0;
};

}  // namespace engine
