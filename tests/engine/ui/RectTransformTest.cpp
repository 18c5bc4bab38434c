/*
 * Checks the layout arithmetic that turns anchors, pivot, size and anchored position into a
 * rectangle in screen pixels, and the way back from a screen point to a local one. The screen is
 * 800 x 600 with y pointing up, so an element centred on the canvas has its pivot at (400, 300).
 * The anchored position and the Transform's position are two views of one value, which is why the
 * tests write one and read the other, and why the order of setting anchors, pivot and position
 * matters.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestScene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/BuildContext.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using uitest::UiScene;

// Compares within a thousandth of a pixel, since the rectangles come out of float transforms. A
// failure is reported at the line in here and not at the caller, so the test or case name has to
// tell which one it was.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct LayoutCase {
    const char* name;
    float canvasScale;
    Vector2 parentPivot;
    float parentScale;
    // Sizes and offsets are in the parent's local units, so both the parent's scale and the canvas
    // scale multiply them on the way to expected. Anchors and pivot are fractions of the parent's
    // and of the element's own rectangle.
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect expected;  // screen pixels
};

// The parent is a 200 x 100 panel whose pivot sits at the screen centre (400, 300).
class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, WorldRectHonoursAnchorsPivotAndScales) {
    const LayoutCase& c = GetParam();
    UiScene scene;
    scene.canvas->scaleFactor = c.canvasScale;
    scene.canvas->Refresh();
    auto& panel = scene.Element("panel", {0, 0}, {200, 100});
    auto& panelRect = *panel.GetComponent<RectTransform>();
    panelRect.SetPivot(c.parentPivot);
    // Placed after the pivot is changed, so that whichever corner is the pivot ends up on the
    // screen centre. With pivot (0, 0) the panel then spans x 400 to 600 and y 300 to 400.
    panelRect.SetAnchoredPosition({0, 0});
    panel.transform().SetLocalScale(Vector3(c.parentScale));

    auto& child = scene.Element("child", {0, 0}, {0, 0}, &panel);
    auto& rect = *child.GetComponent<RectTransform>();
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.sizeDelta = c.sizeDelta;
    // Comes last because the position is measured from the anchors and the pivot; set earlier, it
    // would be relative to the old ones.
    rect.SetAnchoredPosition(c.anchored);

    ExpectRect(rect.GetWorldRect(), c.expected);
    // Reading the value back shows that the trip through the Transform loses nothing, even with
    // scales other than 1.
    EXPECT_NEAR(rect.anchoredPosition().x, c.anchored.x, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition().y, c.anchored.y, 1e-3f);
    // An overlay element's world position is its pivot's pixel position.
    const Rect r = c.expected;
    const Vector3 pos = child.transform().position();
    // For "centred" this is 385 + 50 * 0.5 = 410 and 305 + 30 * 0.5 = 320, which is the screen
    // centre plus the anchored (10, 20).
    EXPECT_NEAR(pos.x, r.x + r.width * c.pivot.x, 1e-3f);
    EXPECT_NEAR(pos.y, r.y + r.height * c.pivot.y, 1e-3f);
}

// With a centred pivot and no scaling the panel spans x 300 to 500 and y 250 to 350. In
// "stretchedWithInset" the anchors span all of it, so sizeDelta is added to its size: 200 - 20 =
// 180 wide and 100 - 20 = 80 high. In "parentScaledTwice" the panel's lower right corner is at
// (600, 200); the offset (-5, 5) doubles to (-10, 10), putting the pivot at (590, 210), and the 20
// px square starts at (580, 200).
INSTANTIATE_TEST_SUITE_P(Cases, RectLayout,
                         ::testing::Values(LayoutCase{"centred",
                                                      1,
                                                      {0.5f, 0.5f},
                                                      1,
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {50, 30},
                                                      {10, 20},
                                                      {385, 305, 50, 30}},
                                           LayoutCase{"lowerLeftCorner",
                                                      1,
                                                      {0.5f, 0.5f},
                                                      1,
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {20, 20},
                                                      {5, 5},
                                                      {305, 255, 20, 20}},
                                           LayoutCase{"upperRightCorner",
                                                      1,
                                                      {0.5f, 0.5f},
                                                      1,
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {40, 40},
                                                      {-10, -10},
                                                      {450, 300, 40, 40}},
                                           LayoutCase{"stretchedWithInset",
                                                      1,
                                                      {0.5f, 0.5f},
                                                      1,
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {-20, -20},
                                                      {0, 0},
                                                      {310, 260, 180, 80}},
                                           LayoutCase{"parentPivotAtCorner",
                                                      1,
                                                      {0, 0},
                                                      1,
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {10, 10},
                                                      {0, 0},
                                                      {495, 345, 10, 10}},
                                           LayoutCase{"parentScaledTwice",
                                                      1,
                                                      {0.5f, 0.5f},
                                                      2,
                                                      {1, 0},
                                                      {1, 0},
                                                      {0.5f, 0.5f},
                                                      {10, 10},
                                                      {-5, 5},
                                                      {580, 200, 20, 20}},
                                           LayoutCase{"canvasScaleFactor",
                                                      2,
                                                      {0.5f, 0.5f},
                                                      1,
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {10, 10},
                                                      {0, 0},
                                                      {200, 200, 20, 20}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, AnchoredPositionAndTransformAreOneValue) {
    UiScene scene;
    auto& go = scene.Element("knob", {0, 0}, {40, 40});
    auto& rect = *go.GetComponent<RectTransform>();
    rect.SetAnchorMin({1, 0});
    rect.SetAnchorMax({1, 0});
    // Moving the Transform shows up in the anchored position, and the other way round.
    go.transform().SetLocalPosition({0, 85, 0});
    // The anchors are at the canvas's lower right corner, (800, 0), while the local position
    // counts from its centre and gives (400, 385) on screen. The difference is (-400, 385).
    EXPECT_NEAR(rect.anchoredPosition().x, -400.0f, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition().y, 385.0f, 1e-3f);
    rect.SetAnchoredPosition({-50, 60});
    // The other way: 800 - 50 = 750 and 0 + 60 = 60.
    EXPECT_NEAR(go.transform().position().x, 750.0f, 1e-3f);
    EXPECT_NEAR(go.transform().position().y, 60.0f, 1e-3f);
}

TEST(RectTransform, ScreenResizeKeepsElementsAtTheirAnchors) {
    UiScene scene;
    auto& corner = scene.Element("corner", {-60, 40}, {50, 50});
    auto& cornerRect = *corner.GetComponent<RectTransform>();
    cornerRect.SetAnchorMin({1, 0});
    cornerRect.SetAnchorMax({1, 0});
    // Set again once the anchors are in place, so that (-60, 40) counts from the lower right
    // corner and not from the centre the element was created around.
    cornerRect.SetAnchoredPosition({-60, 40});
    auto& inner = scene.Element("inner", {0, 0}, {0, 0}, &corner);
    auto& innerRect = *inner.GetComponent<RectTransform>();
    innerRect.anchorMin = {0, 0};
    innerRect.anchorMax = {1, 1};
    // With the anchors stretched over the parent, a negative sizeDelta is an inset: 50 - 10 = 40
    // on each axis, 5 px on each side.
    innerRect.sizeDelta = {-10, -10};

    engine::Canvas::SetScreenSize(1280, 720);
    // The corner moves to (1280, 0), the pivot to (1220, 40), and half the size off gives (1195,
    // 15). The stretched child must follow its parent, although nothing on it was touched.
    ExpectRect(cornerRect.GetWorldRect(), {1195, 15, 50, 50});
    ExpectRect(innerRect.GetWorldRect(), {1200, 20, 40, 40});
    engine::Canvas::SetScreenSize(800, 600);
    // Going back to the first size must give the first place, 800 - 60 - 25 = 715, with nothing
    // left over from the larger screen.
    ExpectRect(cornerRect.GetWorldRect(), {715, 15, 50, 50});
}

TEST(RectTransform, OffsetsMoveOneEdgeOnly) {
    UiScene scene;
    auto& go = scene.Element("bar", {0, 0}, {100, 20});
    auto& rect = *go.GetComponent<RectTransform>();
    // The bar starts as x 350 to 450 and y 290 to 310. Its lower left corner goes to (400 - 60,
    // 300 - 10) = (340, 290) while the upper right one stays, so the width grows to 110. Size and
    // position must change together for that.
    rect.SetOffsetMin({-60, -10});
    ExpectRect(rect.GetWorldRect(), {340, 290, 110, 20});
    // Now the upper right corner goes to (470, 330) and the lower left stays: 130 x 40.
    rect.SetOffsetMax({70, 30});
    ExpectRect(rect.GetWorldRect(), {340, 290, 130, 40});
}

struct LocalCase {
    const char* name;
    float rotationZ;
    Vector3 scale;
    Vector2 screen;
    // False when the point cannot be mapped onto the rectangle; local is then not used.
    bool ok;
    Vector2 local;
};

class ScreenToLocal : public ::testing::TestWithParam<LocalCase> {};

// The element's pivot is at (500, 400); its rectangle is 100 x 50.
TEST_P(ScreenToLocal, ProjectsOntoTheRectangle) {
    const LocalCase& c = GetParam();
    UiScene scene;
    auto& go = scene.Element("e", {100, 100}, {100, 50});
    go.transform().SetLocalEulerAngles({0, 0, c.rotationZ});
    go.transform().SetLocalScale(c.scale);
    const auto& rect = *go.GetComponent<RectTransform>();
    // A value that no case expects, so that the check after a failed call can tell that the output
    // was left alone.
    Vector2 local(-1234, -1234);
    ASSERT_EQ(
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, c.screen, nullptr, local),
        c.ok);
    if (!c.ok) {
        EXPECT_EQ(local, Vector2(-1234, -1234));
        return;
    }
    EXPECT_NEAR(local.x, c.local.x, 1e-3f);
    EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    // The hit test must agree with the local rectangle, x -50 to 50 and y -25 to 25. In
    // "turnedQuarter" the point is 40 px above the pivot, which would miss the unturned element
    // but is (40, 0) in local terms and hits.
    EXPECT_EQ(rect.ContainsScreenPoint(c.screen), rect.rect().Contains(c.local));
}

// From the pivot (500, 400), the point (530, 390) is (30, -10) away; scales of 2 and 4 divide that
// to (15, -2.5). A z scale of 0 must not matter, since the rectangle still has an area on screen,
// but an x scale of 0 squeezes it to a line, and many local points would share one screen point.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenToLocal,
                         ::testing::Values(LocalCase{"plain", 0, {1, 1, 1}, {530, 390}, true, {30, -10}},
                                           LocalCase{"scaled", 0, {2, 4, 1}, {530, 390}, true, {15, -2.5f}},
                                           LocalCase{"flatZScale", 0, {1, 1, 0}, {460, 420}, true, {-40, 20}},
                                           LocalCase{
                                               "turnedQuarter", 90, {1, 1, 1}, {500, 440}, true, {40, 0}},
                                           LocalCase{"zeroScale", 0, {0, 1, 1}, {500, 400}, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, EdgeOnRectangleHasNoLocalPoint) {
    UiScene scene;
    auto& go = scene.Element("e", {0, 0}, {100, 50});
    // A quarter turn about y leaves the rectangle seen from the side, so even the point right on
    // its pivot has no single local position and must not count as a hit.
    go.transform().SetLocalEulerAngles({0, 90, 0});
    Vector2 local;
    EXPECT_FALSE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *go.GetComponent<RectTransform>(), {400, 300}, nullptr, local));
    EXPECT_FALSE(go.GetComponent<RectTransform>()->ContainsScreenPoint({400, 300}));
}

// The anchored position comes first here, before the anchors and pivot it is relative to.
TEST(RectTransform, DataKeepsTheAnchoredPositionWhateverTheOrder) {
    UiScene scene;
    auto& go = scene.runtime.CreateGameObject("fromData");
    go.transform().SetParent(&scene.canvasObject->transform(), false);
    auto& rect = go.AddComponent<RectTransform>();
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find("RectTransform");
    // Stops the test here if the type is not registered, as info is dereferenced just below.
    ASSERT_NE(info, nullptr);
    engine::BuildContext context;
    info->DecodeFields(
        static_cast<engine::Component*>(&rect),
        engine::Json::parse(R"({"anchoredPosition": [10, -5], "anchorMin": [0.5, 1], "anchorMax": [1, 1],
                                               "pivot": [0, 1], "sizeDelta": [0, 20]})"),
        context);
    // The anchors span x 400 to 800 along the top edge, y 600, so the width is 400 + 0 and the
    // height 0 + 20. The pivot is the upper left corner, at (400 + 10, 600 - 5) = (410, 595), and
    // the rectangle starts 20 lower, at 575. Had the position been fixed against the default
    // anchors when it was read, it would come out elsewhere.
    ExpectRect(rect.GetWorldRect(), {410, 575, 400, 20});
}

}  // namespace
