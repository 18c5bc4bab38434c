#pragma once
// Glows: light added onto the picture by beams and particles, drawn as quads that face the
// camera. A glowing component says where its glows are; the renderer shapes them for each
// camera's view.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneList.h"
#include "engine/core/Transform.h"

namespace engine {

/// Collects the glows seen by one camera, as triangles for the glow shader.
class GlowBuilder {
public:
    GlowBuilder(const Vector3& eye, const Vector3& right, const Vector3& up, std::vector<float>& beams,
                std::vector<float>& particles)
        : eye(eye), right(right), up(up), beams(beams), particles(particles) {}

    /// A beam from `a` to `b` (world space), `width` across, with round caps half a width past
    /// each end so it does not end in a hard edge. Beams get a white-hot core.
    void Beam(const Vector3& a, const Vector3& b, float width, const Vector4& color);
    /// A particle of `size` at `centre` (world space) in its own colour, fading out over the last
    /// fifth of its `lifetime` so it does not pop out; none once `remaining` runs out.
    void Particle(const Vector3& centre, float size, const Vector4& color, float remaining, float lifetime);

private:
    Vector3 eye, right, up;
    std::vector<float>& beams;
    std::vector<float>& particles;
};

/// A component that glows. It joins the drawn glows with ShowGlows (from OnEnable) and leaves
/// them with HideGlows (from OnDisable).
class GlowSource {
public:
    /// Adds this source's glows.
    virtual void BuildGlows(GlowBuilder& out) const = 0;
    /// The component that glows; its object's layer decides which cameras see it.
    const Component& glowOwner() const { return *owner; }

protected:
    GlowSource() = default;
    GlowSource(const GlowSource&) = delete;
    GlowSource& operator=(const GlowSource&) = delete;
    ~GlowSource() = default;
    void ShowGlows(const Component& self);
    void HideGlows();

private:
    const Component* owner = nullptr;
    SceneListEntry<GlowSource> drawn;
};

}  // namespace engine
