#pragma once
// Presses a no-drag button only when the finger stays still through the hold: a finger
// that lands on the button and slides away (to turn the camera) never presses it.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/touch/OnScreenNoDragButton.h"
#include "game/ui/touch/UIHoldChecker.h"

class UIWaitForAction : public UIHoldChecker {
public:
    /// How far the finger may move during the hold and still press, in pixels.
    float maxDistance = 0.0f;
    /// Screen position of the finger at pointer down (a position, despite the name).
    engine::Vector2 deltaOnPointerDown{0.0f};
    /// The no-drag button on the same object, found when created.
    engine::Ref<OnScreenNoDragButton> bt;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// A finger that lifts before the hold ended, still where it landed, taps the button.
    void OnPointerUp(const engine::PointerEventData* eventData) override;

    /// Records where the finger nearest to this control is.
    void DoOnPointerDown();
    /// Presses the button if the nearest finger is still within `maxDistance` of that place.
    void DoOnTimerEnd();

    /// Screen position of the current touch nearest to `point` (ties keep the earlier
    /// touch), or the largest float on both axes when no finger is down.
    static engine::Vector2 NearestTouchPosition(engine::Vector2 point);
};
