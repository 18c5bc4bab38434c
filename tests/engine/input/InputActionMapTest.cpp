/*
 * Drives enabled actions through scripted input and checks which phases they raise and which value
 * they report. Most tests follow one pattern: load an asset, watch an action with a PhaseLog,
 * queue input on the backend, call runtime.Step(), then compare log.Take(). Input reaches the
 * actions during a step, not when the backend is called. Take() empties the log, so each
 * comparison covers only what happened since the one before it.
 */
#include "engine/input/InputActionMap.h"

#include <gtest/gtest.h>

#include "InputFixture.h"

namespace {

using engine::DeviceKind;
using engine::Key;
using engine::Vector2;
using inputtest::Action;
using inputtest::Asset;
using inputtest::Binding;
using inputtest::PhaseLog;
using Phases = std::vector<std::string>;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class InputActionMapTest : public inputtest::InputFixture {};

TEST_F(InputActionMapTest, ButtonStartsWhenActuatedAndPerformsPastThePressPoint) {
    auto asset =
        Load(Asset({Action("Shoot", "Button", "Button")}, {Binding("Shoot", "<Gamepad>/rightTrigger")}));
    // The pad is added after the asset was enabled, so the binding must also pick up devices that
    // arrive later.
    const int pad = backend.AddDevice(DeviceKind::GAMEPAD);
    PhaseLog log;
    log.Watch(*asset->FindAction("Shoot"));
    // Press point 0.5, release point 0.375 (0.75 of it).
    const std::pair<float, Phases> steps[] = {
        {0.3f, {"started"}}, {0.8f, {"performed"}}, {0.9f, {}},           {0.4f, {}},
        {0.3f, {"started"}}, {0.6f, {"performed"}}, {0.0f, {"canceled"}}, {0.0f, {}},
    };
    // The steps depend on each other. 0.9 raises nothing since the action has already performed,
    // and 0.4 nothing since it is still above 0.375. 0.3 falls below that and drops back to
    // started, so 0.6 can perform again with no cancel in between. Only 0.0 cancels.
    for (const auto& [value, expected] : steps) {
        backend.SetControl(pad, "rightTrigger", value);
        runtime.Step();
        EXPECT_EQ(log.Take(), expected) << "trigger at " << value;
        // The value follows the trigger at each step, including those that raise no phase.
        EXPECT_FLOAT_EQ(asset->FindAction("Shoot")->ReadValue<float>(), value);
    }
}

TEST_F(InputActionMapTest, PressAndReleaseInOneFrameRaiseEveryPhaseInThatFrame) {
    auto asset = Load(Asset({Action("Jump", "Button", "Button")}, {Binding("Jump", "<Keyboard>/space")}));
    PhaseLog log;
    log.Watch(*asset->FindAction("Jump"));
    backend.PressKey(Key::SPACE);
    // Both events are queued before the step. Looking only at the key's state at the end of the
    // frame would miss the press, so the events have to be handled one by one.
    backend.ReleaseKey(Key::SPACE);
    runtime.Step();
    EXPECT_EQ(log.Take(), (Phases{"started", "performed", "canceled"}));
    runtime.Step();
    EXPECT_EQ(log.Take(), Phases{});
}

TEST_F(InputActionMapTest, HoldPerformsOnlyAfterItsDuration) {
    struct Case {
        int heldFrames;
        Phases expected;
    };
    // 1/60 s frames; the hold time is 0.4 s. Pressed in one frame and released after
    // `heldFrames` more, the key is down for heldFrames + 1 frames: 23 reach 0.4 s exactly.
    const Case cases[] = {
        {12, {"started", "canceled"}},
        {22, {"started", "canceled"}},
        {23, {"started", "performed", "canceled"}},
        {36, {"started", "performed", "canceled"}},
    };
    // With 22 the key is down for 23 frames, 23/60 = 0.383 s, which is short of 0.4 s and cancels
    // without performing. Each pass ends with the key released, so the next asset starts from a
    // key at rest.
    for (const Case& c : cases) {
        auto asset =
            Load(Asset({Action("Buy", "Button", "Button", "", "Hold")}, {Binding("Buy", "<Keyboard>/f")}));
        PhaseLog log;
        log.Watch(*asset->FindAction("Buy"));
        backend.PressKey(Key::F);
        runtime.Step();
        runtime.Run(c.heldFrames);
        backend.ReleaseKey(Key::F);
        runtime.Step();
        EXPECT_EQ(log.Take(), c.expected) << "held " << c.heldFrames << " frames";
    }
}

TEST_F(InputActionMapTest, PressPerformsOnceAndIgnoresPartialActuation) {
    auto asset = Load(Asset({Action("Gun1", "Button", "Button", "", "Press")},
                            {Binding("Gun1", "<Keyboard>/1"), Binding("Gun1", "<Gamepad>/leftTrigger")}));
    const int pad = backend.AddDevice(DeviceKind::GAMEPAD);
    PhaseLog log;
    log.Watch(*asset->FindAction("Gun1"));
    backend.SetControl(pad, "leftTrigger", 0.3f);
    runtime.Step();
    // A plain button would raise started at 0.3, as the trigger test above shows; with "Press"
    // nothing is raised below the press point.
    EXPECT_EQ(log.Take(), Phases{});
    backend.SetControl(pad, "leftTrigger", 0.0f);
    backend.PressKey(Key::DIGIT1);
    // Holding the key over five frames must give a single performed, not one per frame.
    runtime.Run(5);
    EXPECT_EQ(log.Take(), (Phases{"started", "performed"}));
    backend.ReleaseKey(Key::DIGIT1);
    runtime.Step();
    EXPECT_EQ(log.Take(), Phases{"canceled"});
}

TEST_F(InputActionMapTest, ValueActionPerformsOnEveryChangeAndCancelsAtRest) {
    auto asset =
        Load(Asset({Action("Look", "Value", "Vector2", "", "", true)}, {Binding("Look", "<Mouse>/delta")}));
    engine::InputAction& look = *asset->FindAction("Look");
    PhaseLog log;
    log.Watch(look);
    backend.MoveMouse({2.0f, 1.0f});
    backend.MoveMouse({1.0f, 0.0f});
    runtime.Step();
    // Two moves in one frame perform twice, once per event, but started comes only with the first.
    EXPECT_EQ(log.Take(), (Phases{"started", "performed", "performed"}));
    // Movement within a frame adds up: (2, 1) + (1, 0) = (3, 1).
    EXPECT_EQ(look.ReadValue<Vector2>(), Vector2(3.0f, 1.0f));
    // Steady motion keeps performing without a cancel at the frame boundary.
    backend.MoveMouse({1.0f, 1.0f});
    runtime.Step();
    EXPECT_EQ(log.Take(), Phases{"performed"});
    EXPECT_EQ(look.ReadValue<Vector2>(), Vector2(1.0f, 1.0f));
    // A frame without movement brings the delta back to zero, and that is what cancels the action.
    runtime.Step();
    EXPECT_EQ(log.Take(), Phases{"canceled"});
    EXPECT_EQ(look.ReadValue<Vector2>(), Vector2(0.0f, 0.0f));
}

TEST_F(InputActionMapTest, MostActuatedBindingDrivesAndBindingProcessorsComeFirst) {
    // The stick's dead zone (binding) runs before the action's doubling: 0.525 -> 0.5 -> 1.
    auto asset = Load(Asset(
        {Action("Move", "Value", "Vector2", "ScaleVector2(x=2,y=2)", "", true)},
        {Binding("Move", "<Gamepad>/leftStick", "StickDeadzone"), Binding("Move", "<Gamepad>/rightStick")}));
    engine::InputAction& move = *asset->FindAction("Move");
    const int pad = backend.AddDevice(DeviceKind::GAMEPAD);
    backend.SetControl(pad, "leftStick", Vector2{0.525f, 0.0f});
    // The right stick's 0.3 is less than the left stick's 0.525 raw or 0.5 processed, so it must
    // add nothing to the result and y stays 0.
    backend.SetControl(pad, "rightStick", Vector2{0.0f, 0.3f});
    runtime.Step();
    EXPECT_NEAR(move.ReadValue<Vector2>().x, 1.0f, 1e-5f);
    EXPECT_NEAR(move.ReadValue<Vector2>().y, 0.0f, 1e-5f);
    backend.SetControl(pad, "leftStick", Vector2{0.0f, 0.0f});
    runtime.Step();
    // With the left stick at rest the right one takes over. Its binding has no dead zone, so only
    // the action's doubling applies: 0.3 * 2 = 0.6. A dead zone would have given (0.3 - 0.125) /
    // 0.8 * 2 = 0.4375.
    EXPECT_NEAR(move.ReadValue<Vector2>().y, 0.6f, 1e-5f);
}

TEST_F(InputActionMapTest, InitialStateCheckSeesControlsHeldBeforeEnabling) {
    const std::string json =
        Asset({Action("Checked", "Value", "Axis", "", "", true), Action("Plain", "Button", "Button")},
              {Binding("Checked", "<Keyboard>/space"), Binding("Plain", "<Keyboard>/space")});
    // The press is consumed by a step before the asset exists, so no key event is left for the
    // actions to react to.
    backend.PressKey(Key::SPACE);
    runtime.Step();
    auto asset = Load(json);
    PhaseLog checked, plain;
    checked.Watch(*asset->FindAction("Checked"));
    plain.Watch(*asset->FindAction("Plain"));
    // The logs are attached after Load has enabled the asset, and "Checked" still records both
    // phases: the initial check takes place in the step, not inside Enable().
    runtime.Step();
    EXPECT_EQ(checked.Take(), (Phases{"started", "performed"}));
    EXPECT_EQ(plain.Take(), Phases{});
    EXPECT_FLOAT_EQ(asset->FindAction("Checked")->ReadValue<float>(), 1.0f);
    EXPECT_FLOAT_EQ(asset->FindAction("Plain")->ReadValue<float>(), 0.0f);
    backend.ReleaseKey(Key::SPACE);
    runtime.Step();
    EXPECT_EQ(checked.Take(), Phases{"canceled"});
    // "Plain" never started, so letting go of the key gives it nothing to cancel.
    EXPECT_EQ(plain.Take(), Phases{});
}

TEST_F(InputActionMapTest, DisablingCancelsWhatIsHeldThenStaysSilentAtZero) {
    auto asset = Load(Asset({Action("Run", "Button", "Button")}, {Binding("Run", "<Keyboard>/leftShift")}));
    engine::InputAction& run = *asset->FindAction("Run");
    PhaseLog log;
    log.Watch(run);
    backend.PressKey(Key::LEFT_SHIFT);
    runtime.Step();
    EXPECT_EQ(log.Take(), (Phases{"started", "performed"}));
    asset->Disable();
    // No step lies between Disable() and this check: the cancel is raised inside the call itself.
    EXPECT_EQ(log.Take(), Phases{"canceled"});
    EXPECT_EQ(run.phase(), engine::InputActionPhase::DISABLED);
    backend.ReleaseKey(Key::LEFT_SHIFT);
    // A fresh press while disabled must leave no trace, neither a phase nor a value.
    backend.PressKey(Key::LEFT_SHIFT);
    runtime.Run(3);
    EXPECT_EQ(log.Take(), Phases{});
    EXPECT_FLOAT_EQ(run.ReadValue<float>(), 0.0f);
}

TEST_F(InputActionMapTest, LayoutLettersFollowTheKeyboardLayout) {
    auto asset = Load(Asset({Action("Left", "Button", "Button"), Action("Reload", "Button", "Button")},
                            {Binding("Left", "<Keyboard>/#(A)"), Binding("Reload", "<Keyboard>/r")}));
    // A French layout: the letter A sits where a US keyboard has Q.
    backend.SetLayoutLetter('a', Key::Q);
    backend.SetLayoutLetter('q', Key::A);
    // Key::A names a position on the keyboard. Under this layout it types q, so the #(A) binding
    // stays at 0.
    backend.PressKey(Key::A);
    runtime.Step();
    EXPECT_FLOAT_EQ(asset->FindAction("Left")->ReadValue<float>(), 0.0f);
    backend.PressKey(Key::Q);
    backend.PressKey(Key::R);
    runtime.Step();
    EXPECT_FLOAT_EQ(asset->FindAction("Left")->ReadValue<float>(), 1.0f);
    // "<Keyboard>/r" has no #() and names the key itself, so changing where letters sit does not
    // affect it.
    EXPECT_FLOAT_EQ(asset->FindAction("Reload")->ReadValue<float>(), 1.0f);
}

TEST_F(InputActionMapTest, DevicesComingAndGoingAreResolvedAgain) {
    auto asset =
        Load(Asset({Action("Jump", "Button", "Button")}, {Binding("Jump", "<Gamepad>/buttonSouth")}));
    engine::InputAction& jump = *asset->FindAction("Jump");
    PhaseLog log;
    log.Watch(jump);
    const int first = backend.AddDevice(DeviceKind::GAMEPAD);
    const int second = backend.AddDevice(DeviceKind::GAMEPAD);
    // The second pad is used, so the binding has to reach beyond the first gamepad.
    backend.SetControl(second, "buttonSouth", 1.0f);
    runtime.Step();
    EXPECT_EQ(log.Take(), (Phases{"started", "performed"}));
    // Removed with its button still down: no release event is sent, yet the action must not stay
    // pressed.
    backend.RemoveDevice(second);
    runtime.Step();
    EXPECT_EQ(log.Take(), Phases{"canceled"});
    backend.SetControl(first, "buttonSouth", 1.0f);
    runtime.Step();
    EXPECT_EQ(log.Take(), (Phases{"started", "performed"}));
}

TEST_F(InputActionMapTest, BindingMaskAndDeviceRestrictionLeaveOtherBindingsOut) {
    auto asset = Load(Asset({Action("Jump", "Button", "Button")},
                            {Binding("Jump", "<Keyboard>/space"), Binding("Jump", "<Gamepad>/buttonSouth")}));
    engine::InputAction& jump = *asset->FindAction("Jump");
    const int pad = backend.AddDevice(DeviceKind::GAMEPAD);
    engine::InputBinding mask;
    mask.path = "<Gamepad>/buttonSouth";
    // The mask lets only the gamepad binding through, so the space key pressed next must not reach
    // the action.
    asset->SetBindingMask(mask);
    backend.PressKey(Key::SPACE);
    runtime.Step();
    EXPECT_FLOAT_EQ(jump.ReadValue<float>(), 0.0f);
    asset->SetBindingMask(std::nullopt);
    // Relies on the keyboard being first in the device list.
    const int keyboardId = input.devices().front()->id();
    asset->SetDevices(std::vector<int>{keyboardId});
    backend.SetControl(pad, "buttonSouth", 1.0f);
    // Space was still held from the masked part. Releasing it leaves the pad's button as the only
    // possible source of a value, and that device is now excluded.
    backend.ReleaseKey(Key::SPACE);
    runtime.Step();
    EXPECT_FLOAT_EQ(jump.ReadValue<float>(), 0.0f);
    asset->SetDevices(std::nullopt);
    // The south button has been down since before the restriction was lifted; the next step reads
    // it without a new press.
    runtime.Step();
    EXPECT_FLOAT_EQ(jump.ReadValue<float>(), 1.0f);
}

}  // namespace
