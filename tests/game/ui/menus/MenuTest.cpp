// The menu registry and the screen fade.

#include "game/ui/menus/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/ui/menus/ActivateFade.h"
#include "game/ui/menus/FadeAnim.h"
#include "game/ui/menus/MenuObject.h"

namespace {

class MenuTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    // Bound to a component created by the runtime, so runtime has to be declared first.
    Menu& menu = runtime.CreateGameObject("Menus").AddComponent<Menu>();

    // Passing false creates a menu that the registry does not list, for the tests that work by
    // reference.
    MenuObject& AddMenu(const std::string& id, bool registered = true) {
        auto& m = runtime.CreateGameObject("menu " + id).AddComponent<MenuObject>();
        m.id = id;
        if (registered) menu.menus.emplace_back(&m);
        return m;
    }
    /// Open state of every registered menu, in order.
    std::vector<bool> Open() const {
        // Every entry is dereferenced, so all registered menus must still exist; the removal test
        // reads menus[0] on its own instead.
        std::vector<bool> open;
        for (const auto& m : menu.menus) open.push_back(m->IsOpen());
        return open;
    }
};

TEST_F(MenuTest, ByIdOpensEveryMatchButClosesOnlyTheFirstAndOpensOnlyTheFirstAdditively) {
    MenuObject& a1 = AddMenu("A");
    AddMenu("B");
    AddMenu("A");
    // Closing the first A beforehand shows that OpenMenu really opens it. With the order A, B, A
    // the list then reads true, false, true, as B is closed and both matches open.
    a1.CloseMenu();
    menu.OpenMenu("A");
    EXPECT_EQ(Open(), (std::vector<bool>{true, false, true}));
    // Only the first A closes and the third entry stays open. The two additive calls that follow
    // open B and then the first A without closing anything.
    menu.CloseMenu("A");
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, true}));
    menu.OpenMenuNoClose("B");
    EXPECT_EQ(Open(), (std::vector<bool>{false, true, true}));
    menu.OpenMenuNoClose("A");
    EXPECT_EQ(Open(), (std::vector<bool>{true, true, true}));
}

TEST_F(MenuTest, IdsCompareExactlyAndAnUnknownIdClosesEveryMenu) {
    AddMenu("pauseMenu");
    AddMenu("UIObjects");
    // The id differs only in case, so nothing matches, yet the other menus are closed all the
    // same.
    menu.OpenMenu("pausemenu");
    EXPECT_EQ(Open(), (std::vector<bool>{false, false}));
    // The trailing space prevents a match. An additive open with no match changes nothing, and
    // neither does closing an unknown id.
    menu.OpenMenuNoClose("UIObjects ");
    menu.CloseMenu("nothing");
    EXPECT_EQ(Open(), (std::vector<bool>{false, false}));
    EXPECT_EQ(menu.GetMenu("PauseMenu"), nullptr);
}

TEST_F(MenuTest, ByReferenceClosesTheWholeListThenOpensTheMenuEvenIfUnregistered) {
    AddMenu("A");
    AddMenu("B");
    MenuObject& loose = AddMenu("C", false);
    loose.CloseMenu();
    // The closing pass covers the registered list, and the given menu is opened afterwards whether
    // it is listed or not.
    menu.OpenMenu(&loose);
    EXPECT_EQ(Open(), (std::vector<bool>{false, false}));
    EXPECT_TRUE(loose.IsOpen());

    // B is opened again first, so the null call below has something to close.
    menu.OpenMenuNoClose(menu.menus[1].Get());
    // The cast picks the overload that takes a menu, as a bare nullptr could also convert to a
    // string. Null closes the list and opens nothing.
    menu.OpenMenu(static_cast<MenuObject*>(nullptr));
    EXPECT_EQ(Open(), (std::vector<bool>{false, false}));
    menu.OpenMenuNoClose(menu.menus[0].Get());
    // Closing by reference touches that one menu, so the registered A stays open.
    menu.CloseMenu(&loose);
    EXPECT_EQ(Open(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(loose.IsOpen());
}

TEST_F(MenuTest, GetMenuFindsTheFirstIdOrTheSameRegisteredEntry) {
    MenuObject& first = AddMenu("A");
    AddMenu("A");
    MenuObject& loose = AddMenu("A", false);
    EXPECT_EQ(menu.GetMenu("A"), &first);
    EXPECT_EQ(menu.GetMenu(&first), &first);
    // The loose menu shares the id A with two entries but is still not found, because a lookup by
    // reference compares the object and not its id.
    EXPECT_EQ(menu.GetMenu(&loose), nullptr);
    EXPECT_EQ(menu.GetMenu(static_cast<const MenuObject*>(nullptr)), nullptr);
    EXPECT_EQ(menu.GetMenus().size(), 2u);
}

TEST_F(MenuTest, RemovedMenusAreSkippedAndTheSingletonIsFoundAgain) {
    AddMenu("A");
    MenuObject& gone = AddMenu("B");
    // The list keeps its entry for the removed menu, so opening and looking up must both step over
    // it.
    engine::Destroy(gone.gameObject());
    runtime.Step();
    menu.OpenMenu("A");
    EXPECT_EQ(menu.GetMenu("B"), nullptr);
    EXPECT_TRUE(menu.menus[0]->IsOpen());

    EXPECT_EQ(Menu::Singleton(), &menu);
    // From the next step on, the fixture's menu reference is stale, so only the replacement is
    // used. Singleton must look again and not return the old registry.
    engine::Destroy(menu.gameObject());
    runtime.Step();
    Menu& replacement = runtime.CreateGameObject("Menus 2").AddComponent<Menu>();
    EXPECT_EQ(Menu::Singleton(), &replacement);
}

TEST_F(MenuTest, ButtonsReachTheRegistryThroughItsRegisteredMethods) {
    AddMenu("A");
    AddMenu("B");
    auto& registry = engine::TypeRegistry::Instance();
    // Methods are called by name, and the string argument selects the version that takes an id.
    // The states go from B alone, to both, to A alone.
    ASSERT_TRUE(registry.CallMethod(menu, "OpenMenu", engine::MethodArgument(std::string("B"))));
    EXPECT_EQ(Open(), (std::vector<bool>{false, true}));
    ASSERT_TRUE(registry.CallMethod(menu, "OpenMenuNoClose", engine::MethodArgument(std::string("A"))));
    ASSERT_TRUE(registry.CallMethod(menu, "CloseMenu", engine::MethodArgument(std::string("B"))));
    EXPECT_EQ(Open(), (std::vector<bool>{true, false}));
}

// Idle tests FadeOut before FadeIn, so a FadeOut left standing would win the race.
constexpr const char* FADE_CONTROLLER = R"({
  "parameters": [ {"name": "FadeIn", "type": "Trigger"}, {"name": "FadeOut", "type": "Trigger"} ],
  "layers": [ { "defaultState": "Idle", "states": [
    {"name": "Idle", "transitions": [
      {"to": "Out", "conditions": [{"parameter": "FadeOut", "mode": "If"}]},
      {"to": "In", "conditions": [{"parameter": "FadeIn", "mode": "If"}]} ]},
    {"name": "In", "transitions": [ {"to": "Out", "conditions": [{"parameter": "FadeOut", "mode": "If"}]} ]},
    {"name": "Out", "transitions": [ {"to": "In", "conditions": [{"parameter": "FadeIn", "mode": "If"}]} ]}
  ]} ]
})";

class FadeTest : public ::testing::Test {
protected:
    FadeTest() {
        engine::GameObject& go = runtime.CreateGameObject("Fade");
        // Inactive during setup, so the animator has its controller and the fade finds its
        // animator when both wake.
        go.SetActive(false);
        animator = &go.AddComponent<engine::Animator>();
        auto controller = engine::AnimatorController::Parse(FADE_CONTROLLER, "fade.json", nullptr);
        EXPECT_TRUE(controller) << controller.ErrorText();
        animator->SetController(std::move(controller).Value());
        fade = &go.AddComponent<FadeAnim>();
        go.SetActive(true);
        runtime.Step();
    }
    // The name is copied into a string of its own, so the result does not depend on the animator's
    // later state.
    std::string State() { return std::string(animator->GetCurrentAnimatorStateInfo(0).name); }

    engine::Runtime runtime;
    engine::Animator* animator = nullptr;
    FadeAnim* fade = nullptr;
};

TEST_F(FadeTest, TheLastRequestWinsAndLeavesNoOppositeTriggerBehind) {
    EXPECT_EQ(fade->anim.Get(), animator);
    EXPECT_EQ(State(), "Idle");
    // Both requests arrive before the animator runs. Idle checks FadeOut first, so reaching In
    // requires FadeIn to have cleared the earlier trigger.
    fade->FadeOut();
    fade->FadeIn();
    runtime.Run(3);
    EXPECT_EQ(State(), "In");

    // The state In has no transition on FadeIn, so that trigger would stay set. If FadeOut did not
    // clear it, Out would lead back to In within the three frames.
    fade->FadeIn();
    fade->FadeOut();
    runtime.Run(3);
    EXPECT_EQ(State(), "Out");
}

TEST_F(FadeTest, ActivateFadeRequestsTheSceneFade) {
    // The relay is given no reference to the fade, so it has to find the one in the scene.
    auto& relay = runtime.CreateGameObject("Button").AddComponent<ActivateFade>();
    relay.ActivateOut();
    runtime.Run(2);
    EXPECT_EQ(State(), "Out");
    relay.ActivateIn();
    runtime.Run(2);
    EXPECT_EQ(State(), "In");
    EXPECT_EQ(FadeAnim::Singleton(), fade);
}

// Uses a runtime of its own without the fixture's fade. Both calls must return quietly, and the
// singleton must not still hold a fade from an earlier runtime.
TEST(ActivateFade, DoesNothingWithoutAFadeInTheScene) {
    engine::Runtime runtime;
    auto& relay = runtime.CreateGameObject("Button").AddComponent<ActivateFade>();
    relay.ActivateIn();
    relay.ActivateOut();
    EXPECT_EQ(FadeAnim::Singleton(), nullptr);
}

}  // namespace
