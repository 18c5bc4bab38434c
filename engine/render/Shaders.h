#pragma once
// The renderer's shader programs, each with its uniform locations looked up once after
// linking, so drawing never asks the driver for a name. Only engine/render includes this.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/GlObjects.h"

namespace engine::gl {

/// Lit and unlit surfaces, with the light's shadow map and fog.
struct LitShader {
    Program program;
    GLint view = -1, projection = -1, lightViewProjection = -1;
    GLint texture = -1, shadowMap = -1;
    GLint lightDirection = -1, lightColor = -1, ambient = -1;
    GLint shadowStrength = -1, shadowBias = -1, shadowTexel = -1;
    GLint fogMode = -1, fogColor = -1, fogParams = -1, cameraPosition = -1;
    GLint texST = -1, unlit = -1, shadows = -1;
    static Result<LitShader> Make();
};

/// Depth only, from the light.
struct ShadowShader {
    Program program;
    GLint lightViewProjection = -1;
    static Result<ShadowShader> Make();
};

/// The sky gradient, one triangle over the screen at the far plane.
struct SkyShader {
    Program program;
    GLint inverseViewProjection = -1, sky = -1, horizon = -1, ground = -1;
    static Result<SkyShader> Make();
};

/// Camera-facing glows of beams and particles.
struct GlowShader {
    Program program;
    GLint viewProjection = -1, core = -1;
    static Result<GlowShader> Make();
};

/// Screen-overlay images and text.
struct InterfaceShader {
    Program program;
    GLint screen = -1, texture = -1, coverage = -1;
    static Result<InterfaceShader> Make();
};

/// Dynamic vertex stream for quads built on the CPU each frame (interface, glows).
struct Stream {
    VertexArray vao;
    Buffer vbo;
    std::size_t capacity = 0;
    /// `layout` holds (attribute location, float count) pairs, in vertex order.
    void Create(const std::vector<std::pair<int, int>>& layout, int strideFloats);
    void Upload(const std::vector<float>& data);
};

}  // namespace engine::gl
