#pragma once
// Instanced drawing shared by the shadow and mesh passes: objects that agree on mesh and
// surface settings go to the GPU in one draw. Only engine/render includes this.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/GlObjects.h"
#include "engine/render/GpuCache.h"

namespace engine {

/// Draw calls and triangles of a frame, for benchmarks.
struct FrameStats {
    int drawCalls = 0;
    long long triangles = 0;
};

/// What a camera draws with, worked out once per camera render.
struct CameraView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 position{0.0f};
    Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    int width = 1, height = 1;
    const RenderTexture* target = nullptr;
};

/// The version of `mesh` to draw with `model` where one world unit covers `pixelsPerUnit`
/// pixels at the object's nearest point (the mesh itself when `levelOfDetail` is off).
const std::shared_ptr<const Mesh>& DetailOf(const std::shared_ptr<const Mesh>& mesh, const Matrix4& model,
                                            float pixelsPerUnit, bool levelOfDetail);

namespace gl {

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

/// One pass's objects in drawing order, their draws, and the instance records uploaded for
/// them; kept between passes so drawing allocates nothing once warm.
class InstanceBatches {
public:
    void Init() { instanceBuffer = Buffer::Generate(); }

    /// The pass's objects, in drawing order; filled by the pass before Build.
    std::vector<std::pair<BatchKey, Instance>> items;

    /// Groups `items` into draws (each item alone when `separate`), in the order of each
    /// draw's first item, and uploads their instance records.
    void Build(bool separate);
    const std::vector<Batch>& batches() const { return built; }
    /// Points the instance attributes of `mesh`'s vertex array at the records from `first`.
    void Bind(const GpuMesh& mesh, std::uint32_t first) const;
    /// Binds and draws one batch, counting it.
    void Draw(const Batch& batch, FrameStats& stats) const;

private:
    std::vector<std::uint32_t> itemBatch;
    std::vector<Batch> built;
    std::unordered_map<BatchKey, std::uint32_t, BatchKeyHash> batchOf;
    std::vector<Instance> instanceData;
    Buffer instanceBuffer;
};

}  // namespace gl
}  // namespace engine
