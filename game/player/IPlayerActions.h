/*
 * Defines the callback interface through which one object can follow all actions of the "Player"
 * map. Controls keeps its receivers as plain pointers and so does not own them.
 */
#pragma once
// Receiver of every phase notification of the "Player" map, one callback per action.

#include "engine/input/InputAction.h"

// All 20 callbacks are pure, matching PLAYER_ACTION_COUNT, so an implementer must define each one,
// if only with an empty body. The context carries the phase, which a callback has to test when it
// cares only about a press or a release.
class IPlayerActions {
public:
    using CallbackContext = engine::InputAction::CallbackContext;

    // Lets an implementer be destroyed correctly through a pointer to this interface.
    virtual ~IPlayerActions() = default;
    virtual void OnHorizontal(const CallbackContext& context) = 0;
    virtual void OnVertical(const CallbackContext& context) = 0;
    virtual void OnDeltaCam(const CallbackContext& context) = 0;
    virtual void OnRun(const CallbackContext& context) = 0;
    virtual void OnJump(const CallbackContext& context) = 0;
    virtual void OnShoot(const CallbackContext& context) = 0;
    virtual void OnAim(const CallbackContext& context) = 0;
    virtual void OnReload(const CallbackContext& context) = 0;
    virtual void OnDrop(const CallbackContext& context) = 0;
    virtual void OnDeltaCamX(const CallbackContext& context) = 0;
    virtual void OnDeltaCamY(const CallbackContext& context) = 0;
    virtual void OnCrouch(const CallbackContext& context) = 0;
    virtual void OnGun1(const CallbackContext& context) = 0;
    virtual void OnGun2(const CallbackContext& context) = 0;
    virtual void OnGun3(const CallbackContext& context) = 0;
    virtual void OnBuy(const CallbackContext& context) = 0;
    virtual void OnPause(const CallbackContext& context) = 0;
    virtual void OnDeltaCamNoMobile(const CallbackContext& context) = 0;
    virtual void OnVRMovement(const CallbackContext& context) = 0;
    virtual void OnVRGrab(const CallbackContext& context) = 0;
};
