/*
 * Advances the hold timer only while a pointer is down; lifting the finger or disabling the
 * component resets it, so each touch starts counting afresh.
 */
#include "game/ui/touch/UIHoldChecker.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

void UIHoldChecker::StartHoldChecker() {
    if (!timer) timer = std::make_unique<Vorlan::Timer::Timer>(holdTime);
}

void UIHoldChecker::Start() {
    StartHoldChecker();
}

void UIHoldChecker::Update() {
    if (isTapped && timer) timer->Tick(engine::Time::deltaTime());
}

void UIHoldChecker::OnDisable() {
    // No onPointerUp is raised here, so its listeners do not hear of a hold cut short by
    // disabling.
    isTapped = false;
    if (timer) timer->Reset();
}

void UIHoldChecker::OnPointerDown(const engine::PointerEventData* /*eventData*/) {
    onPointerDown.Invoke();
    isTapped = true;
}

void UIHoldChecker::OnPointerUp(const engine::PointerEventData* /*eventData*/) {
    onPointerUp.Invoke();
    isTapped = false;
    if (timer) timer->Reset();
}

HORDA_REFLECT_COMPONENT(UIHoldChecker, "UIHoldChecker", engine::Component) {
    type.Field("holdTime", &UIHoldChecker::holdTime);
}
