// How far the view turns for each look input in the shipped levels: a mouse pixel must turn
// about as far as in the usual PC shooter, while the stick and the finger keep their feel;
// the options sliders span a useful range around the default factor of 1.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ShippedScene.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/input/TestInputBackend.h"
#include "engine/ui/Slider.h"
#include "game/core/SaveStatsRecord.h"
#include "game/player/FirstPersonController.h"

namespace {

// Feeds one frame of mouse, stick or finger movement into a shipped level and measures how far the
// player's yaw turns. Each case row supplies the scene, the device, the stored factor and the
// expected angle, and one parameterised test plays them all through the scripted input backend. A
// second suite loads each scene with an options screen and checks the limits of its sensitivity
// slider.
enum class Device { MOUSE, GAMEPAD, TOUCH };

struct LookCase {
    const char* name;
    const char* scene;
    Device device;
    float savedFactor;
    /// Turn of one frame's input: mouse pixels, stick tilt (0..1) or finger pixels.
    float input;
    float expectedDegrees;
};

class Look : public scenario::ShippedScene, public ::testing::WithParamInterface<LookCase> {
protected:
    float Yaw() const { return FirstPersonController::Singleton()->transform().localEulerAngles().y; }
    // Wraps the difference into -180..180, so a turn across north stays small: from 359 to 2 gives
    // -357, which becomes 3.
    static float Turned(float from, float to) { return std::remainder(to - from, 360.0f); }
};

TEST_P(Look, TurnsTheViewByTheExpectedAngle) {
    const LookCase& c = GetParam();
    // Stored before Load, so the factor is already in place when the scene's objects start. A
    // factor of 1 writes nothing and leaves the case on the default.
    if (c.savedFactor != 1.0f) SaveStatsRecord::SaveMouseSense(c.savedFactor);
    Load(c.scene);
    ASSERT_NE(FirstPersonController::Singleton(), nullptr);
    int pad = 0;
    if (c.device == Device::GAMEPAD) pad = backend->AddDevice(engine::DeviceKind::GAMEPAD);
    // The finger lands before the baseline yaw is read, so only the later move from this same
    // point counts as the drag.
    if (c.device == Device::TOUCH) backend->TouchDown(1, {640.0f, 500.0f});
    Seconds(0.2f);

    const float before = Yaw();
    switch (c.device) {
        case Device::MOUSE:
            backend->MoveMouse({c.input, 0.0f});
            break;
        case Device::GAMEPAD:
            backend->SetControl(pad, "rightStick", engine::Vector2{c.input, 0.0f});
            break;
        case Device::TOUCH:
            backend->TouchMove(1, {640.0f + c.input, 500.0f});
            break;
    }
    // Exactly one step: a tilted stick stays tilted, so further frames could add to the turn.
    runtime->Step();
    // The tolerance is 5% of the expected turn, such as 0.15 degrees for 3.
    EXPECT_NEAR(Turned(before, Yaw()), c.expectedDegrees, 0.05f * std::abs(c.expectedDegrees));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Look,
    ::testing::Values(LookCase{"level1Mouse", "scenes/level1.json", Device::MOUSE, 1.0f, 20.0f, 3.0f},
                      LookCase{"arenaMouse", "scenes/arena.json", Device::MOUSE, 1.0f, 20.0f, 3.0f},
                      LookCase{"level1MouseTwiceTheFactor", "scenes/level1.json", Device::MOUSE, 2.0f, 20.0f,
                               6.0f},
                      LookCase{"level1Gamepad", "scenes/level1.json", Device::GAMEPAD, 1.0f, 1.0f, 9.0f},
                      LookCase{"arenaTouch", "scenes/arena.json", Device::TOUCH, 1.0f, 4.0f, 8.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class SenseSlider : public scenario::ShippedScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(SenseSlider, SpansAQuarterToFourTimesTheDefault) {
    Load(GetParam());
    engine::Slider* found = nullptr;
    // If several sliders share the name, the last one found is checked.
    for (engine::Slider* slider : engine::FindObjectsOfType<engine::Slider>(true))
        if (slider->gameObject().GetName() == "SensitivitySlider") found = slider;
    ASSERT_NE(found, nullptr);
    EXPECT_NEAR(found->minValue, 0.25f, 0.01f);
    EXPECT_NEAR(found->maxValue, 4.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(OptionsScreens, SenseSlider,
                         ::testing::Values("scenes/menu.json", "scenes/level1.json", "scenes/arena.json"));

}  // namespace
