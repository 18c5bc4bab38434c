/*
 * Registers Image's own fields for reflection, with Graphic, which registers the colour, as base.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/Reflect.h"

HORDA_REFLECT_COMPONENT(engine::Image, "Image", engine::Graphic) {
    type.Field("sprite", &engine::Image::sprite);
    type.Field("fillAmount", &engine::Image::fillAmount);
    type.Field("preserveAspect", &engine::Image::preserveAspect);
}
