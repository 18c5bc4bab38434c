/*
 * Sends presses, moves and lifts into small scenes and compares the log of which element received
 * which event, in what order and from which pointer. A sample is first matched to the topmost
 * raycast target under it, then the event goes to the nearest handler at or above that element;
 * the press is remembered per pointer id, and decides who gets the later drag, up and click. Most
 * tests use the scene's Pointer helper, while those with several fingers or a scripted source fill
 * in the samples themselves and call Step.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using Log = std::vector<std::string>;
using uitest::UiScene;

// Screen 800 x 600, canvas centre (400, 300). Three overlapping squares:
//   back  (earlier sibling)      centre (350, 300), 200 x 200
//     child of back              centre (300, 300),  60 x 60
//   front (later sibling)        centre (450, 300), 200 x 200
struct Overlap : UiScene {
    Overlap() {
        back = &Element("back", {-50, 0}, {200, 200});
        child = &Element("child", {-50, 0}, {60, 60}, back);
        front = &Element("front", {50, 0}, {200, 200});
        // A probe logs what its element receives as name:event:pointer id. An element without a
        // probe leaves no entry, which is how a test shows that something was hit but handled
        // nothing.
        for (GameObject* go : {back, child, front}) Probe(*go);
    }
    GameObject* back;
    GameObject* child;
    GameObject* front;
};

struct HitCase {
    const char* name;
    Vector2 point;
    const char* receiver;  // empty: nothing receives
};

class TopMost : public ::testing::TestWithParam<HitCase> {};

TEST_P(TopMost, DownGoesToTheTopMostElementUnderThePointer) {
    Overlap scene;
    scene.Pointer(0, GetParam().point, true);
    const std::string receiver = GetParam().receiver;
    EXPECT_EQ(scene.log, receiver.empty() ? Log{} : Log{receiver + ":down:0"});
}

// Back spans x 250 to 450 and front x 350 to 550, so both contain (400, 300) and the later sibling
// wins. The point (260, 380) is left of front and outside child, which spans 270 to 330 on both
// axes.
INSTANTIATE_TEST_SUITE_P(Cases, TopMost,
                         ::testing::Values(HitCase{"backOnly", {260, 380}, "back"},
                                           HitCase{"childOverItsParent", {300, 300}, "child"},
                                           HitCase{"laterSiblingOverEarlier", {400, 300}, "front"},
                                           HitCase{"frontOnly", {540, 220}, "front"},
                                           HitCase{"outside", {100, 100}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventSystem, HigherSortingCanvasIsOnTopWhateverTheOrderMade) {
    Overlap scene;
    auto& upper = scene.runtime.CreateGameObject("upperCanvas");
    upper.AddComponent<engine::Canvas>().sortingOrder = 1;
    scene.Probe(scene.Element("popup", {0, 0}, {50, 50}, &upper));
    scene.canvas->sortingOrder = 2;
    scene.Pointer(0, {400, 300}, true);
    scene.Pointer(0, {400, 300}, false);
    // The order is changed on a live canvas between two presses: 2 beat the popup's 1 for pointer
    // 0, and 0 now loses to it for pointer 1, at the same point.
    scene.canvas->sortingOrder = 0;
    scene.Pointer(1, {400, 300}, true);
    EXPECT_EQ(scene.log, (Log{"front:down:0", "front:up:0", "front:click:0", "popup:down:1"}));
}

TEST(EventSystem, EventsBubbleToTheNearestHandlerAbove) {
    UiScene scene;
    auto& panel = scene.Element("panel", {0, 0}, {300, 300});
    scene.Probe(panel);
    auto& icon = scene.Element("icon", {0, 0}, {50, 50}, &panel);  // drawn on top, handles nothing
    scene.Pointer(0, {400, 300}, true);
    // The raycast result keeps the icon that was hit, even though the panel above it in the
    // hierarchy handles the press.
    EXPECT_EQ(scene.events().GetPointerData(0)->pointerCurrentRaycast.Get(), &icon);
    // A graphic that is not a raycast target lets the pointer through to what is below it.
    auto& cover = scene.Element("cover", {0, 0}, {400, 400});
    cover.GetComponent<engine::Image>()->raycastTarget = false;
    scene.Pointer(1, {410, 300}, true);
    // A covering graphic without handlers above it swallows the pointer.
    cover.GetComponent<engine::Image>()->raycastTarget = true;
    // The cover is a later sibling of the panel and has no handler above it, so this press reaches
    // nobody and the log ends with pointer 1.
    scene.Pointer(2, {420, 300}, true);
    EXPECT_EQ(scene.log, (Log{"panel:down:0", "panel:down:1"}));
}

TEST(EventSystem, EachFingerKeepsItsOwnTargetsForDragAndUp) {
    Overlap scene;
    auto& events = scene.events();
    // Both fingers go down before a single Step, so the two presses are handled in the same update
    // and must not share a target.
    events.InjectPointer(0, {260, 380}, true);  // back
    events.InjectPointer(1, {540, 220}, true);  // front
    scene.runtime.Step();
    // Finger 0 drags across front; finger 1 stays still.
    events.InjectPointer(0, {500, 300}, true);
    scene.runtime.Step();
    // The lift happens over front, but up and end still go to back, which took the press. No click
    // follows, because the release is not on the pressed element.
    events.InjectPointer(0, {520, 300}, false);
    scene.runtime.Step();
    // About 7 px from its press and still on front, so this finger does click, untouched by what
    // finger 0 did.
    events.InjectPointer(1, {545, 225}, false);
    scene.runtime.Step();
    EXPECT_EQ(scene.log, (Log{"back:down:0", "front:down:1", "back:begin:0", "back:drag:0", "back:up:0",
                              "back:end:0", "front:up:1", "front:click:1"}));
}

TEST(EventSystem, DragStartsPastTheThresholdAndFollowsEveryMove) {
    UiScene scene;
    auto& knob = scene.Element("knob", {0, 0}, {100, 100});
    scene.Probe(knob);
    scene.Pointer(3, {400, 300}, true);
    scene.Pointer(3, {405, 303}, true);  // 5.8 px: not yet a drag
    scene.Pointer(3, {405, 303}, true);  // no move: no drag event
    // 12 px from the press, so begin and the first drag are both sent for this one move. From then
    // on the threshold no longer matters: the next move of 2 px gives another drag.
    scene.Pointer(3, {412, 300}, true);
    scene.Pointer(3, {414, 300}, true);
    // Having dragged does not cancel the click. The release is still on knob, so click comes after
    // up and before end.
    scene.Pointer(3, {414, 300}, false);
    EXPECT_EQ(scene.log, (Log{"knob:down:3", "knob:begin:3", "knob:drag:3", "knob:drag:3", "knob:up:3",
                              "knob:click:3", "knob:end:3"}));
    EXPECT_EQ(scene.events().GetPointerData(3), nullptr);  // a lifted finger is forgotten
}

TEST(EventSystem, ReleaseAwayFromThePressedElementDoesNotClick) {
    Overlap scene;
    scene.Pointer(0, {260, 380}, true);
    // The move below covers about 322 px, far beyond the usual threshold; raising it to 1000 rules
    // out begin and drag, leaving only the release position to decide about the click.
    scene.events().pixelDragThreshold = 1000.0f;  // moving without dragging
    scene.Pointer(0, {540, 220}, true);
    scene.Pointer(0, {540, 220}, false);
    EXPECT_EQ(scene.log, (Log{"back:down:0", "back:up:0"}));
}

struct BlockCase {
    const char* name;
    bool frontGroupBlocks;
    bool frontActive;
    bool childGroupIgnoresParents;
    const char* receiver;
};

class Blocking : public ::testing::TestWithParam<BlockCase> {};

// At (420, 300) front covers back; front has a child "badge" at the same point.
TEST_P(Blocking, GroupsAndActivationDecideWhoIsHit) {
    const BlockCase& c = GetParam();
    Overlap scene;
    auto& badge = scene.Element("badge", {-30, 0}, {20, 20}, scene.front);
    scene.Probe(badge);
    scene.front->AddComponent<engine::CanvasGroup>().blocksRaycasts = c.frontGroupBlocks;
    // This group changes nothing but the flag, so the badge is cut off from front's group and
    // stays hittable when that one lets pointers through.
    if (c.childGroupIgnoresParents) badge.AddComponent<engine::CanvasGroup>().ignoreParentGroups = true;
    scene.front->SetActive(c.frontActive);
    scene.Pointer(0, {420, 300}, true);
    EXPECT_EQ(scene.log, Log{std::string(c.receiver) + ":down:0"});
}

// With front's group letting pointers through, the badge is skipped along with front and back is
// hit. Deactivating front has the same effect, since its child goes with it.
INSTANTIATE_TEST_SUITE_P(Cases, Blocking,
                         ::testing::Values(BlockCase{"plain", true, true, false, "badge"},
                                           BlockCase{"groupLetsThrough", false, true, false, "back"},
                                           BlockCase{"childIgnoresTheGroup", false, true, true, "badge"},
                                           BlockCase{"hidden", true, false, false, "back"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventSystem, HoverEntersAndLeavesDownToTheCommonParent) {
    UiScene scene;
    auto& panel = scene.Element("panel", {0, 0}, {400, 200});
    auto& left = scene.Element("left", {-100, 0}, {100, 100}, &panel);
    auto& right = scene.Element("right", {100, 0}, {100, 100}, &panel);
    for (GameObject* go : {&panel, &left, &right}) scene.Probe(*go).logHover = true;
    const int mouse = engine::PointerEventData::MOUSE_POINTER_ID;
    scene.Pointer(mouse, {300, 300}, false);
    // Panel is the common parent of left and right, so it gets neither exit nor enter on this
    // move. It is left only when the pointer goes to (700, 500), outside its x 200 to 600, and
    // then after its child.
    scene.Pointer(mouse, {500, 300}, false);
    scene.Pointer(mouse, {700, 500}, false);
    EXPECT_EQ(scene.log, (Log{"left:enter:-1", "panel:enter:-1", "left:exit:-1", "right:enter:-1",
                              "right:exit:-1", "panel:exit:-1"}));
}

class ScriptedPointers : public engine::PointerSource {
public:
    // Appends to what is already in the list and leaves now as it is, so the same pointers are
    // reported at each read until the test changes them.
    void ReadPointers(std::vector<engine::PointerSample>& out) override {
        out.insert(out.end(), now.begin(), now.end());
    }
    std::vector<engine::PointerSample> now;
};

TEST(EventSystem, APointerThatVanishesWhilePressedLiftsWhereItWas) {
    UiScene scene;
    auto& button = scene.Element("button", {0, 0}, {100, 100});
    scene.Probe(button);
    ScriptedPointers source;
    scene.events().SetPointerSource(&source);
    // Pointer 1 lies outside the 800 x 600 screen: it is still listed among the current pointers,
    // but is over no object.
    source.now = {{0, {400, 300}, true}, {1, {900, 900}, true}};
    scene.runtime.Step();
    EXPECT_EQ(scene.events().CurrentPointers().size(), 2u);
    EXPECT_TRUE(scene.events().IsPointerOverGameObject(0));
    EXPECT_FALSE(scene.events().IsPointerOverGameObject(1));
    // No sample says that pointer 0 was released; its absence alone must end the press. The lift
    // is taken at its last position (400, 300), on the button, hence the click as well.
    source.now.clear();
    scene.runtime.Step();
    // The source is declared after the scene and so is destroyed first; it is detached here so
    // that the event system does not keep a pointer to it.
    scene.events().SetPointerSource(nullptr);
    EXPECT_EQ(scene.log, (Log{"button:down:0", "button:up:0", "button:click:0"}));
}

}  // namespace
