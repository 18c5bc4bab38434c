/*
 * Works out a UI scale from the screen size and hands it to the Canvas on the same object.
 * ScaleFor() does the arithmetic without changing anything; Apply() stores the result and
 * refreshes the canvas.
 */
#include "engine/render/CanvasScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::CONSTANT_PIXEL_SIZE) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Blending in log space makes "half width, double height" come out at 1 with match 0.5.
    const float logW = std::log2(screen.x / referenceResolution.x);
    // For a reference of 800x600 and a screen of 1600x600 the logs are 1 and 0: match 0 gives 2,
    // match 1 gives 1, and 0.5 gives about 1.41.
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float t = Math::Clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * t);
}

void CanvasScaler::Apply() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    const float scale = ScaleFor(Canvas::screenSize());
    // Equal inputs give exactly equal floats, so repeated calls on an unchanged screen skip the
    // refresh.
    if (canvas->scaleFactor == scale) return;
    canvas->scaleFactor = scale;
    canvas->Refresh();
}

}  // namespace engine

HORDA_REFLECT_ENUM(engine::CanvasScaler::ScaleMode, "CanvasScaler.ScaleMode",
                   {{"CONSTANT_PIXEL_SIZE", engine::CanvasScaler::ScaleMode::CONSTANT_PIXEL_SIZE},
                    {"SCALE_WITH_SCREEN_SIZE", engine::CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE}});

HORDA_REFLECT_COMPONENT(engine::CanvasScaler, "CanvasScaler", engine::Component) {
    type.Field("uiScaleMode", &engine::CanvasScaler::uiScaleMode);
    type.Field("referenceResolution", &engine::CanvasScaler::referenceResolution);
    type.Field("matchWidthOrHeight", &engine::CanvasScaler::matchWidthOrHeight);
    type.Field("scaleFactor", &engine::CanvasScaler::scaleFactor);
}
