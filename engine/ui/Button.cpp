/*
 * Works out a button's colour and raises its click list. The tint is computed afresh on each call
 * from the event system's current pointers, so no hover or press state is kept here that could go
 * stale. Clicks and tint share IsInteractable, which combines the button's own flag with the
 * canvas groups above it.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::GroupsAllowInteraction(gameObject());
}

Vector4 Button::tint() const {
    if (!IsEnabled()) return Vector4(1.0f);
    if (!IsInteractable()) return disabledColor;
    Runtime* runtime = Runtime::Find();
    const EventSystem* events = runtime ? runtime->GetSubsystem<EventSystem>() : nullptr;
    if (!events) return normalColor;
    bool hovered = false, pressed = false;
    const GameObject& object = gameObject();
    const Transform& tf = object.transform();
    // A hit on a descendant counts as a hit on the button, so a label or icon below it does not
    // break the hover.
    auto over = [&](const Ref<GameObject>& o) {
        return o && (o.Get() == &object || o->transform().IsChildOf(tf));
    };
    for (const PointerSample& sample : events->CurrentPointers()) {
        const PointerEventData* data = events->GetPointerData(sample.id);
        if (!data) continue;
        const bool isOver = over(data->pointerEnter) || over(data->pointerCurrentRaycast);
        if (isOver) hovered = true;
        // Pressed needs the press to have landed on this button and the pointer to be over it
        // still. Dragging a held pointer off drops the pressed colour, and a press begun elsewhere
        // only highlights.
        if (sample.pressed && isOver && over(data->pointerPress)) pressed = true;
    }
    // Pressed is tested first because a pressed button is also hovered.
    if (pressed) return pressedColor;
    if (hovered) return highlightedColor;
    return normalColor;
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
    type.Field("normalColor", &engine::Button::normalColor);
    type.Field("highlightedColor", &engine::Button::highlightedColor);
    type.Field("pressedColor", &engine::Button::pressedColor);
    type.Field("disabledColor", &engine::Button::disabledColor);
}
