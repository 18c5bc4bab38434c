/*
 * Tests the input system as a whole: touches, mouse-as-touch, key and button edges, hand usages,
 * pointers for the UI, cursor state and quitting. Scripted events wait in the backend until
 * runtime.Step() takes them in, and the state read from input or from an action describes that
 * frame. Several tests therefore step again without new input, to show what lasts for one frame
 * and what persists. The two cursor tests replace the backend with one that records calls.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/input/Cursor.h"
#include "engine/ui/PointerSource.h"

namespace {

using engine::DeviceKind;
using engine::Key;
using engine::MouseButton;
using engine::TouchPhase;
using engine::Vector2;
using inputtest::Action;
using inputtest::Asset;
using inputtest::Binding;

class InputSystemTest : public inputtest::InputFixture {
protected:
    /// This frame's touches as (finger, phase, delta).
    std::vector<std::tuple<int, TouchPhase, Vector2>> Touches() const {
        // Flattened into tuples so that a whole frame, including the order of its touches, can be
        // compared at once.
        std::vector<std::tuple<int, TouchPhase, Vector2>> out;
        for (const engine::Touch& t : input.touches()) out.emplace_back(t.fingerId, t.phase, t.deltaPosition);
        return out;
    }
};

TEST_F(InputSystemTest, TouchesKeepFingerOrderAndLiveOneFrameAfterLifting) {
    using List = std::vector<std::tuple<int, TouchPhase, Vector2>>;
    // Finger 3 goes down before finger 1, so an order by id would fail: touches are listed in
    // order of arrival.
    backend.TouchDown(3, {100.0f, 100.0f});
    backend.TouchDown(1, {500.0f, 300.0f});
    runtime.Step();
    EXPECT_EQ(Touches(), (List{{3, TouchPhase::BEGAN, {0, 0}}, {1, TouchPhase::BEGAN, {0, 0}}}));

    backend.TouchMove(1, {510.0f, 290.0f});
    backend.TouchMove(1, {520.0f, 295.0f});
    runtime.Step();
    // The two moves merge into one touch whose delta runs from last frame's position: (520 - 500,
    // 295 - 300) = (20, -5).
    EXPECT_EQ(Touches(), (List{{3, TouchPhase::STATIONARY, {0, 0}}, {1, TouchPhase::MOVED, {20, -5}}}));

    backend.TouchUp(3);
    backend.TouchDown(7, {50.0f, 60.0f});
    runtime.Step();
    // The lifted finger keeps its place for this one frame as ENDED, and the new finger is
    // appended behind the others.
    EXPECT_EQ(Touches(), (List{{3, TouchPhase::ENDED, {0, 0}},
                               {1, TouchPhase::STATIONARY, {0, 0}},
                               {7, TouchPhase::BEGAN, {0, 0}}}));
    // Now finger 3 is gone and finger 1 moves up to index 0, so an index into touches() does not
    // identify a finger across frames; fingerId does.
    runtime.Step();
    EXPECT_EQ(Touches(), (List{{1, TouchPhase::STATIONARY, {0, 0}}, {7, TouchPhase::STATIONARY, {0, 0}}}));
    EXPECT_EQ(input.touches()[0].position, Vector2(520.0f, 295.0f));
}

TEST_F(InputSystemTest, TouchscreenDeltaIsThePrimaryFingersMovement) {
    auto asset = Load(
        Asset({Action("Look", "Value", "Vector2", "", "", true)}, {Binding("Look", "<Touchscreen>/delta")}));
    engine::InputAction& look = *asset->FindAction("Look");
    backend.TouchDown(0, {10.0f, 10.0f});
    backend.TouchDown(1, {300.0f, 300.0f});
    runtime.Step();
    // Finger 1 went down second, so its 30 units of movement must not show up in the screen's
    // delta.
    backend.TouchMove(1, {330.0f, 300.0f});
    runtime.Step();
    EXPECT_EQ(look.ReadValue<Vector2>(), Vector2(0.0f, 0.0f));
    backend.TouchMove(0, {14.0f, 7.0f});
    runtime.Step();
    // Finger 0 moved from (10, 10) to (14, 7).
    EXPECT_EQ(look.ReadValue<Vector2>(), Vector2(4.0f, -3.0f));
    // The delta belongs to one frame: with the finger resting it returns to zero.
    runtime.Step();
    EXPECT_EQ(look.ReadValue<Vector2>(), Vector2(0.0f, 0.0f));
}

TEST_F(InputSystemTest, MouseAsTouchTurnsTheLeftButtonIntoFingerZero) {
    auto asset =
        Load(Asset({Action("Shoot", "Button", "Button"), Action("Look", "Value", "Vector2", "", "", true)},
                   {Binding("Shoot", "<Mouse>/leftButton"), Binding("Look", "<Mouse>/delta")}));
    input.SetMouseAsTouch(true);
    // The position is set before the press because the new touch begins where the mouse is.
    backend.SetMousePosition({200.0f, 100.0f});
    backend.PressMouseButton(MouseButton::LEFT);
    runtime.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::BEGAN);
    EXPECT_EQ(input.touches()[0].position, Vector2(200.0f, 100.0f));
    backend.MoveMouse({5.0f, 2.0f});
    runtime.Step();
    EXPECT_EQ(input.touches()[0].deltaPosition, Vector2(5.0f, 2.0f));
    // The mouse itself stays quiet, so mouse bindings do not double the finger.
    EXPECT_FLOAT_EQ(asset->FindAction("Shoot")->ReadValue<float>(), 0.0f);
    EXPECT_EQ(asset->FindAction("Look")->ReadValue<Vector2>(), Vector2(0.0f, 0.0f));
    backend.ReleaseMouseButton(MouseButton::LEFT);
    // The emulated finger ends like a real one: ENDED for one frame, then gone.
    runtime.Step();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::ENDED);
    runtime.Step();
    EXPECT_EQ(input.touchCount(), 0);

    // Back in normal mode the same button produces no touch and drives the mouse binding again.
    input.SetMouseAsTouch(false);
    backend.PressMouseButton(MouseButton::LEFT);
    runtime.Step();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FLOAT_EQ(asset->FindAction("Shoot")->ReadValue<float>(), 1.0f);
}

TEST_F(InputSystemTest, KeyAndButtonEdgesLastOneFrame) {
    backend.PressKey(Key::G);
    backend.PressMouseButton(MouseButton::RIGHT);
    runtime.Step();
    EXPECT_TRUE(input.GetKeyDown(Key::G));
    EXPECT_TRUE(input.GetKey(Key::G));
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::RIGHT));
    // No new event arrives here: the Down edge expires by itself while the held state stays.
    runtime.Step();
    EXPECT_FALSE(input.GetKeyDown(Key::G));
    EXPECT_TRUE(input.GetKey(Key::G));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::RIGHT));
    backend.ReleaseKey(Key::G);
    backend.ReleaseMouseButton(MouseButton::RIGHT);
    runtime.Step();
    EXPECT_TRUE(input.GetKeyUp(Key::G));
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::RIGHT));
    EXPECT_FALSE(input.GetKey(Key::G));
}

TEST_F(InputSystemTest, HandUsagesSeparateTheTwoControllers) {
    auto asset =
        Load(Asset({Action("Grab", "Button", "Button"), Action("Move", "Value", "Vector2", "", "", true)},
                   {Binding("Grab", "<XRController>{RightHand}/gripPressed"),
                    Binding("Move", "<XRController>{LeftHand}/Primary2DAxis")}));
    const int left = backend.AddDevice(DeviceKind::XR_CONTROLLER, "LeftHand");
    const int right = backend.AddDevice(DeviceKind::XR_CONTROLLER, "RightHand");
    // Each hand first operates the control that is bound on the other hand, so both actions must
    // stay at rest.
    backend.SetControl(left, "gripPressed", 1.0f);
    backend.SetControl(right, "primary2DAxis", Vector2{0.0f, 1.0f});
    runtime.Step();
    EXPECT_FLOAT_EQ(asset->FindAction("Grab")->ReadValue<float>(), 0.0f);
    EXPECT_EQ(asset->FindAction("Move")->ReadValue<Vector2>(), Vector2(0.0f, 0.0f));
    backend.SetControl(right, "gripPressed", 1.0f);
    backend.SetControl(left, "primary2DAxis", Vector2{0.5f, 0.0f});
    runtime.Step();
    EXPECT_FLOAT_EQ(asset->FindAction("Grab")->ReadValue<float>(), 1.0f);
    // The right stick is still held at (0, 1), yet only the left hand's (0.5, 0) comes through.
    EXPECT_EQ(asset->FindAction("Move")->ReadValue<Vector2>(), Vector2(0.5f, 0.0f));
}

TEST_F(InputSystemTest, PointerSourceListsMouseThenFingers) {
    backend.SetMousePosition({40.0f, 30.0f});
    backend.PressMouseButton(MouseButton::RIGHT);
    backend.TouchDown(2, {5.0f, 6.0f});
    runtime.Step();
    // The finger is lifted in the frame that is read, so it is still listed but not pressed, and
    // the reader gets to see the release.
    backend.TouchUp(2);
    runtime.Step();
    std::vector<engine::PointerSample> pointers;
    input.pointerSource().ReadPointers(pointers);
    ASSERT_EQ(pointers.size(), 2u);
    // The mouse has a reserved id, whereas a finger's sample carries its finger id, here 2.
    EXPECT_EQ(pointers[0].id, engine::PointerEventData::MOUSE_POINTER_ID);
    EXPECT_EQ(pointers[0].position, Vector2(40.0f, 30.0f));
    EXPECT_TRUE(pointers[0].pressed);
    EXPECT_EQ(pointers[0].button, engine::PointerEventData::InputButton::RIGHT);
    EXPECT_EQ(pointers[1].id, 2);
    EXPECT_FALSE(pointers[1].pressed);
}

// Keeps the (locked, visible) pair of each ApplyCursor call, in order. Pump adds no events, so a
// runtime on this backend sees no input.
class RecordingBackend : public engine::InputBackend {
public:
    std::vector<std::pair<bool, bool>> applied;
    void Pump(std::vector<engine::InputEvent>&, const engine::InputSettings&) override {}
    void ApplyCursor(bool locked, bool visible) override { applied.emplace_back(locked, visible); }
};

TEST_F(InputSystemTest, CursorChangesReachTheBackendOnce) {
    auto made = std::make_unique<RecordingBackend>();
    // Taken before ownership moves into the input system; the reference stays good as long as the
    // system keeps this backend.
    RecordingBackend& cursor = *made;
    input.SetBackend(std::move(made));
    engine::Cursor::SetLockState(engine::CursorLockMode::LOCKED);
    engine::Cursor::SetVisible(false);
    // Lock and visibility are changed by separate calls but reach the backend as one pair, and the
    // two further frames add no entry because nothing has changed.
    runtime.Run(3);
    engine::Cursor::SetLockState(engine::CursorLockMode::NONE);
    engine::Cursor::SetVisible(true);
    runtime.Run(2);
    EXPECT_EQ(cursor.applied, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
}

TEST_F(InputSystemTest, InPhoneModeTheCursorIsNeverLockedNorHidden) {
    auto made = std::make_unique<RecordingBackend>();
    RecordingBackend& cursor = *made;
    input.SetBackend(std::move(made));
    // Set before the first step, so the requested lock does not reach the backend in touch mode.
    input.SetMouseAsTouch(true);
    engine::Cursor::SetLockState(engine::CursorLockMode::LOCKED);
    engine::Cursor::SetVisible(false);
    runtime.Run(2);
    input.SetMouseAsTouch(false);
    runtime.Run(2);
    // While the mouse acts as a touch the backend is told unlocked and visible, whatever was
    // requested. The request is kept, though, and takes effect once the mode is switched off.
    EXPECT_EQ(cursor.applied, (std::vector<std::pair<bool, bool>>{{false, true}, {true, false}}));
    // Cursor is set through static calls rather than through this runtime, so it is put back for
    // the tests that run later in the same process.
    engine::Cursor::SetLockState(engine::CursorLockMode::NONE);
    engine::Cursor::SetVisible(true);
}

TEST_F(InputSystemTest, ClosingTheWindowAsksTheRuntimeToQuit) {
    backend.RequestQuit();
    // The request is still waiting in the backend: it takes a step to carry it to the runtime.
    EXPECT_FALSE(runtime.QuitRequested());
    runtime.Step();
    EXPECT_TRUE(runtime.QuitRequested());
}

}  // namespace
