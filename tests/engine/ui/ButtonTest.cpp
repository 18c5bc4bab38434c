/*
 * Checks that a Button runs its click listeners in the order they were added when a press is
 * released on it, that it stays silent when it or its group is not interactable, and how nested
 * CanvasGroups combine into one alpha. Each test builds a fresh UiScene; the click test sends a
 * press and a release and compares the recorded calls, while the alpha test reads EffectiveAlpha
 * again after each change to the groups.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using engine::Button;
using engine::Vector2;
using uitest::UiScene;

struct ClickCase {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // hold only letters, digits or underscores.
    const char* name;
    bool interactable;
    bool groupInteractable;
    Vector2 releaseAt;
    int clicks;
};

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

// The button is 100 x 50 at the screen centre, with its picture on a child.
TEST_P(ButtonClick, ClickListRunsForAPressAndReleaseOnIt) {
    const ClickCase& c = GetParam();
    UiScene scene;
    auto& go = scene.Element("button", {0, 0}, {100, 50}, nullptr, false);
    scene.Element("label", {0, 0}, {100, 50}, &go);
    auto& button = go.AddComponent<Button>();
    button.interactable = c.interactable;
    go.AddComponent<engine::CanvasGroup>().interactable = c.groupInteractable;
    std::vector<std::string> calls;
    button.onClick.AddListener(&calls, [&] { calls.push_back("first"); });
    button.onClick.AddListener(&button, [&] { calls.push_back("second"); });
    scene.Pointer(0, {400, 300}, true);
    // The "clicked" case lets go about 32 px from the press, yet within the button's x 350 to 450
    // and y 275 to 325, so it still counts.
    scene.Pointer(0, c.releaseAt, false);
    std::vector<std::string> expected;
    for (int i = 0; i < c.clicks; ++i) expected = {"first", "second"};
    EXPECT_EQ(calls, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonClick,
                         ::testing::Values(ClickCase{"clicked", true, true, {430, 310}, 1},
                                           ClickCase{"releasedOutside", true, true, {600, 300}, 0},
                                           ClickCase{"notInteractable", false, true, {400, 300}, 0},
                                           ClickCase{"inertGroup", true, false, {400, 300}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasGroup, AlphaMultipliesDownToTheGroupThatIgnoresItsParents) {
    UiScene scene;
    auto& panel = scene.Element("panel", {0, 0}, {100, 100});
    auto& inner = scene.Element("inner", {0, 0}, {50, 50}, &panel);
    auto& leaf = scene.Element("leaf", {0, 0}, {10, 10}, &inner);
    scene.canvasObject->AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    panel.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    auto& innerGroup = inner.AddComponent<engine::CanvasGroup>();
    innerGroup.alpha = 0.8f;
    leaf.GetComponent<engine::Image>()->color.w = 0.5f;
    // Canvas 0.5 * panel 0.5 * inner 0.8 * own colour 0.5 = 0.1.
    EXPECT_FLOAT_EQ(leaf.GetComponent<engine::Image>()->EffectiveAlpha(), 0.1f);
    innerGroup.ignoreParentGroups = true;
    // Panel and canvas drop out: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(leaf.GetComponent<engine::Image>()->EffectiveAlpha(), 0.4f);
    innerGroup.SetEnabled(false);
    // A disabled group loses its ignoreParentGroups along with its alpha, so the outer two count
    // again: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(leaf.GetComponent<engine::Image>()->EffectiveAlpha(), 0.125f);
}

}  // namespace
