#pragma once
// CanvasScaler: sizes a canvas for the window, so a layout made for one resolution fits any.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE };

    ScaleMode uiScaleMode = ScaleMode::SCALE_WITH_SCREEN_SIZE;
    /// The resolution the layout was made for, in pixels.
    Vector2 referenceResolution{800.0f, 600.0f};
    /// 0 follows the width, 1 the height, between blends the two (logarithmically).
    float matchWidthOrHeight = 0.0f;
    /// Scale with CONSTANT_PIXEL_SIZE.
    float scaleFactor = 1.0f;

    /// The canvas scale for a screen of `screen` pixels.
    float ScaleFor(Vector2 screen) const;
    /// Sets the canvas's scale for the current screen size and lays it out again when it changed.
    void Apply();

    /// Runs before other components, so their Update already sees this frame's layout.
    int ExecutionOrder() const override { return -20000; }
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
};

}  // namespace engine
