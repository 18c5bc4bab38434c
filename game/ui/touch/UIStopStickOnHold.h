#pragma once
// A stick that wakes only after a hold: the shoot button's stick stays inert while a
// quick tap fires, and starts aiming once the finger has rested for the hold time.

#include "engine/core/Ref.h"
#include "game/ui/touch/MyOnScreenStick.h"
#include "game/ui/touch/UIHoldChecker.h"

class UIStopStickOnHold : public UIHoldChecker {
public:
    /// The stick on the same object, found when created.
    engine::Ref<MyOnScreenStick> stick;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Gives the stick back its configured range.
    void StartStick();
    /// Makes the stick inert again.
    void DoOnPointerUp();

protected:
    /// The stick's configured range, taken when created.
    float startMovementRange = 0.0f;
};
