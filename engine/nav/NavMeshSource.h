#pragma once
// NavMeshSource: a piece of static level geometry the navigation mesh is built from.
// Walkable sources contribute floors wherever their triangles face up gently enough;
// non-walkable ones only block (their tops never become floor).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// What a NavMeshSource feeds to the navigation mesh builder.
enum class NavMeshSourceShape {
    BOX,        ///< An axis-aligned box in local space (`center`, `size`).
    TRIANGLES,  ///< A triangle list in local space (`vertices`, `indices`).
};

/// Static geometry for the navigation mesh, gathered by NavMeshSurface from active objects.
/// Changing it after a build has no effect until the surface builds again.
class NavMeshSource : public Component {
public:
    /// Which of the shape fields below is used.
    NavMeshSourceShape shape = NavMeshSourceShape::BOX;
    /// Box centre in local space, in metres.
    Vector3 center{0.0f};
    /// Box edge lengths in local space, in metres.
    Vector3 size{1.0f};
    /// Triangle vertices in local space. A triangle a, b, c faces along cross(b - a, c - a).
    std::vector<Vector3> vertices;
    /// Three indices into `vertices` per triangle; triangles with an index out of range are skipped.
    std::vector<int> indices;
    /// True: up-facing triangles gentle enough for the surface's slope limit become floor.
    /// False: the geometry only blocks.
    bool walkable = true;

    /// Switches to a triangle list (local space) and stores it.
    void SetTriangles(std::vector<Vector3> localVertices, std::vector<int> triangleIndices);

    /// Appends this source's triangles in world space: vertices to `worldVertices`, three
    /// indices per triangle (offset to the appended vertices) to `triangles`. Mirroring
    /// transforms keep the facing of every triangle.
    void AppendWorldTriangles(std::vector<Vector3>& worldVertices, std::vector<int>& triangles) const;
};

}  // namespace engine
