/*
 * Drives the on-screen stick with scripted fingers and checks where the knob goes and what the
 * gamepad control reports. StickScene builds a base with a knob, and its first step fixes the rest
 * position from which offsets are measured. A finger lands, moves and lifts, and a held frame
 * passes before a control is read. The parameterised cases cover range, clamping and canvas scale;
 * the single tests cover two fingers at once, a changed rest position and a missing event.
 */
#include "game/ui/touch/MyOnScreenStick.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TouchScene.h"
#include "engine/core/Transform.h"

namespace {

using engine::Vector2;
using touchtest::TouchScene;

constexpr const char* PATH = "<Gamepad>/leftStick";

// Allows for rounding in the scaling and clamping. Resets are compared exactly instead, because
// they must give a true zero.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// A 200 x 200 stick base centred at (200, 200) on screen, with a 60 x 60 knob at its centre.
struct StickScene : TouchScene {
    explicit StickScene(float range, float canvasScale = 1.0f) : TouchScene(canvasScale) {
        // Positions are in canvas units, so dividing by the scale keeps the base at the same
        // pixels on screen when the canvas is enlarged.
        base = &Element("base", {-200 / canvasScale, -100 / canvasScale}, {200, 200});
        knob = &Element("knob", {0, 0}, {60, 60}, base);
        knob->SetActive(false);  // configured before it comes alive, as a scene would
        stick = &knob->AddComponent<MyOnScreenStick>();
        stick->m_ControlPath = PATH;
        stick->m_MovementRange = range;
        knob->SetActive(true);
        runtime.Step();  // Start takes the rest position
    }
    // Measured from the rest position and in canvas units, not pixels; the z of the stored
    // position is dropped.
    Vector2 KnobOffset() const {
        return knob->GetComponent<engine::RectTransform>()->anchoredPosition() - Vector2(stick->m_StartPos);
    }

    engine::GameObject* base;
    engine::GameObject* knob;
    MyOnScreenStick* stick;
};

// The units are mixed: finger positions are in pixels and the knob's offset in canvas units. The
// control value is that offset divided by the range, so its length is at most 1.
struct DragCase {
    const char* name;
    float range;
    float canvasScale;
    Vector2 landing;     // finger down, relative to the knob's centre, in pixels
    Vector2 drag;        // finger movement after landing, in pixels
    Vector2 knobOffset;  // canvas units
    Vector2 value;
};

class StickDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(StickDrag, KnobFollowsTheFingerWithinItsRangeAndLiftingResets) {
    const DragCase& c = GetParam();
    StickScene scene(c.range, c.canvasScale);
    const Vector2 centre = TouchScene::ScreenPos(*scene.knob);
    // Landing and moving are separate events, because the drag is measured from the point where
    // the finger went down.
    scene.Finger(0, centre + c.landing, true);
    scene.Finger(0, centre + c.landing + c.drag, true);
    scene.Hold(1);
    ExpectNear(scene.KnobOffset(), c.knobOffset);
    ExpectNear(TouchScene::Control(PATH), c.value);

    scene.Finger(0, centre + c.landing + c.drag, false);
    scene.Hold(1);
    EXPECT_EQ(scene.KnobOffset(), Vector2(0, 0));
    EXPECT_EQ(TouchScene::Control(PATH), Vector2(0, 0));
}

// In diagonalClamped the drag (60, 80) is 100 long and is cut to 50, giving (30, 40) and the value
// (0.6, 0.8). In relativeToTheLanding the landing offset is left out, otherwise the knob would
// head for (50, -30). In canvasUnits 50 pixels at scale 2 are 25 units, half the range. A range of
// 0 must give zero and not a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, StickDrag,
    ::testing::Values(DragCase{"pastTheRange", 50, 1, {0, 0}, {100, 0}, {50, 0}, {1, 0}},
                      DragCase{"halfTheRange", 50, 1, {0, 0}, {25, 0}, {25, 0}, {0.5f, 0}},
                      DragCase{"diagonalClamped", 50, 1, {0, 0}, {60, 80}, {30, 40}, {0.6f, 0.8f}},
                      DragCase{"relativeToTheLanding", 50, 1, {20, 10}, {30, -40}, {30, -40}, {0.6f, -0.8f}},
                      DragCase{"canvasUnits", 50, 2, {0, 0}, {50, 0}, {25, 0}, {0.5f, 0}},
                      DragCase{"stopped", 0, 1, {0, 0}, {100, 30}, {0, 0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MyOnScreenStick, EachFingerDrivesOnlyTheStickItLandedOn) {
    StickScene scene(50);
    auto& other = scene.Element("otherKnob", {300, 0}, {60, 60}, scene.base);  // at (500, 200)
    // Inactive until its control path is set, like the first knob.
    other.SetActive(false);
    other.AddComponent<MyOnScreenStick>().m_ControlPath = "<Gamepad>/rightStick";
    other.SetActive(true);
    scene.Hold(1);
    auto& events = *engine::EventSystem::Instance();
    events.InjectPointer(0, {200, 200}, true);
    events.InjectPointer(1, {500, 200}, true);
    scene.Hold(1);
    // The first finger moves up 40 of a range of 50, giving 0.8. The second moves 120 pixels to
    // the left, beyond its stick's range, and is held at -1 although it ends up nearer the first
    // knob.
    events.InjectPointer(0, {200, 240}, true);  // up 40
    events.InjectPointer(1, {380, 200}, true);  // far left, over the first knob's side
    scene.Hold(2);
    ExpectNear(TouchScene::Control(PATH), {0, 0.8f});
    ExpectNear(TouchScene::Control("<Gamepad>/rightStick"), {-1, 0});
    // Only the second finger lifts, so the right stick returns to zero while the left one keeps
    // its value.
    events.InjectPointer(1, {380, 200}, false);
    scene.Hold(2);
    ExpectNear(TouchScene::Control(PATH), {0, 0.8f});
    EXPECT_EQ(TouchScene::Control("<Gamepad>/rightStick"), Vector2(0, 0));
}

TEST(MyOnScreenStick, CentringAndTakingTheRestPosition) {
    StickScene scene(50);
    scene.knob->transform().SetLocalPosition({10, 10, 0});
    // Centring moves the knob but leaves the stored rest position alone; ResetPos then takes the
    // current position as the new rest.
    scene.stick->CentralizeOnParent();
    EXPECT_EQ(scene.knob->transform().localPosition(), engine::Vector3(0, 85, 0));
    EXPECT_EQ(scene.stick->m_StartPos, engine::Vector3(0, 0, 0));
    scene.stick->ResetPos();
    EXPECT_EQ(scene.stick->m_StartPos, engine::Vector3(0, 85, 0));
    // Lifting now returns the knob to the new rest position.
    scene.Finger(0, {200, 285}, true);
    scene.Finger(0, {240, 285}, true);
    scene.Finger(0, {240, 285}, false);
    EXPECT_EQ(scene.knob->transform().localPosition(), engine::Vector3(0, 85, 0));
}

TEST(MyOnScreenStick, PointerDownWithoutAnEventIsAnArgumentError) {
    StickScene scene(50);
    // A try block is used because the message is checked as well as the type. FAIL returns from
    // the test and does not throw, so the handler cannot swallow it.
    try {
        scene.stick->OnPointerDown(nullptr);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "eventData");
    }
}

}  // namespace
