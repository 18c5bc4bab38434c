/*
 * Gathers player input from the action map, the touch screen and the headset, and offers it in two
 * forms. Action callbacks raise one-shot flags for presses and releases, which Update clears,
 * while the Get methods read present values directly. Awake creates the controls that the other
 * methods use without a check, so it must come first. It also starts the XR routine, whose result
 * in usingVR decides where movement is read from.
 */
#include "game/player/InputManager.h"

#include <glm/geometric.hpp>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/XrRuntime.h"
#include "engine/reflect/Reflect.h"
#include "game/core/DoOnPlayerLost.h"
#include "game/ui/touch/MyOnScreenStick.h"
#include "game/ui/touch/UITapChecker.h"

InputManager* InputManager::Singleton() {
    if (!Instance) Instance = engine::FindObjectOfType<InputManager>();
    return Instance.Get();
}

void InputManager::Awake() {
    controls = std::make_unique<Controls>();
    input = engine::InputSystem::Instance();
    taps.clear();
    // Each far button gets an entry, even an empty one, so that taps[j] belongs to farButtons[j]
    // in GetDeltaCam.
    for (const auto& button : farButtons)
        taps.emplace_back(button ? button->GetComponent<UITapChecker>() : nullptr);
    StartRoutine(StartXR());
}

// Runs as a routine over several frames. Until the loader reports an active device, usingVR is not
// set here and the game keeps running meanwhile.
engine::Routine InputManager::StartXR() {
    engine::XrRuntime& xr = engine::XrRuntime::Instance();
    // Each scene load starts again; only the run's first attempt is worth the player's eye.
    const engine::LogLevel level =
        xr.CountStartUpAttempt() ? engine::LogLevel::WARNING : engine::LogLevel::DEBUG;
    engine::Log::Write(level, "Initializing XR...");
    xr.InitializeLoader();
    // Loader start-up takes at least a frame, so the first frame always plays flat.
    co_await engine::NextFrame{};
    co_await engine::WaitUntil{[&xr] { return xr.IsInitializationComplete(); }};
    if (!xr.HasActiveLoader()) {
        usingVR = false;
        engine::Log::Write(level, "Initializing XR Failed. Check Editor or Player log for details.");
        co_return;
    }
    engine::Log::Warning("Starting XR...");
    // From here on GetHorizontal and GetVertical read the VR movement action, and Update derives
    // dropDown from the right grip.
    usingVR = true;
    xr.StartSubsystems();
}

void InputManager::OnEnable() {
    controls->Player().Enable();
    SubscribeHandlers(true);
    // Buy's performed phase now has two listeners: DoBuy, which reacts only to the start, and this
    // relay, which fires the held-buy event.
    controls->Player().Buy().performed.Add(this, &InputManager::HeldBuyRelay);
}

void InputManager::OnDisable() {
    // The map's cancels still reach the handlers, so a held button ends with its release edge.
    controls->Player().Disable();
    controls->Player().Buy().performed.Remove(this, &InputManager::HeldBuyRelay);
    SubscribeHandlers(false);
}

// Adds or removes the same links from one table, so the two directions cannot drift apart. Eight
// actions with three phases each make 24 links, and a new button needs just one more row.
void InputManager::SubscribeHandlers(bool subscribe) {
    using Handler = void (InputManager::*)(const CallbackContext&);
    const PlayerActions player = controls->Player();
    const std::pair<engine::InputAction*, Handler> wiring[] = {
        {&player.Jump(), &InputManager::DoJump},     {&player.Aim(), &InputManager::DoAim},
        {&player.Shoot(), &InputManager::DoShoot},   {&player.Crouch(), &InputManager::DoCrouch},
        {&player.Reload(), &InputManager::DoReload}, {&player.Drop(), &InputManager::DoDrop},
        {&player.Buy(), &InputManager::DoBuy},       {&player.Pause(), &InputManager::DoPause},
    };
    for (const auto& [action, handler] : wiring) {
        for (engine::Event<const CallbackContext&>* phase :
             {&action->started, &action->performed, &action->canceled}) {
            if (subscribe)
                phase->Add(this, handler);
            else
                phase->Remove(this, handler);
        }
    }
}

// A flag raised by a handler lasts until this runs next, so readers must look at it before then.
// Clearing is what makes one press count once rather than for as long as the button is held.
void InputManager::Update() {
    crouchUp = false;
    aimUp = false;
    aimDown = false;
    jumpDown = false;
    crouchDown = false;
    reloadDown = false;
    // In the headset the gun drops whenever the right grip is not held.
    dropDown = usingVR && !(controls->Player().VRGrab().ReadValue<float>() > 0.0f);
    buyDown = false;
    shootDown = false;
    shootUp = false;
    pauseDown = false;
}

// Headset movement arrives as one two-axis action, of which this takes x and GetVertical y; the
// flat controls have a separate action per axis.
float InputManager::GetHorizontal() const {
    PlayerActions player = controls->Player();
    return usingVR ? player.VRMovement().ReadValue<engine::Vector2>().x
                   : player.Horizontal().ReadValue<float>();
}

float InputManager::GetVertical() const {
    PlayerActions player = controls->Player();
    return usingVR ? player.VRMovement().ReadValue<engine::Vector2>().y
                   : player.Vertical().ReadValue<float>();
}

// Prefers the touch movement and falls back to the look action when no touch moves the camera.
// Touches on far buttons are left out so that pressing them does not turn the view.
engine::Vector2 InputManager::GetDeltaCam() const {
    engine::Vector2 delta{0.0f, 0.0f};
    bool shootTouched = false;
    if (input) {
        for (const engine::Touch& touch : input->touches()) {
            bool onFarButton = false;
            for (std::size_t j = 0; j < farButtons.size() && !onFarButton; ++j) {
                engine::GameObject* button = farButtons[j].Get();
                UITapChecker* tap = j < taps.size() ? taps[j].Get() : nullptr;
                // A button without a tap checker cannot claim a touch, so a finger on it still
                // steers the camera.
                if (!button || !tap) continue;
                const engine::Vector3 at = button->transform().position();
                // Both tests must hold: the finger is within maxDistToLeftStick of the button's
                // centre and the button reports a tap. A finger that merely slides past keeps
                // turning the view.
                onFarButton =
                    glm::distance(touch.position, engine::Vector2(at.x, at.y)) < maxDistToLeftStick &&
                    tap->tapped();
            }
            if (onFarButton) continue;
            // The last touch that is not on a far button wins, moving or not.
            delta = touch.deltaPosition * _mobileSensiblityMultiplier;
            // Unlike a far button, the shoot button does not discard the touch. It is only noted,
            // because the decision depends on the stick, which is checked after the loop.
            if (UITapChecker* shoot = shootBt_Tap.Get()) {
                const engine::Vector3 at = shoot->transform().position();
                if (glm::distance(touch.position, engine::Vector2(at.x, at.y)) < maxDistToLeftStick)
                    shootTouched = shootTouched || shoot->tapped();
            }
        }
    }
    // A still finger gives a zero delta and so falls through to the look action, just as having no
    // touches does.
    if (delta != engine::Vector2(0.0f, 0.0f)) {
        if (!shootTouched) return delta;
        // A finger resting on a freshly pressed shoot button does not turn the camera until
        // its stick wakes up after the hold.
        const MyOnScreenStick* stick = shootStick.Get();
        if (stick && stick->movementRange() > 0.0f) return delta;
    }
    return controls->Player().DeltaCamNoMobile().ReadValue<engine::Vector2>();
}

// This and the getters below report the action's present value, so they stay non-zero during a
// hold and do not depend on the flags Update clears.
float InputManager::GetRun() const {
    return controls->Player().Run().ReadValue<float>();
}
float InputManager::GetShoot() const {
    return controls->Player().Shoot().ReadValue<float>();
}
float InputManager::GetJump() const {
    return controls->Player().Jump().ReadValue<float>();
}
float InputManager::GetAim() const {
    return controls->Player().Aim().ReadValue<float>();
}
float InputManager::GetReload() const {
    return controls->Player().Reload().ReadValue<float>();
}
float InputManager::GetDrop() const {
    return controls->Player().Drop().ReadValue<float>();
}
float InputManager::GetCrouch() const {
    return controls->Player().Crouch().ReadValue<float>();
}
float InputManager::GetBuy() const {
    return controls->Player().Buy().ReadValue<float>();
}

// Lock state and visibility change together, here and in FreeMouse, so a free cursor is never left
// hidden by this pair.
void InputManager::LockMouse() {
    engine::Cursor::SetLockState(engine::CursorLockMode::LOCKED);
    engine::Cursor::SetVisible(false);
}

void InputManager::FreeMouse() {
    engine::Cursor::SetLockState(engine::CursorLockMode::NONE);
    engine::Cursor::SetVisible(true);
}

// Shared by the Buy action, through HeldBuyRelay, and by callers that use the registered method
// without any action.
void InputManager::ExecuteBuyEvent() {
    if (!onHeldBuy.Empty()) onHeldBuy.Invoke();
}

void InputManager::HeldBuyRelay(const CallbackContext& /*context*/) {
    ExecuteBuyEvent();
}

// SubscribeHandlers links each handler to all three phases, so the phase test is what keeps a
// performed or canceled notification from counting as another press.
void InputManager::DoJump(const CallbackContext& context) {
    if (context.started()) jumpDown = true;
}

// Both edges are kept because hold-to-zoom needs the release as well as the press. DoShoot and
// DoCrouch work the same way.
void InputManager::DoAim(const CallbackContext& context) {
    if (context.started()) aimDown = true;
    if (context.canceled()) aimUp = true;
}

void InputManager::DoShoot(const CallbackContext& context) {
    if (context.started()) shootDown = true;
    if (context.canceled()) shootUp = true;
}

void InputManager::DoCrouch(const CallbackContext& context) {
    if (context.started()) crouchDown = true;
    if (context.canceled()) crouchUp = true;
}

void InputManager::DoReload(const CallbackContext& context) {
    if (context.started()) reloadDown = true;
}

void InputManager::DoDrop(const CallbackContext& context) {
    if (context.started()) dropDown = true;
}

void InputManager::DoBuy(const CallbackContext& context) {
    if (context.started()) buyDown = true;
}

void InputManager::DoPause(const CallbackContext& context) {
    // Once the player has lost, pause presses are dropped here, so no reader of pauseDown has to
    // test for it.
    if (context.started() && !DoOnPlayerLost::lost) pauseDown = true;
}

// Registers the touch settings and the three methods callable by name; the input flags and usingVR
// are not included.
HORDA_REFLECT_COMPONENT(InputManager, "InputManager", engine::Component) {
    type.Field("farButtons", &InputManager::farButtons);
    type.Field("maxDistToLeftStick", &InputManager::maxDistToLeftStick);
    type.Field("shootStick", &InputManager::shootStick);
    type.Field("shootBt_Tap", &InputManager::shootBt_Tap);
    type.Method("LockMouse", &InputManager::LockMouse);
    type.Method("FreeMouse", &InputManager::FreeMouse);
    type.Method("ExecuteBuyEvent", &InputManager::ExecuteBuyEvent);
}
