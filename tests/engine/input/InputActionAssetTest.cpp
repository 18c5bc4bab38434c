/*
 * Covers turning JSON text into an InputActionAsset and looking things up in the result. Faulty
 * texts must be refused with a message that locates the fault by its JSON path. A good text must
 * yield maps, actions and bindings that can be found by name, id or mask. Lookups that fail return
 * null, and they write to the log only on request. Small JSON records come from the inputtest
 * helpers, except where a test needs fields those helpers do not write.
 */
#include "engine/input/InputActionAsset.h"

#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/core/Log.h"

namespace {

using engine::InputActionAsset;
using inputtest::Action;
using inputtest::Asset;
using inputtest::Binding;

TEST(InputActionAsset, RefusesFaultyTextNamingTheJsonPath) {
    // A valid record shared by many rows, so that the fault in those rows lies in the binding or
    // in the repetition and not in the action.
    const std::string jump = Action("Jump", "Button", "Button");
    const std::pair<std::string, std::string> cases[] = {
        {"{not json", "input actions: /: parse error"},
        {"[]", "must be an object"},
        {R"({"name":"x"})", "input actions: /maps: expected an array"},
        {R"({"maps":[{"actions":[]}]})", "input actions: /maps/0/name: missing"},
        {Asset({Action("Jump", "Trigger", "Button")}, {}),
         "maps/0/actions/0/type: expected \"Button\" or \"Value\""},
        {Asset({Action("Jump", "Button", "Quaternion")}, {}), "actions/0/expectedControlType"},
        {Asset({jump, jump}, {}), "actions/1/name: a second action \"Jump\""},
        {Asset({Action("Jump", "Button", "Button", "Wobble")}, {}),
         "actions/0/processors: unknown processor \"Wobble\""},
        {Asset({Action("Jump", "Button", "Button", "", "Tap")}, {}),
         "actions/0/interactions: unknown interaction"},
        {Asset({jump}, {Binding("Jump", "<Keyboard>/spcae")}), "bindings/0/path: control path"},
        {Asset({jump}, {Binding("Run", "<Keyboard>/space")}), "bindings/0/action: no action \"Run\""},
        {Asset({jump}, {Binding("Jump", "<Keyboard>/a", "", "negative", false, true)}),
         "bindings/0: a composite part without a composite"},
        {Asset({jump}, {Binding("Jump", "2DVector", "", "WASD", true)}),
         "unsupported composite \"2DVector\""},
        {Asset({jump}, {Binding("Jump", "1DAxis", "", "PC", true),
                        Binding("Jump", "<Keyboard>/a", "", "up", false, true)}),
         "bindings/1/name: a 1DAxis part is \"negative\" or \"positive\""},
        {Asset({jump}, {R"({"path":"<Keyboard>/space","action":"Jump","interactions":"Hold"})"}),
         "interactions belong on the action"},
        {Asset({R"({"name":"Jump","type":"Button","initialStateCheck":"yes"})"}, {}),
         "actions/0/initialStateCheck: expected true or false"},
    };
    // Each row pairs a text with a fragment of the expected message. Indices in the fragments
    // count from 0: two actions named "Jump" are reported at actions/1, the second one.
    for (const auto& [text, why] : cases) {
        auto asset = InputActionAsset::FromJson(text);
        ASSERT_FALSE(asset) << text;
        EXPECT_NE(asset.ErrorText().find(why), std::string::npos)
            << "expected \"" << why << "\" in: " << asset.ErrorText();
    }
}

TEST(InputActionAsset, FindsMapsActionsAndBindings) {
    auto parsed = InputActionAsset::FromJson(
        R"({"name":"Test","maps":[{"name":"Map","id":"m1","actions":[
              {"name":"Jump","type":"Button","id":"a1"},{"name":"Look","type":"Value","expectedControlType":"Vector2"}],
            "bindings":[{"path":"<Keyboard>/space","action":"Jump","groups":"PC;Desk"},
                        {"path":"<Mouse>/delta","action":"Look","id":"b2"}]}],
            "controlSchemes":[{"name":"PC","bindingGroup":"PC"}]})");
    ASSERT_TRUE(parsed) << parsed.ErrorText();
    // The asset is owned by the parse result, so this reference and the action pointers taken from
    // it are good only while parsed lives.
    const InputActionAsset& asset = *parsed.Value();
    engine::InputAction* jump = asset.FindAction("Jump");
    ASSERT_NE(jump, nullptr);
    // A name may be qualified by its map, and case does not count: "map/jump" finds "Jump" in
    // "Map".
    EXPECT_EQ(asset.FindAction("map/jump"), jump);
    EXPECT_EQ(asset.FindAction("a1"), jump);
    EXPECT_EQ(asset.FindActionMap("m1"), asset.FindActionMap("Map"));
    EXPECT_TRUE(asset.Contains(jump));
    EXPECT_EQ(asset.Actions().size(), 2u);
    EXPECT_EQ(asset.Bindings().size(), 2u);
    EXPECT_EQ(asset.controlSchemes(), std::vector<std::string>{"PC"});

    engine::InputAction* found = nullptr;
    engine::InputBinding mask;
    // The first binding has the groups "PC;Desk"; naming one entry of that semicolon-separated
    // list is enough to match, giving index 0.
    mask.groups = "Desk";
    EXPECT_EQ(asset.FindBinding(mask, found), 0);
    EXPECT_EQ(found, jump);
    // Clearing the mask drops the group, so the next search is by path alone.
    mask = {};
    mask.path = "<mouse>/DELTA";
    EXPECT_EQ(asset.FindBinding(mask, found), 1);
    EXPECT_EQ(found, asset.FindAction("Look"));
    // A path that no binding uses gives -1 and also sets found to null, although it still pointed
    // at "Look" from the search before.
    mask.path = "<Gamepad>/start";
    EXPECT_EQ(asset.FindBinding(mask, found), -1);
    EXPECT_EQ(found, nullptr);
}

TEST(InputActionAsset, MissingNamesLogOnlyWhenAskedTo) {
    auto asset = InputActionAsset::FromJson(Asset({Action("Jump", "Button", "Button")}, {})).Value();
    // The capture has to exist before the lookups whose log entries it checks.
    engine::LogCapture log;
    EXPECT_EQ(asset->FindAction("Fly"), nullptr);
    EXPECT_EQ(asset->FindActionMap("UI"), nullptr);
    // This check must come before the lookups that pass true, since those add entries to the same
    // capture.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(asset->FindAction("Fly", true), nullptr);
    EXPECT_EQ(asset->FindActionMap("UI", true), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::ERROR, "Input actions \"Test\": no action \"Fly\""));
    EXPECT_TRUE(log.Has(engine::LogLevel::ERROR, "Input actions \"Test\": no action map \"UI\""));
}

}  // namespace
