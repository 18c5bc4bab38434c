#pragma once
// The one place the game asks about the player's input: press and release edges that
// hold for exactly one frame, continuous values, the look delta with its touch rules,
// the held-buy event, the mouse cursor and the virtual-reality start-up.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/InputAction.h"
#include "game/player/Controls.h"

namespace engine {
class InputSystem;
}
class MyOnScreenStick;
class UITapChecker;

class InputManager : public engine::Component {
public:
    using CallbackContext = engine::InputAction::CallbackContext;

    /// Touch look multiplier: touch deltas are used as delivered.
    static constexpr float _mobileSensiblityMultiplier = 1.0f;
    /// Runs after every other component in each per-frame pass, so the edge flags are
    /// cleared only once every reader has seen them.
    static constexpr int EXECUTION_ORDER = 10000;

    /// Cached instance for Singleton; the component never sets it itself.
    static inline engine::Ref<InputManager> Instance;
    /// The cached instance, or the first active InputManager of the scene (then cached); null when none.
    static InputManager* Singleton();

    /// On-screen controls whose touches must not turn the camera.
    std::vector<engine::Ref<engine::GameObject>> farButtons;
    /// Radius in screen pixels around a far button, and the shoot button, that counts as touching it.
    float maxDistToLeftStick = 0.0f;
    /// Raised when Buy has been held for the hold time.
    engine::Event<> onHeldBuy;
    /// taps[i] is the tap checker on farButtons[i]; built when created.
    std::vector<engine::Ref<UITapChecker>> taps;
    /// The stick part of the on-screen shoot button.
    engine::Ref<MyOnScreenStick> shootStick;
    /// The tap checker of the on-screen shoot button.
    engine::Ref<UITapChecker> shootBt_Tap;

    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// The per-frame reset of the edge flags.
    void Update() override;

    bool GetAimDown() const { return aimDown; }
    bool GetAimUp() const { return aimUp; }
    bool GetJumpDown() const { return jumpDown; }
    bool GetCrouchDown() const { return crouchDown; }
    bool GetCrouchUp() const { return crouchUp; }
    bool GetReloadDown() const { return reloadDown; }
    bool GetDropDown() const { return dropDown; }
    bool GetBuyDown() const { return buyDown; }
    bool GetShootDown() const { return shootDown; }
    bool GetShootUp() const { return shootUp; }
    bool GetPauseDown() const { return pauseDown; }

    float GetHorizontal() const;
    float GetVertical() const;
    /// This frame's look delta in pixels (touch drag, else mouse and right stick).
    engine::Vector2 GetDeltaCam() const;
    float GetRun() const;
    float GetShoot() const;
    float GetJump() const;
    float GetAim() const;
    float GetReload() const;
    float GetDrop() const;
    float GetCrouch() const;
    float GetBuy() const;

    Controls& GetControls() { return *controls; }
    /// True once the virtual-reality runtime has started.
    bool isUsingVR() const { return usingVR; }

    /// Locks and hides the cursor.
    void LockMouse();
    /// Frees and shows the cursor.
    void FreeMouse();
    /// Raises onHeldBuy if anyone listens.
    void ExecuteBuyEvent();

    // Phase handlers, each fed with the notifications of the action of its name.
    void DoJump(const CallbackContext& context);
    void DoAim(const CallbackContext& context);
    void DoShoot(const CallbackContext& context);
    void DoCrouch(const CallbackContext& context);
    void DoReload(const CallbackContext& context);
    void DoDrop(const CallbackContext& context);
    void DoBuy(const CallbackContext& context);
    void DoPause(const CallbackContext& context);

private:
    engine::Routine StartXR();
    void HeldBuyRelay(const CallbackContext& context);
    void SubscribeHandlers(bool subscribe);

    std::unique_ptr<Controls> controls;
    engine::InputSystem* input = nullptr;
    bool usingVR = false;

    bool aimDown = false;
    bool jumpDown = false;
    bool crouchDown = false;
    bool reloadDown = false;
    bool dropDown = false;
    bool buyDown = false;
    bool shootDown = false;
    bool pauseDown = false;
    bool crouchUp = false;
    bool aimUp = false;
    bool shootUp = false;
};
