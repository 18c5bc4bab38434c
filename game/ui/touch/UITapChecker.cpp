/*
 * Keeps a flag set between pointer down and pointer up, and raises an event just before each
 * change.
 */
#include "game/ui/touch/UITapChecker.h"

#include "engine/reflect/Reflect.h"

void UITapChecker::OnPointerDown(const engine::PointerEventData* /*eventData*/) {
    onPointerDown.Invoke();
    isTapped = true;
}

void UITapChecker::OnPointerUp(const engine::PointerEventData* /*eventData*/) {
    onPointerUp.Invoke();
    isTapped = false;
}

HORDA_REFLECT_COMPONENT(UITapChecker, "UITapChecker", engine::Component) {}
