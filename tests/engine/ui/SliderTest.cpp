/*
 * Checks how a slider turns numbers, pointer positions and decoded data into a value held inside
 * its range. Each test puts one slider on the 800 by 600 canvas of a fresh `UiScene`, drives it
 * through setters, injected pointers or the type registry, then reads `value()`. Pointer tests run
 * a frame per injected event, so the value is checked after the event system has handled it.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestScene.h"
#include "engine/reflect/BuildContext.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using engine::Slider;
using uitest::UiScene;

// `name` becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores. In the upside-down case (5 to 1, input 3) the maximum wins, giving 1.
struct ClampCase {
    const char* name;
    float minValue, maxValue;
    bool wholeNumbers;
    float input, expected;
};

class SliderClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(SliderClamp, ValueStaysInsideTheRange) {
    const ClampCase& c = GetParam();
    UiScene scene;
    auto& slider = scene.Element("s", {0, 0}, {200, 20}).AddComponent<Slider>();
    slider.minValue = c.minValue;
    slider.maxValue = c.maxValue;
    slider.wholeNumbers = c.wholeNumbers;
    slider.SetValue(c.input);
    EXPECT_FLOAT_EQ(slider.value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderClamp,
                         ::testing::Values(ClampCase{"inside", 0, 1, false, 0.35f, 0.35f},
                                           ClampCase{"below", 0, 1, false, -2, 0},
                                           ClampCase{"above", 0, 1, false, 7, 1},
                                           ClampCase{"wholeRounds", 0, 10, true, 3.6f, 4},
                                           ClampCase{"wholeHalfToEven", 0, 10, true, 2.5f, 2},
                                           ClampCase{"upsideDown", 5, 1, false, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The silent write of 0.25 still changes the stored value, so the following 0.75 counts as a
// change and is reported.
TEST(Slider, ValueChangedRunsOnlyOnChangesAndNotWhenSilent) {
    UiScene scene;
    auto& slider = scene.Element("s", {0, 0}, {200, 20}).AddComponent<Slider>();
    std::vector<float> seen;
    slider.onValueChanged.AddListener(&seen, [&](float v) { seen.push_back(v); });
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(3.0f);
    slider.SetValue(9.0f);  // still 1 once clamped
    slider.SetValueWithoutNotify(0.25f);
    slider.SetNormalizedValue(0.75f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.75f}));
    // A narrower range shows in the value at once.
    slider.maxValue = 0.5f;
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
}

TEST(Slider, PointerSetsTheValueAlongTheTrackAndMovesTheFill) {
    UiScene scene;
    auto& track = scene.Element("track", {0, 0}, {200, 20});  // x 300 .. 500
    auto& slider = track.AddComponent<Slider>();
    // Without an image the fill takes no pointer hits, leaving presses to the track beneath it.
    auto& fill = scene.Element("fill", {0, 0}, {0, 0}, &track, false);
    slider.fillRect = fill.GetComponent<engine::RectTransform>();
    slider.minValue = 0;
    slider.maxValue = 10;
    scene.Pointer(0, {350, 300}, true);
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    EXPECT_NEAR(fill.GetComponent<engine::RectTransform>()->GetWorldRect().width, 50.0f, 1e-3f);
    // At y 330 the pointer is off the 20-high track, yet the held press keeps steering: (480 -
    // 300) / 200 * 10 = 9.
    scene.Pointer(0, {480, 330}, true);
    EXPECT_FLOAT_EQ(slider.value(), 9.0f);
    scene.Pointer(0, {900, 330}, true);
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
    scene.Pointer(0, {900, 330}, false);

    // An inert group above leaves the value alone.
    scene.canvasObject->AddComponent<engine::CanvasGroup>().interactable = false;
    // x 300 is the track's left end, so a working slider would drop to 0 here.
    scene.Pointer(1, {300, 300}, true);
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
}

TEST(Slider, DataMayGiveTheValueBeforeTheRange) {
    UiScene scene;
    auto& slider = scene.Element("s", {0, 0}, {200, 20}).AddComponent<Slider>();
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find("Slider");
    ASSERT_NE(info, nullptr);
    engine::BuildContext context;
    // Clamping 40 against the starting maximum of 1 while decoding would lose it, whatever the
    // field order.
    info->DecodeFields(
        static_cast<engine::Component*>(&slider),
        engine::Json::parse(R"({"value": 40, "wholeNumbers": true, "maxValue": 100, "minValue": 10})"),
        context);
    EXPECT_FLOAT_EQ(slider.value(), 40.0f);
}

}  // namespace
