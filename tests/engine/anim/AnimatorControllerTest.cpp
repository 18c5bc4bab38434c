/*
 * Checks how controller files are parsed, refused and shared. The refusal tests feed JSON text
 * through ErrorOf and compare the whole message, which starts with the file name and the path of
 * the offending value. The last test instead loads real files through an AnimationWorld, which
 * keeps one controller per path and one clip per file.
 */
#include "engine/anim/AnimatorController.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/anim/AnimationWorld.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"

namespace {

using engine::AnimatorController;

// Serves as the clip loader for Parse. A clip given as a path fails with this text, which Parse
// puts behind the JSON path of the clip; clips written inline do not depend on it.
engine::Result<std::shared_ptr<const engine::AnimationClip>> NoClipFiles(std::string_view path) {
    return engine::Error{std::string(path) + ": not here"};
}

// Gives "loaded" for a file that was accepted, so a rule that stops being enforced shows up as a
// readable mismatch against the expected message.
std::string ErrorOf(const std::string& text) {
    auto loaded = AnimatorController::Parse(text, "t.json", NoClipFiles);
    return loaded ? "loaded" : loaded.ErrorText();
}

// One state "A" with one transition to "A" whose body is `transition`.
std::string WithTransition(const std::string& transition) {
    // Declares a Bool "b" and a Float "f" so that conditions can pair an existing parameter with a
    // mode that does not suit its type, while "g" remains undeclared for the missing-parameter
    // case.
    return R"({"parameters": [{"name": "b", "type": "Bool"}, {"name": "f", "type": "Float"}],
               "layers": [{"states": [{"name": "A", "transitions": [)" +
           transition + "]}]}]}";
}

TEST(AnimatorController, RefusesWholeNumbersPastAnIntAndQuotesLongNamesClipped) {
    std::string name = "a";
    for (int i = 0; i < 150; ++i) name += "\xc3\xa9";  // 301 bytes; byte 200 is inside a character
    std::string clipped = "a";
    // One byte for "a" and 99 characters of two bytes make 199 bytes. A plain cut at 200 would
    // keep half of the next character, so the quoted name has to stop one byte earlier to stay
    // valid UTF-8.
    for (int i = 0; i < 99; ++i) clipped += "\xc3\xa9";
    // 3000000000 is a whole number but exceeds 2147483647, so the message has to state the range;
    // a value such as 1.5 gets "expected an integer" instead, as the next test shows.
    const std::string range = "expected a whole number from -2147483648 to 2147483647, got 3000000000";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"layers": [{"defaultState": ")" + name + R"(", "states": [{"name": "A"}]}]})",
         "t.json: /layers/0/defaultState: no state named \"" + clipped + "...\""},
        {R"({"parameters": [{"name": "p", "type": "Int", "default": 3000000000}], "layers": [{"states": [{"name": "A"}]}]})",
         "t.json: /parameters/0/default: " + range},
        {R"({"layers": [{"states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 0.5, "function": "F", "argument": 3000000000}]}}]}]})",
         "t.json: /layers/0/states/0/clip/events/0/argument: " + range},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(ErrorOf(text), error) << text;
}

TEST(AnimatorController, RefusesBadFilesNamingTheJsonPath) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Indices in the paths count from 0, so /layers/0/states/1/name is the name of the second
    // state. Messages are compared in full: rewording one in the parser means changing it here
    // too.
    const Case cases[] = {
        {R"({"layers": []})", "t.json: /layers: a controller needs one layer"},
        {R"({"layers": [{"states": [{"name": "A"}]}, {"states": []}]})",
         "t.json: /layers/1: only one layer is supported"},
        {R"({"layers": [{"states": [{"name": "A", "colour": 1}]}]})",
         "t.json: /layers/0/states/0/colour: unknown key"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})",
         "t.json: /layers/0/states/1/name: state \"A\" is declared twice"},
        {R"({"layers": [{"defaultState": "Z", "states": [{"name": "A"}]}]})",
         "t.json: /layers/0/defaultState: no state named \"Z\""},
        {R"({"parameters": [{"name": "p", "type": "Vector"}], "layers": [{"states": [{"name": "A"}]}]})",
         "t.json: /parameters/0/type: expected Float, Int, Bool or Trigger"},
        {R"({"parameters": [{"name": "p", "type": "Int", "default": 1.5}], "layers": [{"states": [{"name": "A"}]}]})",
         "t.json: /parameters/0/default: expected an integer"},
        {WithTransition(R"({"to": "B", "hasExitTime": true})"),
         "t.json: /layers/0/states/0/transitions/0/to: no state named \"B\""},
        {WithTransition(R"({"to": "A"})"),
         "t.json: /layers/0/states/0/transitions/0: a transition needs a condition or an exit time"},
        {WithTransition(R"({"to": "A", "conditions": [{"parameter": "b", "mode": "Greater"}]})"),
         "t.json: /layers/0/states/0/transitions/0/conditions/0/mode: Greater cannot test a bool or trigger "
         "parameter"},
        {WithTransition(R"({"to": "A", "conditions": [{"parameter": "f", "mode": "If"}]})"),
         "t.json: /layers/0/states/0/transitions/0/conditions/0/mode: If cannot test a float or int "
         "parameter"},
        {WithTransition(R"({"to": "A", "conditions": [{"parameter": "g", "mode": "If"}]})"),
         "t.json: /layers/0/states/0/transitions/0/conditions/0/parameter: no parameter named \"g\""},
        {WithTransition(R"({"to": "A", "hasExitTime": true, "canTransitionToSelf": true})"),
         "t.json: /layers/0/states/0/transitions/0/canTransitionToSelf: unknown key"},
        {R"({"layers": [{"states": [{"name": "A", "clip": "walk.clip.json"}]}]})",
         "t.json: /layers/0/states/0/clip: walk.clip.json: not here"},
        {R"({"layers": [{"states": [{"name": "A", "clip": {"tracks": [{"position": [
              {"time": 0.5, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 0, 0]}]}]}}]}]})",
         "t.json: /layers/0/states/0/clip/tracks/0/position/1/time: keys must be in time order"},
        {R"({"layers": [{"states": [{"name": "A", "clip": {"tracks": [{"rotation": [
              {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0, 1]}]}]}}]}]})",
         "t.json: /layers/0/states/0/clip/tracks/0/rotation/1/value: a curve mixes Euler angles and "
         "quaternions"},
        {R"({"layers": [{"states": [{"name": "A", "clip": {"tracks": [{"position": [{"time": 0, "value": [0, 0, 0]}]}]}}]}]})",
         "t.json: /layers/0/states/0/clip/length: must be above 0 (give it when every key is at time 0)"},
        {R"({"layers": [{"states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 2, "function": "F"}]}}]}]})",
         "t.json: /layers/0/states/0/clip/events/0/time: must lie within the clip's length"},
        {R"({"layers": [{"states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 0, "function": "F", "argument": true}]}}]}]})",
         "t.json: /layers/0/states/0/clip/events/0/argument: expected an int, a float or a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(ErrorOf(c.text), c.error);
    }
    // The text ends in the middle of the document, so the JSON itself is malformed. Only the file
    // name prefix is checked, not the rest of the message; rfind with position 0 gives 0 just when
    // the text starts with it.
    EXPECT_EQ(ErrorOf("{\"layers\": ").rfind("t.json: ", 0), 0u);
}

TEST(AnimatorController, LoadsOncePerPathAndSharesClips) {
    // The root is a process-wide setting that the relative paths below are resolved against, which
    // is why the end of the test clears it again.
    engine::SetAssetRoot(std::string(HORDA_SOURCE_DIR) + "/tests/engine/anim/data");
    engine::Runtime runtime;
    auto& world = runtime.GetOrAddSubsystem<engine::AnimationWorld>();
    auto first = world.LoadController("states.controller.json");
    ASSERT_TRUE(first) << first.ErrorText();
    auto again = world.LoadController("states.controller.json");
    ASSERT_TRUE(again);
    // Compares the pointers, not the contents: a second parse of the same file would give an equal
    // controller at another address and fail here.
    EXPECT_EQ(first.Value(), again.Value());

    const AnimatorController& c = *first.Value();
    EXPECT_EQ(c.states()[c.defaultState()].name, "Idle");
    // Six states use loop1.clip.json and two once.clip.json: one binding per file.
    ASSERT_EQ(c.clips().size(), 2u);
    // The controller's clip and the one the world hands out are the same object, so loading a
    // controller and loading its clip directly share one cache.
    EXPECT_EQ(c.clips()[0].clip, world.LoadClip("loop1.clip.json").Value());
    // FindState gives -1 for an unknown name, so its result may index states() only for names the
    // file is known to hold.
    EXPECT_TRUE(c.states()[c.FindState("Walk")].loop);
    EXPECT_FALSE(c.states()[c.FindState("Dead")].loop);
    EXPECT_EQ(c.FindState("Nope"), -1);
    EXPECT_EQ(c.parameters()[c.FindParameter("Speed")].type, engine::AnimatorParameterType::FLOAT);
    engine::SetAssetRoot({});
}

}  // namespace
