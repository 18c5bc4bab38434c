#pragma once
// MeshPass: the opaque or the transparent surfaces one camera sees, lit by the main light
// through the shadow map, fogged, and drawn instanced where objects agree on their surface.
// Only engine/render includes this.

#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/DrawBatches.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadowPass.h"

namespace engine {

class MeshRenderer;

class MeshPass {
public:
    Status Init();

    /// Draws the renderers on `cullingMask`'s layers inside `view` whose material is
    /// `transparent` (or not): opaque ones near to far, blended ones far to near.
    void Draw(const CameraView& view, int cullingMask, bool transparent,
              const std::vector<MeshRenderer*>& renderers, const ShadowPass& shadow, DrawContext& context);

private:
    gl::LitShader shader;
    /// What one pass draws, kept between frames so drawing allocates nothing.
    std::vector<std::pair<float, MeshRenderer*>> drawList;
};

}  // namespace engine
