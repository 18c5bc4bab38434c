#pragma once
// The notification that a camera is about to render, and the call that renders one camera
// on request from inside it.

#include "engine/core/Event.h"

namespace engine {

class Camera;

/// Handed to before-render listeners; renders extra cameras in the middle of the frame.
class RenderContext {
public:
    virtual ~RenderContext() = default;
    /// Renders `camera` into its target now. It does not raise the before-render notification,
    /// so a listener may call it without being re-entered.
    virtual void RenderSingleCamera(Camera& camera) = 0;
};

class RenderPipelineManager {
public:
    /// Raised before each camera of the frame renders (not for RenderSingleCamera).
    static inline Event<RenderContext&, Camera&> beginCameraRendering;
};

}  // namespace engine
