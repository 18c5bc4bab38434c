#pragma once
// A light view of the "Player" map of a Controls wrapper: one accessor per action and
// the registration of IPlayerActions receivers.

#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"

class Controls;
class IPlayerActions;

struct PlayerActions {
    explicit PlayerActions(Controls& wrapper) : wrapper(&wrapper) {}

    engine::InputAction& Horizontal() const;
    engine::InputAction& Vertical() const;
    engine::InputAction& DeltaCam() const;
    engine::InputAction& Run() const;
    engine::InputAction& Jump() const;
    engine::InputAction& Shoot() const;
    engine::InputAction& Aim() const;
    engine::InputAction& Reload() const;
    engine::InputAction& Drop() const;
    engine::InputAction& DeltaCamX() const;
    engine::InputAction& DeltaCamY() const;
    engine::InputAction& Crouch() const;
    engine::InputAction& Gun1() const;
    engine::InputAction& Gun2() const;
    engine::InputAction& Gun3() const;
    engine::InputAction& Buy() const;
    engine::InputAction& Pause() const;
    engine::InputAction& DeltaCamNoMobile() const;
    engine::InputAction& VRMovement() const;
    engine::InputAction& VRGrab() const;

    /// The "Player" map itself.
    engine::InputActionMap& Get() const;
    void Enable() const { Get().Enable(); }
    void Disable() const { Get().Disable(); }
    bool enabled() const { return Get().enabled(); }
    operator engine::InputActionMap&() const { return Get(); }

    /// Registers `instance` for the started, performed and canceled notifications of every
    /// action, in map order; nothing for null or an already registered receiver.
    void AddCallbacks(IPlayerActions* instance) const;
    /// Removes the 60 subscriptions of `instance`; the receiver list is left alone.
    void UnregisterCallbacks(IPlayerActions* instance) const;
    /// Takes `instance` off the list and, only if it was on it, unregisters it.
    void RemoveCallbacks(IPlayerActions* instance) const;
    /// Unregisters every listed receiver, empties the list, then adds `instance`.
    void SetCallbacks(IPlayerActions* instance) const;

private:
    Controls* wrapper;
};
