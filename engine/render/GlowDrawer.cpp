// Volumetric lines and particles: camera-facing glows, added onto what is behind them.

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/VolumetricLine.h"
#include "engine/render/RenderSystemImpl.h"

namespace engine {

namespace {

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

Vector3 SideOf(const Vector3& point, const Vector3& along, const Vector3& eye, const Vector3& fallback) {
    Vector3 side = glm::cross(along, eye - point);
    const float len = glm::length(side);
    return len > 1e-6f ? side / len : fallback;
}

}  // namespace

void RenderSystem::Impl::DrawGlows(const CameraView& view, int cullingMask) {
    std::vector<float>& v = scratch;
    v.clear();
    for (VolumetricLine* line : lines) {
        if (!line->IsActiveAndEnabled() || !(cullingMask & (1 << line->gameObject().layer()))) continue;
        const Vector3 a = line->WorldStartPoint(), b = line->WorldEndPoint();
        const Vector3 along = b - a;
        const float length = glm::length(along);
        const float half = line->lineWidth * 0.5f;
        if (length < 1e-5f || half <= 0.0f) continue;
        const Vector3 d = along / length;
        const Vector3 sa = SideOf(a, d, view.position, view.right) * half;
        const Vector3 sb = SideOf(b, d, view.position, view.right) * half;
        // Round caps half a width past each end, so the beam does not end in a hard edge.
        Strip(v, a - d * half, a, sa, sa, -1, 0, line->color);
        Strip(v, a, b, sa, sb, 0, 0, line->color);
        Strip(v, b, b + d * half, sb, sb, 0, 1, line->color);
    }
    // Beams get a white-hot core; particles stay their own colour.
    const std::size_t lineFloats = v.size();
    for (ParticleSystem* system : particles) {
        if (!(cullingMask & (1 << system->gameObject().layer()))) continue;
        const Matrix4 toWorld = system->transform().localToWorldMatrix();
        for (const Particle& p : system->particles()) {
            if (p.remainingLifetime <= 0.0f || p.size <= 0.0f) continue;
            const Vector3 centre(toWorld * Vector4(p.position, 1.0f));
            const float h = p.size * 0.5f;
            const Vector3 r = view.right * h, u = view.up * h;
            Vector4 c = p.color;
            // Fading over the last fifth of the life keeps particles from popping out.
            if (p.startLifetime > 0.0f) c.w *= Math::Clamp01(p.remainingLifetime / (0.2f * p.startLifetime));
            Push(v, centre - r - u, -1, -1, c);
            Push(v, centre + r - u, 1, -1, c);
            Push(v, centre + r + u, 1, 1, c);
            Push(v, centre - r - u, -1, -1, c);
            Push(v, centre + r + u, 1, 1, c);
            Push(v, centre - r + u, -1, 1, c);
        }
    }
    if (v.empty()) return;
    glowStream.Upload(v);
    glUseProgram(glow.id);
    const Matrix4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(glow.U("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(glowStream.vao);
    if (lineFloats > 0) {
        glUniform1f(glow.U("uCore"), 0.6f);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineFloats / 9));
        ++drawCalls;
    }
    if (v.size() > lineFloats) {
        glUniform1f(glow.U("uCore"), 0.0f);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(lineFloats / 9),
                     static_cast<GLsizei>((v.size() - lineFloats) / 9));
        ++drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
