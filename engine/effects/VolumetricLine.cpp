#include "engine/effects/VolumetricLine.h"

#include "engine/reflect/Reflect.h"

HORDA_REFLECT_COMPONENT(engine::VolumetricLine, "VolumetricLine", engine::Component) {
    type.Field("startPos", &engine::VolumetricLine::startPos);
    type.Field("endPos", &engine::VolumetricLine::endPos);
    type.Field("lineWidth", &engine::VolumetricLine::lineWidth);
    type.Field("color", &engine::VolumetricLine::color);
}
