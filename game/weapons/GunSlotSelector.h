#pragma once
// Lets the player choose a gun slot with the Gun1, Gun2 and Gun3 actions of the input
// map (number keys, gamepad shoulder buttons). Lives on the player object beside the
// inventory; HUD slot buttons can instead call PlayerInventory.SelectGun directly.

#include "engine/core/Component.h"
#include "engine/input/InputAction.h"

class GunSlotSelector : public engine::Component {
public:
    using CallbackContext = engine::InputAction::CallbackContext;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// Selects slot 0, 1 or 2 of the inventory, if there is one.
    void SelectSlot(int index);
    void SelectGun1() { SelectSlot(0); }
    void SelectGun2() { SelectSlot(1); }
    void SelectGun3() { SelectSlot(2); }

private:
    void OnGun1(const CallbackContext& context);
    void OnGun2(const CallbackContext& context);
    void OnGun3(const CallbackContext& context);
    void Subscribe(bool subscribe);

    bool subscribed = false;
    bool started = false;
};
