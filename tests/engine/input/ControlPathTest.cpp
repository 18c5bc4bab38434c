/*
 * Exercises the parsing of control paths, texts such as <Gamepad>/leftStick, and the matching of a
 * parsed path against devices. Two table-driven tests feed ControlPath::Parse good and faulty text
 * and inspect either the parsed value or the error text. The last one parses two paths and asks
 * Matches about hand-built devices, so it needs no runtime or backend.
 */
#include "engine/input/ControlPath.h"

#include <gtest/gtest.h>

namespace {

using engine::ControlKind;
using engine::ControlPath;
using engine::DeviceKind;

struct ValidCase {
    const char* text;
    DeviceKind kind;
    const char* usage;
    ControlKind control;
};

TEST(ControlPath, ParsesDeviceUsageAndChildControls) {
    // A child's kind depends on its parent: leftStick/left is the NEGATIVE half of an axis and
    // leftStick/up a POSITIVE half, whereas dpad/down is a plain FLOAT.
    const ValidCase cases[] = {
        {"<Keyboard>/space", DeviceKind::KEYBOARD, "", ControlKind::FLOAT},
        {"<Keyboard>/#(A)", DeviceKind::KEYBOARD, "", ControlKind::LAYOUT_KEY},
        {"<Gamepad>/leftStick", DeviceKind::GAMEPAD, "", ControlKind::VECTOR2},
        {"<Gamepad>/leftStick/left", DeviceKind::GAMEPAD, "", ControlKind::NEGATIVE},
        {"<Gamepad>/leftStick/up", DeviceKind::GAMEPAD, "", ControlKind::POSITIVE},
        {"<Gamepad>/dpad/down", DeviceKind::GAMEPAD, "", ControlKind::FLOAT},
        {"<Gamepad>/dpad", DeviceKind::GAMEPAD, "", ControlKind::DPAD},
        {"<Mouse>/delta/x", DeviceKind::MOUSE, "", ControlKind::FLOAT},
        {"<Touchscreen>/delta", DeviceKind::TOUCHSCREEN, "", ControlKind::VECTOR2},
        {"<XRController>{LeftHand}/Primary2DAxis", DeviceKind::XR_CONTROLLER, "LeftHand",
         ControlKind::VECTOR2},
        {"<XRController>{RightHand}/thumbstickClicked", DeviceKind::XR_CONTROLLER, "RightHand",
         ControlKind::FLOAT},
    };
    for (const ValidCase& c : cases) {
        auto path = ControlPath::Parse(c.text);
        // ASSERT rather than EXPECT, because the lines below call Value(), which needs a
        // successful parse.
        ASSERT_TRUE(path) << c.text << ": " << path.ErrorText();
        EXPECT_EQ(path.Value().kind, c.kind) << c.text;
        EXPECT_EQ(path.Value().usage, c.usage) << c.text;
        EXPECT_EQ(path.Value().control->kind, c.control) << c.text;
    }
}

TEST(ControlPath, NamesWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"Keyboard/space", "angle brackets"},
        {"<Keyboard/space", "missing '>'"},
        {"<Joystick>/trigger", "unknown device kind"},
        {"<Gamepad>/leftStik", "no control \"leftStik\""},
        {"<Gamepad>", "missing control name"},
        {"<XRController>{LeftHand/trigger", "missing '}'"},
        {"<Mouse>/#(A)", "no control"},
    };
    for (const auto& [text, why] : cases) {
        auto path = ControlPath::Parse(text);
        ASSERT_FALSE(path) << text;
        // Only a fragment is searched for, so the rest of the message may be reworded without
        // breaking the test.
        EXPECT_NE(path.ErrorText().find(why), std::string::npos) << text << ": " << path.ErrorText();
    }
}

TEST(ControlPath, UsageRestrictsWhichDevicesMatch) {
    const engine::InputDevice left(DeviceKind::XR_CONTROLLER, 1, 1, "LeftHand", false);
    const engine::InputDevice right(DeviceKind::XR_CONTROLLER, 2, 2, "RightHand", false);
    const engine::InputDevice pad(DeviceKind::GAMEPAD, 3, 3, "", false);
    // The usage is written in lower case on purpose: it must still match the device's "LeftHand".
    const ControlPath leftOnly = ControlPath::Parse("<XRController>{lefthand}/gripPressed").Value();
    const ControlPath any = ControlPath::Parse("<XRController>/gripPressed").Value();
    EXPECT_TRUE(leftOnly.Matches(left));
    EXPECT_FALSE(leftOnly.Matches(right));
    EXPECT_FALSE(leftOnly.Matches(pad));
    // Without a usage in braces the path accepts controllers of either hand.
    EXPECT_TRUE(any.Matches(left));
    EXPECT_TRUE(any.Matches(right));
}

}  // namespace
