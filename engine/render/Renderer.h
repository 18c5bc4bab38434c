#pragma once
// Renderer: base of what draws an object's surface. Turning it off hides the object and
// nothing else (its colliders and behaviours go on).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer : public Component {
public:
    /// The surface's look; each renderer has its own copy.
    Material material;
    /// Draws into the light's shadow map.
    bool castShadows = true;
    /// Darkened by shadows falling on it.
    bool receiveShadows = true;

    /// True when a camera drew it in the last rendered frame (inside a camera's view).
    bool isVisible() const;
    /// World-space box around what it draws (the mesh's box carried through the transform).
    virtual MeshBounds worldBounds() const;

    /// Set by the renderer for each frame in which a camera's view holds this one.
    void MarkVisible(std::uint64_t renderFrame) { visibleFrame = renderFrame; }
    /// Number of the frame being rendered or last rendered (0 before the first).
    static std::uint64_t RenderFrame() { return renderFrameNumber; }
    /// Starts the next render frame; visibility is worked out afresh for it.
    static void BeginRenderFrame() { ++renderFrameNumber; }

private:
    std::uint64_t visibleFrame = 0;
    static inline std::uint64_t renderFrameNumber = 0;
};

}  // namespace engine
