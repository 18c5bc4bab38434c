/*
 * Gives the wrapper's player actions their names and connects receivers to them. Each accessor
 * reads a fixed index of wrapper->playerActions, and CALLBACKS lists the receiver methods under
 * the same indices, so a change of order must be made in both. The receiver list lives in the
 * wrapper, which means that all views of one wrapper share it. AddCallbacks and RemoveCallbacks
 * change the list and the subscriptions together, while UnregisterCallbacks changes the
 * subscriptions alone.
 */
#include "game/player/PlayerActions.h"

#include <algorithm>
#include <array>

#include "game/player/Controls.h"
#include "game/player/IPlayerActions.h"

namespace {

using Callback = void (IPlayerActions::*)(const IPlayerActions::CallbackContext&);

// Same order as the map's actions.
constexpr std::array<Callback, Controls::PLAYER_ACTION_COUNT> CALLBACKS = {
    &IPlayerActions::OnHorizontal, &IPlayerActions::OnVertical,  &IPlayerActions::OnDeltaCam,
    &IPlayerActions::OnRun,        &IPlayerActions::OnJump,      &IPlayerActions::OnShoot,
    &IPlayerActions::OnAim,        &IPlayerActions::OnReload,    &IPlayerActions::OnDrop,
    &IPlayerActions::OnDeltaCamX,  &IPlayerActions::OnDeltaCamY, &IPlayerActions::OnCrouch,
    &IPlayerActions::OnGun1,       &IPlayerActions::OnGun2,      &IPlayerActions::OnGun3,
    &IPlayerActions::OnBuy,        &IPlayerActions::OnPause,     &IPlayerActions::OnDeltaCamNoMobile,
    &IPlayerActions::OnVRMovement, &IPlayerActions::OnVRGrab,
};

}  // namespace

engine::InputAction& PlayerActions::Horizontal() const {
    return *wrapper->playerActions[0];
}
engine::InputAction& PlayerActions::Vertical() const {
    return *wrapper->playerActions[1];
}
engine::InputAction& PlayerActions::DeltaCam() const {
    return *wrapper->playerActions[2];
}
engine::InputAction& PlayerActions::Run() const {
    return *wrapper->playerActions[3];
}
engine::InputAction& PlayerActions::Jump() const {
    return *wrapper->playerActions[4];
}
engine::InputAction& PlayerActions::Shoot() const {
    return *wrapper->playerActions[5];
}
engine::InputAction& PlayerActions::Aim() const {
    return *wrapper->playerActions[6];
}
engine::InputAction& PlayerActions::Reload() const {
    return *wrapper->playerActions[7];
}
engine::InputAction& PlayerActions::Drop() const {
    return *wrapper->playerActions[8];
}
// The index follows the map's order, not the grouping by name: 9 comes after Drop at 8, while
// DeltaCam is at 2.
engine::InputAction& PlayerActions::DeltaCamX() const {
    return *wrapper->playerActions[9];
}
engine::InputAction& PlayerActions::DeltaCamY() const {
    return *wrapper->playerActions[10];
}
engine::InputAction& PlayerActions::Crouch() const {
    return *wrapper->playerActions[11];
}
engine::InputAction& PlayerActions::Gun1() const {
    return *wrapper->playerActions[12];
}
engine::InputAction& PlayerActions::Gun2() const {
    return *wrapper->playerActions[13];
}
engine::InputAction& PlayerActions::Gun3() const {
    return *wrapper->playerActions[14];
}
engine::InputAction& PlayerActions::Buy() const {
    return *wrapper->playerActions[15];
}
engine::InputAction& PlayerActions::Pause() const {
    return *wrapper->playerActions[16];
}
engine::InputAction& PlayerActions::DeltaCamNoMobile() const {
    return *wrapper->playerActions[17];
}
engine::InputAction& PlayerActions::VRMovement() const {
    return *wrapper->playerActions[18];
}
engine::InputAction& PlayerActions::VRGrab() const {
    return *wrapper->playerActions[19];
}

engine::InputActionMap& PlayerActions::Get() const {
    return *wrapper->playerMap;
}

// A receiver already on the list is refused, so its methods are not added to the same events a
// second time.
void PlayerActions::AddCallbacks(IPlayerActions* instance) const {
    auto& receivers = wrapper->playerReceivers;
    if (!instance || std::find(receivers.begin(), receivers.end(), instance) != receivers.end()) return;
    receivers.push_back(instance);
    // The index i picks both the action and its method: i = 4 ties Jump to OnJump. One method
    // serves all three phases, so the receiver has to tell them apart by the context.
    for (std::size_t i = 0; i < CALLBACKS.size(); ++i) {
        engine::InputAction& action = *wrapper->playerActions[i];
        action.started.Add(instance, CALLBACKS[i]);
        action.performed.Add(instance, CALLBACKS[i]);
        action.canceled.Add(instance, CALLBACKS[i]);
    }
}

// Each Remove names the same receiver and method pair that AddCallbacks added. A receiver
// unregistered here directly stays on the list, so AddCallbacks would then ignore it;
// RemoveCallbacks makes it possible to add it again.
void PlayerActions::UnregisterCallbacks(IPlayerActions* instance) const {
    if (!instance) return;
    for (std::size_t i = 0; i < CALLBACKS.size(); ++i) {
        engine::InputAction& action = *wrapper->playerActions[i];
        action.started.Remove(instance, CALLBACKS[i]);
        action.performed.Remove(instance, CALLBACKS[i]);
        action.canceled.Remove(instance, CALLBACKS[i]);
    }
}

void PlayerActions::RemoveCallbacks(IPlayerActions* instance) const {
    auto& receivers = wrapper->playerReceivers;
    const auto it = std::find(receivers.begin(), receivers.end(), instance);
    // A null pointer also ends here, because AddCallbacks never lists one.
    if (it == receivers.end()) return;
    receivers.erase(it);
    UnregisterCallbacks(instance);
}

void PlayerActions::SetCallbacks(IPlayerActions* instance) const {
    // RemoveCallbacks would erase from the list while this loop walks it, so the subscriptions go
    // first and the list is cleared afterwards.
    for (IPlayerActions* listed : wrapper->playerReceivers) UnregisterCallbacks(listed);
    wrapper->playerReceivers.clear();
    // With null nothing is added, which leaves the map without receivers.
    AddCallbacks(instance);
}
