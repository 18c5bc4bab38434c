#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::GroupsAllowInteraction(gameObject());
}

void Button::OnPointerClick(const PointerEventData* eventData) {
    if (!eventData || eventData->button != PointerEventData::InputButton::LEFT) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::Button, "Button", engine::Component) {
    type.Field("onClick", &engine::Button::onClick);
    type.Field("interactable", &engine::Button::interactable);
}
