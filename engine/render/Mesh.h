#pragma once
// Mesh: triangles on the CPU, the one form every mesh takes before the renderer uploads it.
// Built from primitives, from mesh files (see MeshFile.h) or from code.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Axis-aligned box given by its centre and half extents.
struct MeshBounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

/// Indexed triangles. Normals and uvs, when present, have one entry per vertex; front faces
/// wind counter-clockwise seen from outside, so (b - a) x (c - a) points out.
class Mesh {
public:
    Mesh();
    /// Copies take a fresh id: they are new meshes as far as the renderer is concerned.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> triangles;

    /// Box around the vertices (zero at the origin when there are none).
    MeshBounds bounds() const;
    /// Recomputes smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Call after changing the arrays so the renderer uploads them again.
    void MarkChanged() { ++revision; }

    /// Stable while the mesh lives, never reused: the renderer keys its GPU copies by it.
    std::uint64_t id() const { return uniqueId; }
    std::uint64_t Revision() const { return revision; }

    /// Unit cube centred on the origin (24 vertices, flat faces).
    static Mesh Box(Vector3 size = Vector3(1.0f));
    /// UV sphere of `radius` with `segments` around and `rings` from pole to pole.
    static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// Capsule along Y, total height `height` (at least the diameter).
    static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
    /// Closed cylinder along Y.
    static Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    /// Plane in XZ facing +Y, `size` by `size`, split into `divisions` squares a side.
    static Mesh Plane(float size = 10.0f, int divisions = 10);
    /// 1 x 1 quad in XY facing -Z.
    static Mesh Quad();
    /// Wedge rising along +Z: a 1 x 1 footprint, height 1 at z = +0.5, 0 at z = -0.5.
    static Mesh Ramp();

    /// The built-in mesh of a name ("Cube" or "Box", "Sphere", "Capsule", "Cylinder", "Plane",
    /// "Quad", "Ramp"), shared; null for an unknown name.
    static std::shared_ptr<const Mesh> Primitive(std::string_view name);

private:
    std::uint64_t uniqueId;
    std::uint64_t revision = 1;
};

}  // namespace engine
