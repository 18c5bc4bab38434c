/*
 * Keeps an enabled graphic in a list of drawn ones, works out its rectangle and opacity, and
 * registers its fields for reflection.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::OnEnable() {
    drawn.Join(*this, *this);
}

void Graphic::OnDisable() {
    drawn.Leave();
}

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

float Graphic::EffectiveAlpha() const {
    // A colour alpha of 0.5 under groups of 0.5 and 0.8 gives 0.2.
    return color.w * CanvasGroup::GroupAlpha(gameObject());
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::Graphic, "Graphic", engine::Component) {
    type.Field("color", &engine::Graphic::color);
    type.Field("raycastTarget", &engine::Graphic::raycastTarget);
}
