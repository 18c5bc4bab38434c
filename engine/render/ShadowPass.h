#pragma once
// ShadowPass: the main light's depth map around the main camera's view, read by the mesh
// pass to darken what the light cannot reach. Only engine/render includes this.

#include <vector>

#include "engine/core/Result.h"
#include "engine/render/DrawBatches.h"
#include "engine/render/Shaders.h"

namespace engine {

class Light;
class MeshRenderer;

/// What the passes share for one frame.
struct DrawContext {
    gl::GpuCache& cache;
    gl::InstanceBatches& batches;
    FrameStats& stats;
    /// Round built-ins far away (or small in the shadow map) are drawn with fewer facets.
    bool levelOfDetail = true;
    /// Objects that share a mesh and surface settings go to the GPU in one draw. Off, each
    /// object is its own draw (same shaders, same picture), for comparison.
    bool instancing = true;
};

class ShadowPass {
public:
    Status Init();

    /// Draws the casters among `renderers` as `light` sees them around `view` (the main
    /// camera's); without a light that casts shadows, or without a view, there is no map.
    void Render(const Light* light, const CameraView* view, const std::vector<MeshRenderer*>& renderers,
                DrawContext& context);

    /// A map was drawn this frame.
    bool ready() const { return drawn; }
    const Matrix4& lightViewProjection() const { return lightFromWorld; }
    GLuint map() const { return depth.get(); }
    int size() const { return mapSize; }

private:
    gl::ShadowShader shader;
    gl::Framebuffer fbo;
    gl::Texture depth;
    int mapSize = 2048;
    bool drawn = false;
    Matrix4 lightFromWorld{1.0f};
};

}  // namespace engine
