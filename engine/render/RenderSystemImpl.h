#pragma once
// The renderer's GL state, shared by its source files. Only engine/render includes this.

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine {

class Camera;
class MeshRenderer;
class ParticleSystem;
class VolumetricLine;
class Canvas;

namespace gl {

/// A linked program and its uniform locations, looked up once.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name);
};

/// Compiles and links; the error text names `label` and carries the driver's log.
Result<Program> Build(const char* label, const char* vertex, const char* fragment);

extern const char* LIT_VS;
extern const char* LIT_FS;
extern const char* SHADOW_VS;
extern const char* SHADOW_FS;
extern const char* SKY_VS;
extern const char* SKY_FS;
extern const char* GLOW_VS;
extern const char* GLOW_FS;
extern const char* UI_VS;
extern const char* UI_FS;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint64_t revision = 0;
    std::weak_ptr<const Mesh> owner;
};

struct GpuTexture {
    GLuint texture = 0;
    std::weak_ptr<const Texture2D> owner;
};

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::uint64_t revision = 0;
    std::weak_ptr<RenderTexture> owner;
};

/// What one drawn object adds to an instanced draw, read per instance by the mesh shaders
/// (attribute locations 3 to 11). Tightly packed: the shaders' attribute offsets follow it.
struct Instance {
    Matrix4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    Vector4 color{1.0f};
    Vector3 emission{0.0f};
};
static_assert(sizeof(Instance) == 32 * sizeof(float), "instance records are read as 32 packed floats");

/// Everything a draw shares: objects that agree on all of it are drawn together.
struct BatchKey {
    const GpuMesh* mesh = nullptr;
    GLuint texture = 0;
    Vector4 texST{1, 1, 0, 0};
    bool unlit = false;
    bool shadows = false;
    /// Negative scale: the faces wind the other way on screen.
    bool mirrored = false;
    bool operator==(const BatchKey& o) const {
        return mesh == o.mesh && texture == o.texture && texST == o.texST && unlit == o.unlit &&
               shadows == o.shadows && mirrored == o.mirrored;
    }
};
struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const;
};

/// One draw call: `count` instances from `first` in the frame's instance buffer.
struct Batch {
    BatchKey key;
    std::uint32_t first = 0, count = 0, filled = 0;
};

/// Dynamic vertex stream for quads built on the CPU each frame (interface, glows).
struct Stream {
    GLuint vao = 0, vbo = 0;
    std::size_t capacity = 0;
    void Create(const std::vector<std::pair<int, int>>& layout, int strideFloats);
    void Upload(const std::vector<float>& data);
};

}  // namespace gl

/// What a camera draws with, worked out once per camera render.
struct CameraView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 position{0.0f};
    Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    int width = 1, height = 1;
    const RenderTexture* target = nullptr;
};

struct RenderSystem::Impl {
    std::unique_ptr<Window> window;
    gl::Program lit, shadow, sky, glow, ui;
    GLuint emptyVao = 0;
    GLuint whiteTexture = 0;

    // The frame is drawn off-screen, then copied to the window: screenshots and hidden
    // windows read it back the same way.
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int frameWidth = 0, frameHeight = 0;

    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 2048;
    bool shadowReady = false;
    Matrix4 lightViewProjection{1.0f};

    std::unordered_map<std::uint64_t, gl::GpuMesh> meshes;
    std::unordered_map<std::uint64_t, gl::GpuTexture> textures;
    std::unordered_map<std::uint64_t, gl::GpuTarget> targets;
    std::unordered_map<std::uint64_t, GLuint> fontTextures;

    gl::Stream glowStream, uiStream;
    std::vector<float> scratch;

    // This frame's drawables, gathered once.
    std::vector<MeshRenderer*> renderers;
    std::vector<VolumetricLine*> lines;
    std::vector<ParticleSystem*> particles;
    /// What one mesh pass draws, kept between frames so drawing allocates nothing.
    std::vector<std::pair<float, MeshRenderer*>> drawList;

    /// One pass's objects in drawing order, their draws, and the instance records uploaded for them;
    /// kept between frames so drawing allocates nothing once warm.
    std::vector<std::pair<gl::BatchKey, gl::Instance>> drawItems;
    std::vector<std::uint32_t> itemBatch;
    std::vector<gl::Batch> batches;
    std::unordered_map<gl::BatchKey, std::uint32_t, gl::BatchKeyHash> batchOf;
    std::vector<gl::Instance> instanceData;
    GLuint instanceBuffer = 0;
    /// Objects that share a mesh and surface settings go to the GPU in one draw. Off, each
    /// object is its own draw (same shaders, same picture), for comparison.
    bool instancing = true;

    /// Round built-ins far away (or small in the shadow map) are drawn with fewer facets.
    bool levelOfDetail = true;

    std::optional<std::filesystem::path> screenshotPath;
    Status screenshotResult;
    int drawCalls = 0;
    long long triangles = 0;
    int renderDepth = 0;

    Status Init();
    void EnsureFrameBuffer(int width, int height);
    void Gather();
    void RenderShadowMap();
    void DrawCamera(Camera& camera);
    CameraView ViewOf(const Camera& camera) const;
    void DrawMeshes(const CameraView& view, int cullingMask, bool transparent);
    /// The version of `mesh` to draw with `model` where one world unit covers `pixelsPerUnit`
    /// pixels at the object's nearest point.
    const std::shared_ptr<const Mesh>& DetailOf(const std::shared_ptr<const Mesh>& mesh, const Matrix4& model,
                                                float pixelsPerUnit) const;
    /// Groups `drawItems` into `batches` (each item alone when `separate`), in the order of each
    /// draw's first item, and uploads their instance records.
    void BuildBatches(bool separate);
    /// Points the instance attributes of `mesh`'s vertex array at the batch's records.
    void BindInstances(const gl::GpuMesh& mesh, std::uint32_t first);
    void DrawGlows(const CameraView& view, int cullingMask);
    void DrawInterface();

    gl::GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    GLuint TextureFor(const std::shared_ptr<const Texture2D>& texture);
    gl::GpuTarget* TargetFor(const std::shared_ptr<RenderTexture>& target);
    gl::GpuTarget* TargetFor(const RenderTexture& target);
    GLuint FontTexture(const Font::Atlas& atlas);
    /// Binds a camera's target (null: the frame) and sets the viewport.
    void BindTarget(const RenderTexture* target, int& width, int& height);
    void Release();
};

}  // namespace engine
