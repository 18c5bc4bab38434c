// Volumetric lines and particles: camera-facing glows, added onto what is behind them.

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Glow.h"
#include "engine/render/RenderSystemImpl.h"

namespace engine {

namespace {

// Three for position, two for the shape coordinates and four for colour. Push must write exactly
// this many, since the draws divide float counts by it to get vertices.
constexpr int FLOATS_PER_VERTEX = 9;

void Push(std::vector<float>& out, const Vector3& p, float sx, float sy, const Vector4& c) {
    out.insert(out.end(), {p.x, p.y, p.z, sx, sy, c.x, c.y, c.z, c.w});
}

/// Two triangles; corners a, b at shape x `xa`, `xb`, each with its two sides.
void Strip(std::vector<float>& out, const Vector3& a, const Vector3& b, const Vector3& sideA,
           const Vector3& sideB, float xa, float xb, const Vector4& c) {
    Push(out, a - sideA, xa, -1, c);
    Push(out, b - sideB, xb, -1, c);
    Push(out, b + sideB, xb, 1, c);
    Push(out, a - sideA, xa, -1, c);
    Push(out, b + sideB, xb, 1, c);
    Push(out, a + sideA, xa, 1, c);
}

// The direction across the beam that faces the eye, at right angles to both the beam and the line
// of sight. Looking straight along the beam, the cross product vanishes and cannot be normalised,
// so the fallback is used.
Vector3 SideOf(const Vector3& point, const Vector3& along, const Vector3& eye, const Vector3& fallback) {
    Vector3 side = glm::cross(along, eye - point);
    const float len = glm::length(side);
    return len > 1e-6f ? side / len : fallback;
}

}  // namespace

// Three strips: a cap, the body and a cap. Shape x stays 0 along the body and runs to -1 and 1
// over the caps; a beam 2 wide reaches 1 unit past each end. Sides are found per end because the
// eye sees each from a different angle.
void GlowBuilder::Beam(const Vector3& a, const Vector3& b, float width, const Vector4& color) {
    const Vector3 along = b - a;
    const float length = glm::length(along);
    const float half = width * 0.5f;
    if (length < 1e-5f || half <= 0.0f) return;
    const Vector3 d = along / length;
    const Vector3 sa = SideOf(a, d, eye, right) * half;
    const Vector3 sb = SideOf(b, d, eye, right) * half;
    Strip(beams, a - d * half, a, sa, sa, -1, 0, color);
    Strip(beams, a, b, sa, sb, 0, 0, color);
    Strip(beams, b, b + d * half, sb, sb, 0, 1, color);
}

void GlowBuilder::Particle(const Vector3& centre, float size, const Vector4& color, float remaining,
                           float lifetime) {
    if (remaining <= 0.0f || size <= 0.0f) return;
    const float h = size * 0.5f;
    const Vector3 r = right * h, u = up * h;
    Vector4 c = color;
    // With a lifetime of 5 the fade covers the last 1, so 0.5 remaining halves the alpha. Without
    // a positive lifetime there is no fade.
    if (lifetime > 0.0f) c.w *= Math::Clamp01(remaining / (0.2f * lifetime));
    Push(particles, centre - r - u, -1, -1, c);
    Push(particles, centre + r - u, 1, -1, c);
    Push(particles, centre + r + u, 1, 1, c);
    Push(particles, centre - r - u, -1, -1, c);
    Push(particles, centre + r + u, 1, 1, c);
    Push(particles, centre - r + u, -1, 1, c);
}

void GlowSource::ShowGlows(const Component& self) {
    // Set before joining, because DrawGlows reads the owner's layer from every listed source.
    owner = &self;
    drawn.Join(*this, self);
}

void GlowSource::HideGlows() {
    drawn.Leave();
}

void RenderSystem::Impl::DrawGlows(const CameraView& view, int cullingMask) {
    std::vector<float>& v = scratch;
    v.clear();
    glowParticles.clear();
    GlowBuilder builder(view.position, view.right, view.up, v, glowParticles);
    for (const GlowSource* source : glows)
        if (cullingMask & (1 << source->glowOwner().gameObject().layer())) source->BuildGlows(builder);
    // Beams first, then particles: each kind is one draw with its own core.
    const std::size_t beamFloats = v.size();
    // Both kinds share one upload, split at beamFloats: one beam (18 vertices, 162 floats) and one
    // particle (6 vertices) draw from vertices 0 and 18.
    v.insert(v.end(), glowParticles.begin(), glowParticles.end());
    if (v.empty()) return;
    glowStream.Upload(v);
    glUseProgram(glow.program.get());
    const Matrix4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(glow.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glEnable(GL_DEPTH_TEST);
    // Solid objects still hide glows through the depth test, but glows do not hide one another.
    // Since blending just adds, their order does not matter.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(glowStream.vao.get());
    if (beamFloats > 0) {
        glUniform1f(glow.core, 0.6f);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(beamFloats / FLOATS_PER_VERTEX));
        ++stats.drawCalls;
    }
    if (v.size() > beamFloats) {
        glUniform1f(glow.core, 0.0f);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(beamFloats / FLOATS_PER_VERTEX),
                     static_cast<GLsizei>((v.size() - beamFloats) / FLOATS_PER_VERTEX));
        ++stats.drawCalls;
    }
    // Depth writes must come back on, or a later depth clear would have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
