#include "game/ui/touch/UIWaitForAction.h"

#include <gtest/gtest.h>

#include <limits>

#include "TouchScene.h"
#include "engine/core/Log.h"

namespace {

using engine::Vector2;
using touchtest::TouchScene;

constexpr const char* PATH = "<Gamepad>/buttonSouth";
constexpr float NONE = std::numeric_limits<float>::max();

// A reload-like button: 100 x 100 at (600, 200), pressed after a still hold of 0.1 s.
struct WaitButton : TouchScene {
    WaitButton() {
        go = &Element("reload", {200, -100}, {100, 100});
        go->SetActive(false);
        go->AddComponent<OnScreenNoDragButton>().m_ControlPath = PATH;
        wait = &go->AddComponent<UIWaitForAction>();
        wait->maxDistance = 30;
        go->SetActive(true);
        Hold(1);
    }
    engine::GameObject* go;
    UIWaitForAction* wait;
};

struct WaitCase {
    const char* name;
    Vector2 slide;  // where the finger goes during the hold, from where it landed
    float pressed;
};

class WaitForAction : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitForAction, PressesOnlyWhenTheFingerStayedCloseAndLiftingReleases) {
    const WaitCase& c = GetParam();
    WaitButton scene;
    engine::LogCapture log;
    auto& events = *engine::EventSystem::Instance();
    // Another finger drags across the screen meanwhile; it is never the nearest one.
    events.InjectPointer(1, {100, 500}, true);
    const Vector2 landing(610, 190);
    scene.Finger(0, landing, true);
    EXPECT_EQ(scene.wait->deltaOnPointerDown, landing);
    events.InjectPointer(0, landing + c.slide, true);
    for (int i = 0; i < 9; ++i) scene.Finger(1, {100.0f + 20.0f * static_cast<float>(i), 500}, true);
    EXPECT_EQ(TouchScene::Control(PATH).x, c.pressed);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR, "Entrando"), 1);

    scene.Finger(0, landing + c.slide, false);
    scene.Hold(1);
    EXPECT_EQ(TouchScene::Control(PATH).x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitForAction,
                         ::testing::Values(WaitCase{"heldStill", {0, 0}, 1.0f},
                                           WaitCase{"wobbled", {12, -16}, 1.0f},
                                           WaitCase{"slidOff40px", {40, 0}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UIWaitForAction, TouchingAloneDoesNotPress) {
    WaitButton scene;
    scene.Finger(0, {600, 200}, true);
    scene.Hold(3);  // 4/60 s: still short of the hold
    EXPECT_EQ(TouchScene::Control(PATH).x, 0.0f);
}

struct TapCase {
    const char* name;
    Vector2 slide;  // where the finger lifts, from where it landed
    float pressed;  // the button the frame after the lift
};

class Tap : public ::testing::TestWithParam<TapCase> {};

// A tap far shorter than the hold still presses the button, for one whole frame.
TEST_P(Tap, ATapShorterThanTheHoldPressesForOneFrame) {
    const TapCase& c = GetParam();
    WaitButton scene;
    const Vector2 landing(610, 190);
    scene.Finger(0, landing, true);
    scene.Finger(0, landing + c.slide, false);
    scene.Hold(1);
    EXPECT_EQ(TouchScene::Control(PATH).x, c.pressed);
    scene.Hold(1);
    EXPECT_EQ(TouchScene::Control(PATH).x, 0.0f);
}

// The pause button hides the touch buttons while its finger is still down, so that finger
// lifts unseen; once they show again the button presses as before.
TEST(UIWaitForAction, AButtonHiddenUnderItsFingerPressesAgainOnceShown) {
    WaitButton scene;
    const Vector2 landing(610, 190);
    scene.Finger(0, landing, true);
    scene.Hold(9);
    ASSERT_EQ(TouchScene::Control(PATH).x, 1.0f);
    scene.go->SetActive(false);
    scene.Finger(0, landing, false);
    scene.Hold(2);
    scene.go->SetActive(true);
    scene.Hold(2);
    scene.Finger(0, landing, true);
    scene.Hold(9);
    EXPECT_EQ(TouchScene::Control(PATH).x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tap,
                         ::testing::Values(TapCase{"still", {0, 0}, 1.0f},
                                           TapCase{"slidOff40px", {40, 0}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NearestCase {
    const char* name;
    std::vector<engine::PointerSample> pointers;
    Vector2 expected;
};

class NearestTouch : public ::testing::TestWithParam<NearestCase> {};

// Distances are measured to (100, 100).
TEST_P(NearestTouch, PicksTheClosestFingerDown) {
    TouchScene scene;
    auto& events = *engine::EventSystem::Instance();
    for (const auto& p : GetParam().pointers) events.InjectPointer(p.id, p.position, p.pressed);
    scene.Hold(1);
    EXPECT_EQ(UIWaitForAction::NearestTouchPosition({100, 100}), GetParam().expected);
}

const int MOUSE = engine::PointerEventData::MOUSE_POINTER_ID;

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestTouch,
    ::testing::Values(
        NearestCase{"noTouches", {}, {NONE, NONE}},
        NearestCase{"mouseIsNoTouch", {{MOUSE, {100, 100}, true}}, {NONE, NONE}},
        NearestCase{
            "closest", {{0, {300, 100}, true}, {1, {130, 140}, true}, {2, {90, 90}, false}}, {130, 140}},
        NearestCase{"tieKeepsTheEarlier", {{4, {100, 150}, true}, {2, {150, 100}, true}}, {100, 150}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
