/*
 * Checks the small text languages for processors and interactions. InputProcessor::ParseList turns
 * a semicolon-separated list into processors, which ApplyAll then runs from left to right over one
 * value. InputInteraction::Parse accepts a single interaction with optional parameters. Neither
 * needs devices or a running input system.
 */
#include "engine/input/InputProcessor.h"

#include <gtest/gtest.h>

#include "engine/input/InputInteraction.h"

namespace {

using engine::ControlValue;
using engine::InputInteraction;
using engine::InputProcessor;
using engine::Vector2;

TEST(InputProcessor, AppliesListsInOrder) {
    const engine::InputSettings settings;  // dead zone 0.125 .. 0.925
    struct Case {
        const char* text;
        ControlValue in;
        Vector2 out;
    };
    const Case cases[] = {
        {"", {{0.3f, 0.0f}, false}, {0.3f, 0.0f}},
        {"Scale(factor=1.5)", {{-1.0f, 0.0f}, false}, {-1.5f, 0.0f}},
        {"ScaleVector2(x=3,y=3)", {{1.0f, -0.5f}, true}, {3.0f, -1.5f}},
        {"ScaleVector2(x=1.5, y=2)", {{2.0f, 2.0f}, true}, {3.0f, 4.0f}},
        {"StickDeadzone", {{0.1f, 0.0f}, true}, {0.0f, 0.0f}},
        {"StickDeadzone", {{0.0f, 0.525f}, true}, {0.0f, 0.5f}},
        {"StickDeadzone", {{0.95f, 0.0f}, true}, {1.0f, 0.0f}},
        {"StickDeadzone(min=0.5,max=1)", {{0.75f, 0.0f}, true}, {0.5f, 0.0f}},
        // Order matters: dead zone then halving gives 0.25; halving then dead zone 0.171875.
        {"StickDeadzone;ScaleVector2(x=0.5,y=0.5)", {{0.525f, 0.0f}, true}, {0.25f, 0.0f}},
        {"ScaleVector2(x=0.5,y=0.5);StickDeadzone", {{0.525f, 0.0f}, true}, {0.171875f, 0.0f}},
    };
    // The dead zone rescales what lies between its limits: (0.525 - 0.125) / 0.8 = 0.5, while 0.1
    // becomes 0 and 0.95 becomes 1. With its own limits of 0.5 and 1, 0.75 gives 0.25 / 0.5 = 0.5.
    // Halving first leaves 0.2625, hence 0.1375 / 0.8 = 0.171875.
    for (const Case& c : cases) {
        auto list = InputProcessor::ParseList(c.text);
        ASSERT_TRUE(list) << c.text << ": " << list.ErrorText();
        // The settings supply the limits for a StickDeadzone written without parameters.
        const ControlValue out = InputProcessor::ApplyAll(list.Value(), c.in, settings);
        EXPECT_NEAR(out.value.x, c.out.x, 1e-5f) << c.text;
        EXPECT_NEAR(out.value.y, c.out.y, 1e-5f) << c.text;
    }
}

TEST(InputProcessor, RejectsUnknownNamesAndParameters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Invert", "unknown processor \"Invert\""}, {"Scale(amount=2)", "unknown parameter \"amount\""},
        {"Scale(factor=two)", "bad number"},        {"Scale(factor=2", "missing ')'"},
        {"ScaleVector2(x)", "without value"},
    };
    for (const auto& [text, why] : cases) {
        auto list = InputProcessor::ParseList(text);
        ASSERT_FALSE(list) << text;
        EXPECT_NE(list.ErrorText().find(why), std::string::npos) << list.ErrorText();
    }
}

TEST(InputInteraction, ParsesPressAndHoldWithOptionalParameters) {
    struct Case {
        const char* text;
        InputInteraction::Kind kind;
        float pressPoint;
        float duration;
    };
    // -1 marks a parameter that the text did not give. The last row writes duration before
    // pressPoint, so parameters must be assigned by name and not by position.
    const Case cases[] = {
        {"", InputInteraction::Kind::DEFAULT, -1.0f, -1.0f},
        {"Press", InputInteraction::Kind::PRESS, -1.0f, -1.0f},
        {"Hold", InputInteraction::Kind::HOLD, -1.0f, -1.0f},
        {"Hold(duration=0.8,pressPoint=0.6)", InputInteraction::Kind::HOLD, 0.6f, 0.8f},
    };
    for (const Case& c : cases) {
        auto parsed = InputInteraction::Parse(c.text);
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.ErrorText();
        EXPECT_EQ(parsed.Value().kind, c.kind) << c.text;
        EXPECT_FLOAT_EQ(parsed.Value().pressPoint, c.pressPoint) << c.text;
        EXPECT_FLOAT_EQ(parsed.Value().duration, c.duration) << c.text;
    }
    EXPECT_FALSE(InputInteraction::Parse("Tap"));
    // Unlike processors, interactions cannot be chained.
    EXPECT_FALSE(InputInteraction::Parse("Press;Hold"));
    // A parameter is accepted only by the interactions that have it: duration is fine for Hold but
    // not for Press.
    EXPECT_FALSE(InputInteraction::Parse("Press(duration=1)"));
}

}  // namespace
