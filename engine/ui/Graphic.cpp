#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
SceneList<Graphic>& DrawnGraphics() {
    static SceneList<Graphic> graphics;
    return graphics;
}
}  // namespace

const SceneList<Graphic>& Graphic::Drawn() {
    return DrawnGraphics();
}

void Graphic::OnEnable() {
    if (drawn) return;
    drawn = true;
    DrawnGraphics().Add(*this, *this);
}

void Graphic::OnDisable() {
    if (!drawn) return;
    drawn = false;
    DrawnGraphics().Remove(*this);
}

Graphic::~Graphic() {
    if (drawn) DrawnGraphics().Remove(*this);
}

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

float Graphic::EffectiveAlpha() const {
    return color.w * CanvasGroup::GroupAlpha(gameObject());
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::Graphic, "Graphic", engine::Component) {
    type.Field("color", &engine::Graphic::color);
    type.Field("raycastTarget", &engine::Graphic::raycastTarget);
}
