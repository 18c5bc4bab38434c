// The renderer's shaders: GLSL 3.30 core.

#include "engine/render/Shaders.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace engine::gl {

namespace {

// Each object's placement and colours come per instance (see gl::Instance), so renderers that
// share a mesh and a surface kind go to the GPU in one draw.
const char* const LIT_VS = R"(#version 330 core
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

// Shadow returns the lit share of nine depth comparisons: 6 of 9 gives 0.67, which a strength of
// 0.5 softens to 0.83. Points outside the map count as lit, and the bias grows up to fourfold at
// grazing angles. Fog computes f, the share of surface colour kept: with start 0 and end 300, a
// distance of 75 keeps 0.75. Fog mode 0 means none here, while FogMode::LINEAR is 0 in the enum,
// so the enum value cannot be passed unchanged. Unlit surfaces return early and skip light, shadow
// and fog.
const char* const LIT_FS = R"(#version 330 core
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

// Uses the same attribute locations as LIT_VS, 0 for the position and 3 to 6 for the four columns
// of the matrix, so vertex arrays laid out for the lit shader also fit this one.
const char* const SHADOW_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * iModel * vec4(aPosition, 1.0); }
)";

// Empty on purpose: the shadow map needs only depth, which GL writes without any fragment output.
const char* const SHADOW_FS = R"(#version 330 core
void main() {}
)";

// A full-screen triangle; the view direction of each pixel picks the sky colour.
const char* const SKY_VS = R"(#version 330 core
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

// The normalised y is the sine of the angle above the horizon. Above it the blend rises with a
// power of 0.6, so y = 0.5 is already about 66% sky. Below it the factor 4 brings the full ground
// colour at y = -0.25, about 14 degrees down. The direction is normalised per pixel because
// interpolation does not keep its length.
const char* const SKY_FS = R"(#version 330 core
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
const char* const GLOW_VS = R"(#version 330 core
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

// The shape coordinate is 0 at the centre and reaches length 1 at the edge, beyond which nothing
// is added. Halfway out, glow is 0.5, body 0.25 and the white core 0.5^6, about 0.016, times
// uCore, so the core stays close to the centre. Colour is multiplied by alpha here, since the
// output alpha is fixed at 1 and cannot carry the fade.
const char* const GLOW_FS = R"(#version 330 core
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

// Maps positions from 0 to uScreen onto clip space -1 to 1, with the origin at the bottom left and
// y upwards. On a 1920 x 1080 screen, (960, 540) lands at (0, 0) and (0, 0) at (-1, -1).
const char* const UI_VS = R"(#version 330 core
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

// With uCoverage set, the texture's red channel only scales alpha and the colour comes from the
// vertex: red 0.5 with a vertex alpha of 0.8 gives 0.4. Otherwise texture and vertex colour are
// multiplied channel by channel.
const char* const UI_FS = R"(#version 330 core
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

// Compiles one stage and hands its owning handle to the caller. The source must be
// null-terminated, because no lengths are passed to GL.
Result<Shader> CompileStage(GLenum stage, const char* source, const char* label) {
    Shader shader(glCreateShader(stage));
    glShaderSource(shader.get(), 1, &source, nullptr);
    glCompileShader(shader.get());
    GLint ok = 0;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer driver log is cut to fit, including its terminating zero; starting from zeros
        // keeps the text valid even if the driver writes nothing.
        char log[2048] = {};
        glGetShaderInfoLog(shader.get(), sizeof log, nullptr, log);
        return Error{std::string("shader ") + label +
                     (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log};
    }
    return shader;
}

/// Compiles and links; the error text names `label` and carries the driver's log.
Result<Program> Link(const char* label, const char* vertex, const char* fragment) {
    auto vs = CompileStage(GL_VERTEX_SHADER, vertex, label);
    if (!vs) return Error{vs.ErrorText()};
    auto fs = CompileStage(GL_FRAGMENT_SHADER, fragment, label);
    if (!fs) return Error{fs.ErrorText()};
    // The stage handles stay owned by vs and fs and end with this function. That does no harm to
    // the program, since GL keeps an attached shader until the program lets go of it.
    Program program = Program::Generate();
    glAttachShader(program.get(), vs.Value().get());
    glAttachShader(program.get(), fs.Value().get());
    glLinkProgram(program.get());
    // Checked apart from the compile status, because mismatches between the stages, such as an
    // input with no matching output, show up only at linking.
    GLint ok = 0;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program.get(), sizeof log, nullptr, log);
        return Error{std::string("shader ") + label + " (link): " + log};
    }
    return program;
}

}  // namespace

Result<LitShader> LitShader::Make() {
    auto linked = Link("lit", LIT_VS, LIT_FS);
    if (!linked) return Error{linked.ErrorText()};
    LitShader s;
    s.program = std::move(linked).Value();
    const GLuint p = s.program.get();
    // The names must match the GLSL text exactly. A misspelt uniform, or one the driver dropped as
    // unused, gives -1, and GL silently ignores writes to that location, so a mistake shows up as
    // a wrong picture and not as an error.
    s.view = glGetUniformLocation(p, "uView");
    s.projection = glGetUniformLocation(p, "uProjection");
    s.lightViewProjection = glGetUniformLocation(p, "uLightViewProjection");
    s.texture = glGetUniformLocation(p, "uTexture");
    s.shadowMap = glGetUniformLocation(p, "uShadowMap");
    s.lightDirection = glGetUniformLocation(p, "uLightDirection");
    s.lightColor = glGetUniformLocation(p, "uLightColor");
    s.ambient = glGetUniformLocation(p, "uAmbient");
    s.shadowStrength = glGetUniformLocation(p, "uShadowStrength");
    s.shadowBias = glGetUniformLocation(p, "uShadowBias");
    s.shadowTexel = glGetUniformLocation(p, "uShadowTexel");
    s.fogMode = glGetUniformLocation(p, "uFogMode");
    s.fogColor = glGetUniformLocation(p, "uFogColor");
    s.fogParams = glGetUniformLocation(p, "uFogParams");
    s.cameraPosition = glGetUniformLocation(p, "uCameraPosition");
    s.texST = glGetUniformLocation(p, "uTexST");
    s.unlit = glGetUniformLocation(p, "uUnlit");
    s.shadows = glGetUniformLocation(p, "uShadows");
    return s;
}

Result<ShadowShader> ShadowShader::Make() {
    auto linked = Link("shadow", SHADOW_VS, SHADOW_FS);
    if (!linked) return Error{linked.ErrorText()};
    ShadowShader s;
    s.program = std::move(linked).Value();
    // SHADOW_VS takes the model matrix per instance, so the light's matrix is the only uniform to
    // look up.
    s.lightViewProjection = glGetUniformLocation(s.program.get(), "uLightViewProjection");
    return s;
}

Result<SkyShader> SkyShader::Make() {
    auto linked = Link("sky", SKY_VS, SKY_FS);
    if (!linked) return Error{linked.ErrorText()};
    SkyShader s;
    s.program = std::move(linked).Value();
    const GLuint p = s.program.get();
    s.inverseViewProjection = glGetUniformLocation(p, "uInverseViewProjection");
    s.sky = glGetUniformLocation(p, "uSky");
    s.horizon = glGetUniformLocation(p, "uHorizon");
    s.ground = glGetUniformLocation(p, "uGround");
    return s;
}

Result<GlowShader> GlowShader::Make() {
    auto linked = Link("glow", GLOW_VS, GLOW_FS);
    if (!linked) return Error{linked.ErrorText()};
    GlowShader s;
    s.program = std::move(linked).Value();
    s.viewProjection = glGetUniformLocation(s.program.get(), "uViewProjection");
    s.core = glGetUniformLocation(s.program.get(), "uCore");
    return s;
}

Result<InterfaceShader> InterfaceShader::Make() {
    auto linked = Link("ui", UI_VS, UI_FS);
    if (!linked) return Error{linked.ErrorText()};
    InterfaceShader s;
    s.program = std::move(linked).Value();
    const GLuint p = s.program.get();
    s.screen = glGetUniformLocation(p, "uScreen");
    s.texture = glGetUniformLocation(p, "uTexture");
    s.coverage = glGetUniformLocation(p, "uCoverage");
    return s;
}

// Describes interleaved float vertices: each pair gives an attribute location and its float count,
// in buffer order. The vertex array records both the layout and the buffer, so a draw needs only
// the vertex array bound. Needs a current GL context and must run before Upload.
void Stream::Create(const std::vector<std::pair<int, int>>& layout, int strideFloats) {
    vao = VertexArray::Generate();
    vbo = Buffer::Generate();
    glBindVertexArray(vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo.get());
    int offset = 0;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(layout[i].first));
        glVertexAttribPointer(
            static_cast<GLuint>(layout[i].first), layout[i].second, GL_FLOAT, GL_FALSE,
            strideFloats * static_cast<GLsizei>(sizeof(float)),
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset * sizeof(float))));
        // Counted in floats and turned into bytes above. The glow layout {3, 2, 4} puts its
        // attributes at bytes 0, 12 and 20 of a 36-byte vertex.
        offset += layout[i].second;
    }
    // Unbound so that later attribute set-up elsewhere cannot change this vertex array by
    // accident.
    glBindVertexArray(0);
}

// Replaces the contents from the start of the buffer; it does not append. The caller has to
// remember how many vertices it sent, since only the capacity is kept here.
void Stream::Upload(const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo.get());
    const std::size_t bytes = data.size() * sizeof(float);
    if (bytes > capacity) {
        // At least doubles, so a slowly growing stream is not reallocated on each upload: with
        // room for 1000 bytes, 1100 gives 2000, while 3000 gives exactly 3000. The capacity does
        // not shrink again.
        capacity = std::max<std::size_t>(bytes, capacity * 2);
        // Gives the same buffer object new storage. Making a new buffer instead would leave the
        // vertex array pointing at the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

}  // namespace engine::gl
