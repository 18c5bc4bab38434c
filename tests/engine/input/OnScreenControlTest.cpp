/*
 * Exercises components that stand in for hardware controls: a probe is tied to a control path, the
 * test sends it values, and bound actions are read back. Sent values and the removal of a control
 * reach the actions only with the next runtime step, so the checks are arranged around the Step
 * calls. The probes of a test share the fixture's runtime and input system.
 */
#include "engine/input/OnScreenControl.h"

#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

using engine::Vector2;
using inputtest::Action;
using inputtest::Asset;
using inputtest::Binding;
using inputtest::PhaseLog;
using Phases = std::vector<std::string>;

/// An on-screen control whose value the test sets.
class Probe : public engine::OnScreenControl {
public:
    void Send(float value) { SendValueToControl(value); }
    void Send(Vector2 value) { SendValueToControl(value); }
};

class OnScreenControlTest : public inputtest::InputFixture {
protected:
    // The object stays inactive while the path is set, so activation finds the path in place
    // instead of an unset one.
    Probe& AddProbe(const std::string& path) {
        engine::GameObject& go = runtime.CreateGameObject("control");
        go.SetActive(false);
        Probe& probe = go.AddComponent<Probe>();
        probe.controlPath = path;
        go.SetActive(true);
        return probe;
    }
};

TEST_F(OnScreenControlTest, BindingsReadSentValuesAtTheNextUpdate) {
    auto asset = Load(Asset(
        {Action("Horizontal", "Button", "Button", "Scale(factor=1.5)"), Action("Jump", "Button", "Button")},
        {Binding("Horizontal", "1DAxis", "", "Controller", true),
         Binding("Horizontal", "<Gamepad>/leftStick/left", "", "negative", false, true),
         Binding("Horizontal", "<Gamepad>/leftStick/right", "", "positive", false, true),
         Binding("Jump", "<Gamepad>/buttonSouth")}));
    Probe& stick = AddProbe("<Gamepad>/leftStick");
    Probe& button = AddProbe("<Gamepad>/buttonSouth");
    PhaseLog jump;
    jump.Watch(*asset->FindAction("Jump"));

    stick.Send(Vector2{-0.5f, 0.2f});
    button.Send(1.0f);
    EXPECT_FLOAT_EQ(asset->FindAction("Horizontal")->ReadValue<float>(), 0.0f);
    runtime.Step();
    // The stick's x of -0.5 comes through the negative part of the axis, and the Scale factor
    // gives -0.5 * 1.5 = -0.75.
    EXPECT_FLOAT_EQ(asset->FindAction("Horizontal")->ReadValue<float>(), -0.75f);
    EXPECT_EQ(jump.Take(), (Phases{"started", "performed"}));

    // Disabling takes the control away: what it held is released at the next update.
    button.SetEnabled(false);
    EXPECT_FALSE(button.HasControl());
    button.Send(1.0f);
    runtime.Step();
    EXPECT_EQ(jump.Take(), Phases{"canceled"});
    EXPECT_FLOAT_EQ(asset->FindAction("Horizontal")->ReadValue<float>(), -0.75f);
    button.SetEnabled(true);
    runtime.Step();
    // The value sent before or during the disabled time does not come back, so Jump stays
    // released.
    EXPECT_EQ(jump.Take(), Phases{});
}

TEST_F(OnScreenControlTest, VirtualDeviceLivesWhileAnyOfItsControlsDoes) {
    const auto countVirtual = [&] {
        int n = 0;
        for (const auto& d : input.devices()) n += d->isVirtual() ? 1 : 0;
        return n;
    };
    Probe& a = AddProbe("<Gamepad>/leftStick");
    Probe& b = AddProbe("<Gamepad>/buttonEast");
    Probe& c = AddProbe("<Keyboard>/space");
    // Both gamepad controls share one virtual device and the keyboard control has another, so
    // three probes make two.
    EXPECT_EQ(countVirtual(), 2);
    a.SetEnabled(false);
    c.SetEnabled(false);
    runtime.Step();
    EXPECT_EQ(countVirtual(), 1);
    b.SetEnabled(false);
    runtime.Step();
    EXPECT_EQ(countVirtual(), 0);
}

TEST_F(OnScreenControlTest, BadPathIsLoggedAndSendsNothing) {
    engine::LogCapture log;
    // The capture must already exist, since the path error is logged while the probe is being
    // added.
    Probe& probe = AddProbe("<Gamepad>/bigRedButton");
    EXPECT_FALSE(probe.HasControl());
    EXPECT_TRUE(
        log.Has(engine::LogLevel::ERROR,
                "On-screen control on \"control\": control path \"<Gamepad>/bigRedButton\": no control "
                "\"bigRedButton\" on Gamepad"));
    probe.Send(1.0f);
    runtime.Step();
}

}  // namespace
