#pragma once
// MeshLod: lighter versions of the round built-in meshes (Sphere, Capsule, Cylinder) for
// objects that cover few pixels. The full meshes have 24 segments round, which a zombie's
// eye three pixels wide cannot show; with a crowd on screen those unseen triangles were most
// of the frame on a software renderer. Each version keeps the exact size and shape class of
// the full mesh (same bounds), so only the facets change, and only below what a pixel shows.

#include <array>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshLod {
public:
    /// Segments round of the versions kept, lightest first; the last is the full mesh itself.
    /// Multiples of four, so every version reaches the full mesh's extremes and keeps its box.
    static constexpr std::array<int, 5> STEPS = {8, 12, 16, 20, 24};
    /// How far (in pixels) a facet may stray from the true outline.
    static constexpr float TOLERANCE_PIXELS = 0.35f;

    /// The versions of `mesh` when it is the shared built-in Sphere, Capsule or Cylinder;
    /// null for any other mesh (files, code-made meshes and flat shapes are drawn as they are).
    static const MeshLod* Of(const Mesh& mesh);
    /// The fewest segments, among STEPS, that keep a curve of `radiusPixels` within the
    /// tolerance.
    static int SegmentsFor(float radiusPixels);

    /// Radius, in world units, of the roundest curve the mesh shows drawn with `model`.
    float CurveRadius(const Matrix4& model) const;
    /// The version for a curve of `radiusPixels` on screen (or in the shadow map).
    const std::shared_ptr<const Mesh>& ForPixels(float radiusPixels) const;
    /// The version with `segments` round (one of STEPS).
    const std::shared_ptr<const Mesh>& WithSegments(int segments) const;

    enum class Shape { SPHERE, CAPSULE, CYLINDER };
    Shape shape() const { return kind; }

private:
    MeshLod(Shape shape, std::shared_ptr<const Mesh> full);
    Shape kind;
    std::array<std::shared_ptr<const Mesh>, STEPS.size()> levels;
};

}  // namespace engine
