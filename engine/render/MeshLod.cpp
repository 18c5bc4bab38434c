#include "engine/render/MeshLod.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;

struct Table {
    MeshLod sphere, capsule, cylinder;
};

}  // namespace

MeshLod::MeshLod(Shape shape, std::shared_ptr<const Mesh> full) : kind(shape) {
    for (std::size_t i = 0; i + 1 < STEPS.size(); ++i) {
        const int s = STEPS[i];
        Mesh made;
        // Rings follow the segments so facets stay about square: the full sphere has 16 rings
        // for 24 segments (always even here, so there is an equator), the full capsule 8 per cap.
        switch (shape) {
            case Shape::SPHERE:
                made = Mesh::Sphere(0.5f, s, 2 * ((s + 1) / 3));
                break;
            case Shape::CAPSULE:
                made = Mesh::Capsule(0.5f, 2.0f, s, std::max(2, (s + 2) / 3));
                break;
            case Shape::CYLINDER:
                made = Mesh::Cylinder(0.5f, 2.0f, s);
                break;
        }
        made.name = full->name;
        levels[i] = std::make_shared<const Mesh>(std::move(made));
    }
    levels.back() = std::move(full);
}

const MeshLod* MeshLod::Of(const Mesh& mesh) {
    // The built-ins live for the whole program, so their ids never change.
    static const auto sphere = Mesh::Primitive("Sphere");
    static const auto capsule = Mesh::Primitive("Capsule");
    static const auto cylinder = Mesh::Primitive("Cylinder");
    static const Table table{MeshLod(Shape::SPHERE, sphere), MeshLod(Shape::CAPSULE, capsule),
                             MeshLod(Shape::CYLINDER, cylinder)};
    if (mesh.id() == sphere->id()) return &table.sphere;
    if (mesh.id() == capsule->id()) return &table.capsule;
    if (mesh.id() == cylinder->id()) return &table.cylinder;
    return nullptr;
}

int MeshLod::SegmentsFor(float radiusPixels) {
    if (!(radiusPixels > 0.0f)) return STEPS.front();
    // A chord across 2π/n of a circle of radius r strays r (1 - cos(π/n)) ≈ r π² / (2 n²) from it.
    const float needed = PI * std::sqrt(radiusPixels / (2.0f * TOLERANCE_PIXELS));
    for (int s : STEPS)
        if (static_cast<float>(s) >= needed) return s;
    return STEPS.back();
}

float MeshLod::CurveRadius(const Matrix4& model) const {
    // The built-ins have radius 0.5. A scaled and turned circle strays from its chords by at
    // most the largest scale times what the circle does.
    const float sx = glm::length(Vector3(model[0])), sy = glm::length(Vector3(model[1])),
                sz = glm::length(Vector3(model[2]));
    const float round = std::max(sx, sz);
    switch (kind) {
        case Shape::SPHERE:
            return 0.5f * std::max(round, sy);
        // Each cap's quarter circle is split into a third of the segments: its steps are 3/4
        // of the ring's, so their error weighs (3/4)² as much per unit of height scale.
        case Shape::CAPSULE:
            return 0.5f * std::max(round, sy * 0.5625f);
        case Shape::CYLINDER:
            return 0.5f * round;
    }
    return 0.5f * std::max(round, sy);
}

const std::shared_ptr<const Mesh>& MeshLod::ForPixels(float radiusPixels) const {
    return WithSegments(SegmentsFor(radiusPixels));
}

const std::shared_ptr<const Mesh>& MeshLod::WithSegments(int segments) const {
    for (std::size_t i = 0; i < STEPS.size(); ++i)
        if (STEPS[i] >= segments) return levels[i];
    return levels.back();
}

}  // namespace engine
