/*
 * Chooses between a tap and a held press of the button by how far the finger moved. Pointer down
 * stores the nearest touch position; when the hold timer ends, DoOnTimerEnd compares the nearest
 * touch at that moment with the stored one. If the finger lifts earlier, OnPointerUp compares the
 * event's own press and release positions instead.
 */
#include "game/ui/touch/UIWaitForAction.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace {
// Shared marker: NearestTouchPosition returns it on both axes and DoOnTimerEnd tests for exactly
// this value, so the two must stay in step.
constexpr float NO_TOUCH = std::numeric_limits<float>::max();
}

engine::Vector2 UIWaitForAction::NearestTouchPosition(engine::Vector2 point) {
    engine::Vector2 nearest(NO_TOUCH, NO_TOUCH);
    engine::Runtime* runtime = engine::Runtime::Find();
    const engine::EventSystem* events = runtime ? runtime->GetSubsystem<engine::EventSystem>() : nullptr;
    if (!events) return nearest;
    // Starts above every finite distance, so the first finger down is accepted however far away it
    // is.
    float best = std::numeric_limits<float>::infinity();
    for (const engine::PointerSample& p : events->CurrentPointers()) {
        // Fingers only, and only those still down: the mouse and lifted fingers are no touches.
        if (p.id == engine::PointerEventData::MOUSE_POINTER_ID || !p.pressed) continue;
        const float distance = glm::distance(p.position, point);
        if (distance < best) {
            best = distance;
            nearest = p.position;
        }
    }
    return nearest;
}

void UIWaitForAction::Awake() {
    StartHoldChecker();
    bt = GetComponent<OnScreenNoDragButton>();
}

void UIWaitForAction::OnEnable() {
    if (Vorlan::Timer::Timer* timer = holdTimer())
        timer->OnTimerEnd.Add(this, &UIWaitForAction::DoOnTimerEnd);
    onPointerDown.Add(this, &UIWaitForAction::DoOnPointerDown);
}

void UIWaitForAction::OnDisable() {
    UIHoldChecker::OnDisable();
    if (Vorlan::Timer::Timer* timer = holdTimer())
        timer->OnTimerEnd.Remove(this, &UIWaitForAction::DoOnTimerEnd);
    onPointerDown.Remove(this, &UIWaitForAction::DoOnPointerDown);
}

void UIWaitForAction::OnPointerUp(const engine::PointerEventData* eventData) {
    const Vorlan::Timer::Timer* timer = holdTimer();
    // No time left means the hold has ended and the press belongs to DoOnTimerEnd, so no tap is
    // added. Without a timer the hold never counts as ended.
    const bool holdEnded = timer && timer->tempoRestante == 0.0f;
    // With maxDistance 20, a press at (100, 100) released at (103, 104) moved 5 and taps. The
    // comparison is strict, so a maxDistance of 0 rejects even a still finger.
    if (tapped() && !holdEnded && eventData && bt &&
        glm::distance(eventData->position, eventData->pressPosition) < maxDistance)
        bt->Tap();
    // Runs after the test above, which needs tapped() as it was before the release.
    UIHoldChecker::OnPointerUp(eventData);
}

void UIWaitForAction::DoOnPointerDown() {
    deltaOnPointerDown = NearestTouchPosition(engine::Vector2(transform().position()));
}

void UIWaitForAction::DoOnTimerEnd() {
    engine::Log::Error("Entrando");
    const engine::Vector2 now = NearestTouchPosition(engine::Vector2(transform().position()));
    // Without a finger there is nothing to compare: the "no touch" marker never presses.
    if (now.x == NO_TOUCH && now.y == NO_TOUCH) return;
    // If no touch was found at pointer down, the stored marker makes this distance overflow to
    // infinity, so nothing is pressed.
    if (glm::distance(now, deltaOnPointerDown) < maxDistance && bt) bt->SendValue(1.0f);
}

HORDA_REFLECT_COMPONENT(UIWaitForAction, "UIWaitForAction", UIHoldChecker) {
    type.Field("maxDistance", &UIWaitForAction::maxDistance);
    type.Method("DoOnPointerDown", &UIWaitForAction::DoOnPointerDown);
    type.Method("DoOnTimerEnd", &UIWaitForAction::DoOnTimerEnd);
}
