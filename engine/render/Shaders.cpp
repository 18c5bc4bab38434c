// The renderer's shaders: GLSL 3.30 core.

#include "engine/render/RenderSystemImpl.h"

#include <algorithm>
#include <cstdint>

namespace engine::gl {

// Each object's placement and colours come per instance (see gl::Instance), so renderers that
// share a mesh and a surface kind go to the GPU in one draw.
const char* LIT_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec3 iEmission;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightSpace;
flat out vec4 vColor;
flat out vec3 vEmission;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = iNormalMatrix * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vLightSpace = uLightViewProjection * world;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uProjection * uView * world;
}
)";

const char* LIT_FS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightSpace;
flat in vec4 vColor;
flat in vec3 vEmission;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform bool uUnlit;
uniform bool uShadows;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform float uShadowTexel;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uCameraPosition;
out vec4 fragColor;

float Shadow(vec3 n) {
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - max(dot(n, -uLightDirection), 0.0);
    float bias = uShadowBias * (1.0 + 3.0 * slope);
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
    return lit / 9.0;
}

void main() {
    vec4 albedo = vColor * texture(uTexture, vUv);
    if (uUnlit) {
        fragColor = vec4(albedo.rgb + vEmission, albedo.a);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float shadow = 1.0;
    if (uShadows && diffuse > 0.0) shadow = mix(1.0, Shadow(n), uShadowStrength);
    vec3 color = albedo.rgb * (uAmbient + uLightColor * diffuse * shadow) + vEmission;
    if (uFogMode != 0) {
        float d = distance(vWorld, uCameraPosition);
        float f = 1.0;
        if (uFogMode == 1) f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
        else if (uFogMode == 2) f = exp(-uFogParams.z * d);
        else f = exp(-(uFogParams.z * d) * (uFogParams.z * d));
        color = mix(uFogColor, color, f);
    }
    fragColor = vec4(color, albedo.a);
}
)";

const char* SHADOW_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * iModel * vec4(aPosition, 1.0); }
)";

const char* SHADOW_FS = R"(#version 330 core
void main() {}
)";

// A full-screen triangle; the view direction of each pixel picks the sky colour.
const char* SKY_VS = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* SKY_FS = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    float y = normalize(vDirection).y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uSky, pow(clamp(y, 0.0, 1.0), 0.6))
                      : mix(uHorizon, uGround, pow(clamp(-y * 4.0, 0.0, 1.0), 0.5));
    fragColor = vec4(c, 1.0);
}
)";

// Additive glows: particles (round) and volumetric lines (a soft core with rounded caps).
const char* GLOW_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aShape;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vShape;
out vec4 vColor;
void main() {
    vShape = aShape;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* GLOW_FS = R"(#version 330 core
in vec2 vShape;
in vec4 vColor;
uniform float uCore;
out vec4 fragColor;
void main() {
    float d = length(vShape);
    float glow = clamp(1.0 - d, 0.0, 1.0);
    float body = glow * glow;
    vec3 core = vec3(pow(glow, 6.0)) * uCore;
    fragColor = vec4((vColor.rgb * body + core * body) * vColor.a, 1.0);
}
)";

const char* UI_VS = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* UI_FS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uCoverage ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

GLint Program::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    const GLint location = glGetUniformLocation(id, name);
    uniforms.emplace(name, location);
    return location;
}

namespace {
Result<GLuint> CompileStage(GLenum stage, const char* source, const char* label) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        return Error{std::string("shader ") + label +
                     (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log};
    }
    return shader;
}
}  // namespace

Result<Program> Build(const char* label, const char* vertex, const char* fragment) {
    auto vs = CompileStage(GL_VERTEX_SHADER, vertex, label);
    if (!vs) return Error{vs.ErrorText()};
    auto fs = CompileStage(GL_FRAGMENT_SHADER, fragment, label);
    if (!fs) {
        glDeleteShader(vs.Value());
        return Error{fs.ErrorText()};
    }
    Program program;
    program.id = glCreateProgram();
    glAttachShader(program.id, vs.Value());
    glAttachShader(program.id, fs.Value());
    glLinkProgram(program.id);
    glDeleteShader(vs.Value());
    glDeleteShader(fs.Value());
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        glDeleteProgram(program.id);
        return Error{std::string("shader ") + label + " (link): " + log};
    }
    return program;
}

void Stream::Create(const std::vector<std::pair<int, int>>& layout, int strideFloats) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    int offset = 0;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(layout[i].first));
        glVertexAttribPointer(
            static_cast<GLuint>(layout[i].first), layout[i].second, GL_FLOAT, GL_FALSE,
            strideFloats * static_cast<GLsizei>(sizeof(float)),
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset * sizeof(float))));
        offset += layout[i].second;
    }
    glBindVertexArray(0);
}

void Stream::Upload(const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const std::size_t bytes = data.size() * sizeof(float);
    if (bytes > capacity) {
        capacity = std::max<std::size_t>(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

}  // namespace engine::gl
