/*
 * Checks that a stick sharing its knob with a hold behaviour moves only after the finger has
 * rested long enough. The hold behaviour gates the stick through its movement range: zero while
 * waiting, the configured 50 once the timer ends, and zero again on lift. Each test builds the
 * same knob, sends fingers through the event system, and reads the range, the knob offset or the
 * virtual control.
 */
#include "game/ui/touch/UIStopStickOnHold.h"

#include <gtest/gtest.h>

#include "TouchScene.h"

namespace {

using engine::Vector2;
using touchtest::TouchScene;

constexpr const char* PATH = "<Gamepad>/rightStick";

// The shoot button: a 120 x 120 knob at the screen centre carrying the stick and the
// hold-to-aim behaviour (hold time 0.1 s, range 50).
struct ShootButton : TouchScene {
    ShootButton() {
        knob = &Element("shoot", {0, 0}, {120, 120});
        // Kept off until both components are configured, so they wake with the path, range and
        // hold time already set.
        knob->SetActive(false);
        stick = &knob->AddComponent<MyOnScreenStick>();
        stick->m_ControlPath = PATH;
        stick->m_MovementRange = 50;
        hold = &knob->AddComponent<UIStopStickOnHold>();
        hold->holdTime = 0.1f;
        knob->SetActive(true);
        Hold(1);
    }
    Vector2 KnobOffset() const {
        return knob->GetComponent<engine::RectTransform>()->anchoredPosition() - Vector2(stick->m_StartPos);
    }
    engine::GameObject* knob;
    MyOnScreenStick* stick;
    UIStopStickOnHold* hold;
};

TEST(UIStopStickOnHold, StickIsInertUntilTheHoldTimeHasPassed) {
    ShootButton scene;
    EXPECT_EQ(scene.stick->movementRange(), 0.0f);
    scene.Finger(0, {400, 300}, true);  // 1 frame held
    scene.Hold(4);
    EXPECT_EQ(scene.stick->movementRange(), 0.0f);  // 5/60 s
    scene.Hold(2);
    EXPECT_EQ(scene.stick->movementRange(), 50.0f);  // 7/60 s
    scene.Finger(0, {400, 300}, false);
    EXPECT_EQ(scene.stick->movementRange(), 0.0f);
    EXPECT_FLOAT_EQ(scene.hold->holdTimer()->tempoRestante, 0.1f);
}

struct HoldCase {
    const char* name;
    int heldFrames;  // before the finger moves
    bool aims;
};

class ShootHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(ShootHold, OnlyAHeldFingerMovesTheStick) {
    const HoldCase& c = GetParam();
    ShootButton scene;
    auto& events = *engine::EventSystem::Instance();
    // A second finger turning the camera elsewhere the whole time changes nothing here.
    events.InjectPointer(1, {700, 500}, true);
    scene.Finger(0, {400, 300}, true);
    // The count starts at 1 because the landing above was the first held frame. Moving finger 1
    // steps the runtime while finger 0 rests, so 12 means 12/60 s, past the 0.1 s hold, and 3
    // means 0.05 s, short of it.
    for (int i = 1; i < c.heldFrames; ++i) scene.Finger(1, {700.0f - static_cast<float>(i), 500}, true);
    scene.Finger(0, {430, 300}, true);
    // One more frame lets the value sent by the stick reach the input layer.
    scene.Hold(1);
    if (c.aims) {
        EXPECT_EQ(scene.KnobOffset(), Vector2(30, 0));
        // 30 of a range of 50 gives 0.6.
        EXPECT_EQ(TouchScene::Control(PATH), Vector2(0.6f, 0));
    } else {
        EXPECT_EQ(scene.KnobOffset(), Vector2(0, 0));
        EXPECT_EQ(TouchScene::Control(PATH), Vector2(0, 0));
    }
    scene.Finger(0, {430, 300}, false);
    scene.Hold(1);
    EXPECT_EQ(scene.stick->movementRange(), 0.0f);
    EXPECT_EQ(scene.KnobOffset(), Vector2(0, 0));
    EXPECT_EQ(TouchScene::Control(PATH), Vector2(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShootHold,
                         ::testing::Values(HoldCase{"tapOf50ms", 3, false},
                                           HoldCase{"holdOf200ms", 12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UIStopStickOnHold, DisabledItKeepsNoListeners) {
    ShootButton scene;
    scene.hold->SetEnabled(false);
    EXPECT_TRUE(scene.hold->holdTimer()->OnTimerEnd.Empty());
    EXPECT_TRUE(scene.hold->onPointerUp.Empty());
    scene.hold->SetEnabled(true);
    // Exactly one each: enabling again must subscribe anew without doubling the listeners.
    EXPECT_EQ(scene.hold->holdTimer()->OnTimerEnd.Count(), 1u);
    EXPECT_EQ(scene.hold->onPointerUp.Count(), 1u);
}

}  // namespace
