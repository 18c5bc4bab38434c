/*
 * Shows a glowing beam for as long as the component is enabled, handing over its end points in
 * world space.
 */
#include "engine/effects/VolumetricLine.h"

#include "engine/reflect/Reflect.h"

namespace engine {

void VolumetricLine::OnEnable() {
    ShowGlows(*this);
}

void VolumetricLine::OnDisable() {
    HideGlows();
}

void VolumetricLine::BuildGlows(GlowBuilder& out) const {
    // Only the end points go through the object's transform; width and colour are passed as set.
    out.Beam(WorldStartPoint(), WorldEndPoint(), lineWidth, color);
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::VolumetricLine, "VolumetricLine", engine::Component) {
    type.Field("startPos", &engine::VolumetricLine::startPos);
    type.Field("endPos", &engine::VolumetricLine::endPos);
    type.Field("lineWidth", &engine::VolumetricLine::lineWidth);
    type.Field("color", &engine::VolumetricLine::color);
}
