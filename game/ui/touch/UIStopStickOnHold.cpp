/*
 * Keeps the stick's movement range at zero until the hold timer ends, then restores it until the
 * pointer lifts. The timer's end event leads to StartStick and the pointer-up event to
 * DoOnPointerUp, both subscribed only between OnEnable and OnDisable.
 */
#include "game/ui/touch/UIStopStickOnHold.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

void UIStopStickOnHold::Awake() {
    StartHoldChecker();
    stick = GetComponent<MyOnScreenStick>();
    if (!stick) return;
    // Must be read before the range is zeroed below, or StartStick would restore zero and the
    // stick would never move.
    startMovementRange = stick->movementRange();
    stick->SetMovementRange(0.0f);
}

void UIStopStickOnHold::OnEnable() {
    if (Vorlan::Timer::Timer* timer = holdTimer())
        timer->OnTimerEnd.Add(this, &UIStopStickOnHold::StartStick);
    onPointerUp.Add(this, &UIStopStickOnHold::DoOnPointerUp);
}

void UIStopStickOnHold::OnDisable() {
    UIHoldChecker::OnDisable();
    if (Vorlan::Timer::Timer* timer = holdTimer())
        timer->OnTimerEnd.Remove(this, &UIStopStickOnHold::StartStick);
    onPointerUp.Remove(this, &UIStopStickOnHold::DoOnPointerUp);
}

void UIStopStickOnHold::StartStick() {
    if (stick) stick->SetMovementRange(startMovementRange);
}

void UIStopStickOnHold::DoOnPointerUp() {
    if (stick) stick->SetMovementRange(0.0f);
}

HORDA_REFLECT_COMPONENT(UIStopStickOnHold, "UIStopStickOnHold", UIHoldChecker) {
    type.Method("StartStick", &UIStopStickOnHold::StartStick);
    type.Method("DoOnPointerUp", &UIStopStickOnHold::DoOnPointerUp);
}
