/*
 * Steps an Animator through whole frames of a real Runtime and checks its states, poses, animation
 * events and warnings. The fixture builds a small object tree with an EventProbe beside the
 * Animator; events call the probe by method name and the probe records them in order. A typical
 * test sets a controller, plays a state or sets parameters, runs Frames and then reads the state,
 * the transforms or the recorded calls. Parameter changes wait for the next frame, while Play
 * takes effect at once.
 */
#include "engine/anim/Animator.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace {

using engine::Animator;
using engine::LogLevel;
using engine::Vector3;

// Records the operations animation events call, and the frame phases around them.
class EventProbe : public engine::Component {
public:
    void Hit() { calls.push_back("Hit"); }
    void Attack(int index) { calls.push_back("Attack:" + std::to_string(index)); }
    void Raise(std::string code) { calls.push_back("Raise:" + code); }
    // std::to_string writes six decimals, so 0.5 becomes "0.500000" and the first four characters
    // leave "0.50".
    void Weight(float w) { calls.push_back("Weight:" + std::to_string(w).substr(0, 4)); }
    // Records the call before running the callback, so the entry is there even though the callback
    // replaces the controller that is firing the event.
    void Swap() {
        calls.push_back("Swap");
        if (onSwap) onSwap();
    }
    void Update() override {
        // Off by default, so the other tests can compare the call list with the animation events
        // alone.
        if (tracePhases) calls.push_back("Update");
    }
    void LateUpdate() override {
        if (tracePhases) calls.push_back("LateUpdate");
    }
    std::vector<std::string> calls;
    std::function<void()> onSwap;
    bool tracePhases = false;
};

}  // namespace

// Animation events name their receiver as text, so a probe method can only be reached under the
// name registered here. Between them the methods cover events without an argument and with an int,
// a string or a float.
HORDA_REFLECT_COMPONENT(EventProbe, "AnimEventProbe", engine::Component) {
    type.Method("Hit", &EventProbe::Hit);
    type.Method("Attack", &EventProbe::Attack);
    type.Method("Raise", &EventProbe::Raise);
    type.Method("Weight", &EventProbe::Weight);
    type.Method("Swap", &EventProbe::Swap);
}

namespace {

// A zombie with an arm, a hand and a light below it, stepped at 1/8 s so times stay exact.
class AnimatorTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::SetAssetRoot(std::string(HORDA_SOURCE_DIR) + "/tests/engine/anim/data");
        zombie = &runtime.CreateGameObject("zombie");
        arm = &runtime.CreateGameObject("arm");
        hand = &runtime.CreateGameObject("hand");
        light = &runtime.CreateGameObject("light");
        arm->transform().SetParent(&zombie->transform(), false);
        hand->transform().SetParent(&arm->transform(), false);
        light->transform().SetParent(&zombie->transform(), false);
        probe = &zombie->AddComponent<EventProbe>();
        animator = &zombie->AddComponent<Animator>();
    }
    // Clears the process-wide asset root, so it does not carry over into tests that run later.
    void TearDown() override { engine::SetAssetRoot({}); }

    // The default step of 0.125 is a power of two and has no rounding error in a float: eight
    // frames add up to exactly 1.0 s, which lets the tests check what happens right on a boundary.
    void Frames(int count, float deltaTime = 0.125f) {
        for (int i = 0; i < count; ++i) runtime.Step(deltaTime);
    }
    // Copies the name into a string, so the result does not depend on the animator's data staying
    // alive. It is empty when the animator has no state, for example after a controller failed to
    // load.
    std::string State() { return std::string(animator->GetCurrentAnimatorStateInfo(0).name); }
    float Normalized() { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }

    // Owns the objects below; the raw pointers are only shortcuts to them and are set anew by
    // SetUp for each test.
    engine::Runtime runtime;
    engine::GameObject* zombie = nullptr;
    engine::GameObject* arm = nullptr;
    engine::GameObject* hand = nullptr;
    engine::GameObject* light = nullptr;
    EventProbe* probe = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TransitionsFollowParametersExitTimesAndAnyState) {
    struct Case {
        const char* name;
        std::function<void(AnimatorTest&, Animator&)> act;
        const char* state;
    };
    const Case cases[] = {
        {"bool If",
         [](AnimatorTest& t, Animator& a) {
             a.SetBool("isAttacking", true);
             t.Frames(1);
         },
         "Attack"},
        {"float Greater",
         [](AnimatorTest& t, Animator& a) {
             a.SetFloat("Speed", 0.75f);
             t.Frames(1);
         },
         "Walk"},
        {"float at the threshold is not greater",
         [](AnimatorTest& t, Animator& a) {
             // Greater is strict: 0.5 equals the transition's threshold and does not pass, while
             // the 0.75 of the previous case does.
             a.SetFloat("Speed", 0.5f);
             t.Frames(1);
         },
         "Idle"},
        {"float Less leads back",
         [](AnimatorTest& t, Animator& a) {
             a.SetFloat("Speed", 1.0f);
             t.Frames(1);
             a.SetFloat("Speed", 0.25f);
             t.Frames(1);
         },
         "Idle"},
        {"int Equals",
         [](AnimatorTest& t, Animator& a) {
             a.SetInteger("Variant", 2);
             t.Frames(1);
         },
         "Special"},
        {"int other value",
         [](AnimatorTest& t, Animator& a) {
             a.SetInteger("Variant", 3);
             t.Frames(1);
         },
         "Idle"},
        {"trigger",
         [](AnimatorTest& t, Animator& a) {
             a.SetTrigger("Run");
             t.Frames(1);
         },
         "Run"},
        {"reset trigger",
         [](AnimatorTest& t, Animator& a) {
             a.SetTrigger("Run");
             a.ResetTrigger("Run");
             t.Frames(1);
         },
         "Idle"},
        {"no change without a pass", [](AnimatorTest&, Animator& a) { a.SetTrigger("Run"); }, "Idle"},
        {"non-looping state before its exit time",
         [](AnimatorTest& t, Animator& a) {
             a.Play("Attack");
             // Three frames are 0.375 s, just short of the exit; the next case adds a fourth
             // frame, reaches 0.5 s and leaves.
             t.Frames(3);
         },
         "Attack"},
        {"non-looping state at its exit time",
         [](AnimatorTest& t, Animator& a) {
             a.Play("Attack");
             t.Frames(4);
         },
         "Idle"},
        {"a trigger waits for a transition that uses it",
         [](AnimatorTest& t, Animator& a) {
             a.Play("Attack");
             a.SetTrigger("Run");
             // Attack has no use for "Run", so the trigger stays set. The fourth frame leaves
             // Attack for Idle at the exit time, and the fifth lets Idle take the trigger.
             t.Frames(5);
         },
         "Run"},
        {"looping exit time with its condition",
         [](AnimatorTest& t, Animator& a) {
             a.Play("Patrol");
             a.SetBool("tired", true);
             // Patrol's cycle lasts 1 s, so four frames bring it to normalized time 0.5, where the
             // exit opens; with three frames it is at 0.375 and stays.
             t.Frames(4);
         },
         "Idle"},
        {"looping exit time not yet reached",
         [](AnimatorTest& t, Animator& a) {
             a.Play("Patrol");
             a.SetBool("tired", true);
             t.Frames(3);
         },
         "Patrol"},
        {"looping exit time passed this cycle waits for the next",
         [](AnimatorTest& t, Animator& a) {
             a.Play("Patrol");
             t.Frames(5);
             a.SetBool("tired", true);
             // The exit at 0.5 went by while "tired" was still false, at frame 4. Setting it at
             // 0.625 does not open the exit late: eleven frames in all reach 1.375, still before
             // the second chance at 1.5.
             t.Frames(6);
         },
         "Patrol"},
        {"looping exit time in the next cycle",
         [](AnimatorTest& t, Animator& a) {
             a.Play("Patrol");
             t.Frames(5);
             a.SetBool("tired", true);
             // Twelve frames in all are 1.5 s, which is the exit point of the second cycle.
             t.Frames(7);
         },
         "Idle"},
        {"any state",
         [](AnimatorTest& t, Animator& a) {
             a.Play("Sprint");
             a.SetTrigger("Die");
             t.Frames(1);
         },
         "Dead"},
        {"any state before the state's own transitions",
         [](AnimatorTest& t, Animator& a) {
             // Idle could take "Run" in this same frame; the result shows that the transitions
             // from any state are tested first, whatever the order in which the triggers were set.
             a.SetTrigger("Run");
             a.SetTrigger("Die");
             t.Frames(1);
         },
         "Dead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one animator, so each starts by putting back the state and the
        // parameters the cases use. The case without a frame, for instance, ends with "Run" still
        // set, and that trigger could otherwise move a later case.
        animator->SetController("states.controller.json");
        animator->Play("Idle");
        for (const char* p : {"isAttacking", "tired"}) animator->SetBool(p, false);
        for (const char* p : {"Run", "Die"}) animator->ResetTrigger(p);
        animator->SetFloat("Speed", 0.0f);
        animator->SetInteger("Variant", 0);
        c.act(*this, *animator);
        EXPECT_EQ(State(), c.state);
    }
}

TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionThatTakesThem) {
    animator->SetController("states.controller.json");
    animator->SetTrigger("Run");
    // The first frame takes Idle to Run; the other two give Run the chance to move on to Sprint if
    // the trigger had survived.
    Frames(3);
    // Run → Sprint also tests "Run": a trigger left set would have taken it too.
    EXPECT_EQ(State(), "Run");
    animator->SetTrigger("Run");
    Frames(1);
    EXPECT_EQ(State(), "Sprint");

    // An any-state transition does not restart the state it leads to, and leaves its trigger set.
    animator->SetTrigger("Die");
    // The first frame switches to Dead at time 0 and the second advances it by 0.125 s, a quarter
    // of its 0.5 s length.
    Frames(2);
    ASSERT_EQ(State(), "Dead");
    animator->SetTrigger("Die");
    Frames(1);
    EXPECT_EQ(State(), "Dead");
    // The third frame since the switch began brings Dead to 0.25 s of 0.5 s. A restart by the
    // second "Die" would have put it back to 0.
    EXPECT_FLOAT_EQ(Normalized(), 0.5f);
}

TEST_F(AnimatorTest, NormalizedTimePassesOneAndKeepsGrowing) {
    struct Case {
        const char* state;
        int frames;
        float normalized;
        float length;
    };
    // Normalized time is elapsed time divided by the state's length: Idle after 12 frames is 1.5 s
    // / 1.0 s = 1.5, and Dead after 8 is 1.0 s / 0.5 s = 2.0. The reported length already includes
    // the speed, so Special at speed 2 shows 0.5 s and reaches 1.0 after four frames.
    const Case cases[] = {
        {"Idle", 4, 0.5f, 1.0f},    {"Idle", 8, 1.0f, 1.0f}, {"Idle", 12, 1.5f, 1.0f},
        {"Dead", 8, 2.0f, 0.5f},     // a non-looping state keeps counting while it holds its end
        {"Special", 4, 1.0f, 0.5f},  // speed 2
    };
    animator->SetController("states.controller.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " after " + std::to_string(c.frames));
        // Play starts the state at time 0 again, so what the previous case left behind does not
        // count towards the frames of this one.
        animator->Play(c.state);
        Frames(c.frames);
        const auto info = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName(c.state));
        EXPECT_FLOAT_EQ(info.normalizedTime, c.normalized);
        EXPECT_FLOAT_EQ(info.length, c.length);
        EXPECT_FALSE(animator->IsInTransition(0));
    }
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndRefusesUnknownStates) {
    engine::LogCapture log;
    animator->SetController("states.controller.json");
    Frames(2);
    // The last argument is the normalized start time. No frame runs before the checks, so the
    // switch has to happen inside the call itself.
    animator->Play("Patrol", 0, 0.5f);
    EXPECT_EQ(State(), "Patrol");
    EXPECT_FLOAT_EQ(Normalized(), 0.5f);
    Frames(1);
    // Patrol is 1 s long, so one frame of 0.125 s adds 0.125 to the starting 0.5.
    EXPECT_FLOAT_EQ(Normalized(), 0.625f);

    animator->Play("Patrol");  // playing the same state again restarts it
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);

    // An unknown name leaves the current state alone, and asking twice logs only one warning, so a
    // script that does this every frame does not flood the log.
    animator->Play("Nope");
    animator->Play("Nope");
    EXPECT_EQ(State(), "Patrol");
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Animator on \"zombie\": no state \"Nope\""), 1);
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Nope"));
    // There is no layer 1; asking for it gives an empty info rather than an error.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).name.empty());
}

TEST_F(AnimatorTest, KeyframesInterpolatePositionRotationScaleAndHoldActive) {
    struct Case {
        int frames;  // of 1/8 s from the start of the clip
        Vector3 position;
        float armYaw;
        float handRoll;
        float armScale;
        bool lightActive;
    };
    // Position grows by 2 units in x per second, so two frames (0.25 s) give 0.5 and five give
    // 1.25. Scale stays at 1 up to 0.5 s and then climbs by 4 per second: 1.5 at 0.625 s, 2 at
    // 0.75 s. The active flag has no values in between and holds its last key, so the light is
    // still off at 0.625 s and on again at 0.75 s. Twelve frames run past the end at 1 s.
    const Case cases[] = {
        {2, {0.5f, 1.0f, 0.0f}, 45.0f, 45.0f, 1.0f, true},
        {4, {1.0f, 2.0f, 0.0f}, 90.0f, 90.0f, 1.0f, false},
        {5, {1.25f, 2.5f, 0.0f}, 112.5f, 112.5f, 1.5f, false},
        {6, {1.5f, 3.0f, 0.0f}, 135.0f, 135.0f, 2.0f, true},
        {12, {2.0f, 4.0f, 0.0f}, 180.0f, 180.0f, 3.0f, true},  // held at the end
    };
    animator->SetController("clips.controller.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        animator->Play("Pose");
        Frames(c.frames);
        const Vector3 p = zombie->transform().localPosition();
        EXPECT_NEAR(p.x, c.position.x, 1e-4f);
        EXPECT_NEAR(p.y, c.position.y, 1e-4f);
        EXPECT_NEAR(p.z, c.position.z, 1e-4f);
        // A quaternion and its negative stand for the same rotation, so the check measures the
        // angle between the two rotations instead of comparing components.
        EXPECT_LT(engine::Math::Angle(arm->transform().localRotation(),
                                      engine::Math::AngleAxis(c.armYaw, {0, 1, 0})),
                  0.05f);
        EXPECT_LT(engine::Math::Angle(hand->transform().localRotation(),
                                      engine::Math::AngleAxis(c.handRoll, {0, 0, 1})),
                  0.05f);
        EXPECT_NEAR(arm->transform().localScale().y, c.armScale, 1e-4f);
        EXPECT_EQ(light->activeSelf(), c.lightActive);
    }
}

TEST_F(AnimatorTest, EventsFireOncePerCrossingInTimeOrderWithTheirArgument) {
    const std::vector<std::string> cycle = {"Hit", "Attack:2", "Raise:smash", "Weight:0.50", "Raise:end"};
    // Builds the expected calls: n full cycles followed by the first `extra` events of the next
    // one. cycles(1, 1) is all five events and then "Hit" again.
    auto cycles = [&](int n, int extra) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.insert(out.end(), cycle.begin(), cycle.end());
        out.insert(out.end(), cycle.begin(), cycle.begin() + extra);
        return out;
    };
    struct Case {
        const char* state;
        int frames;
        float deltaTime;
        std::vector<std::string> calls;
    };
    // Eight frames of 0.125 s end exactly at 1.0 s, so "Raise:end" is still due; the ninth fires
    // it together with the "Hit" of the second cycle. Three frames of 0.3 s reach 0.9 s and give
    // four events, and seven reach 2.1 s, two cycles and one event.
    const Case cases[] = {
        // An event at the very end of a cycle waits until time passes it.
        {"Loop", 8, 0.125f, cycles(0, 4)},
        {"Loop", 9, 0.125f, cycles(1, 1)},
        // Long frames jump over several events and fire each of them.
        {"Loop", 3, 0.3f, cycles(0, 4)},
        {"Loop", 7, 0.3f, cycles(2, 1)},
        // Without looping each event fires once, however long the state holds its end.
        {"Single", 7, 0.3f, cycles(1, 0)},
    };
    animator->SetController("clips.controller.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.frames));
        animator->Play(c.state);
        // The list is emptied after Play and before the frames, so it holds just the events of
        // this case.
        probe->calls.clear();
        Frames(c.frames, c.deltaTime);
        EXPECT_EQ(probe->calls, c.calls);
    }
}

TEST_F(AnimatorTest, EventsFireBetweenUpdateAndLateUpdate) {
    animator->SetController("clips.controller.json");
    animator->Play("Loop");
    probe->tracePhases = true;
    Frames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Update", "Hit", "LateUpdate"}));
}

TEST_F(AnimatorTest, TimeScaleZeroStopsAnimators) {
    struct Case {
        float scale;
        float normalized;
        std::vector<std::string> calls;
    };
    // Four frames at scale 0.5 are worth 0.25 s, enough for "Hit" but not for "Attack:2", which
    // needs the longer run at scale 1. At scale 0 no time passes, so not even "Hit" fires,
    // although one ordinary frame is enough for it.
    const Case cases[] = {{0.0f, 0.0f, {}}, {0.5f, 0.25f, {"Hit"}}, {1.0f, 0.5f, {"Hit", "Attack:2"}}};
    animator->SetController("clips.controller.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        animator->Play("Loop");
        probe->calls.clear();
        engine::Time::SetTimeScale(c.scale);
        Frames(4);
        // The scale is global to the engine, so it goes back to 1 before anything else runs.
        engine::Time::SetTimeScale(1.0f);
        EXPECT_FLOAT_EQ(Normalized(), c.normalized);
        EXPECT_EQ(probe->calls, c.calls);
    }
}

TEST_F(AnimatorTest, CrossfadeBlendsPosesAndFiresEventsOfBothStates) {
    animator->SetController("crossfade.controller.json");
    Frames(3);
    animator->SetTrigger("Go");
    // Drops what state A raised during the three frames before the trigger, so the final check
    // sees only events from the crossfade onwards.
    probe->calls.clear();
    struct Frame {
        float x;
        bool inTransition;
        const char* current;
        bool lightActive;
    };
    // The crossfade starts at the end of the first pass and lasts 0.5 s (four passes).
    const Frame frames[] = {{0.0f, true, "A", true},
                            {2.5f, true, "A", true},
                            {5.0f, true, "A", false},
                            {7.5f, true, "A", false},
                            {10.0f, false, "B", false}};
    // B's share of the pose grows by 0.125 / 0.5 = 0.25 per frame, which moves x from 0 towards 10
    // in steps of 2.5. The active flag cannot be blended and changes over at one half, at x = 5.
    // Until the blend is complete A remains the current state and B is only the next one.
    for (const Frame& f : frames) {
        Frames(1);
        SCOPED_TRACE(f.x);
        EXPECT_NEAR(zombie->transform().localPosition().x, f.x, 1e-4f);
        EXPECT_EQ(animator->IsInTransition(0), f.inTransition);
        EXPECT_EQ(State(), f.current);
        EXPECT_EQ(light->activeSelf(), f.lightActive);
        EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).IsName("B"), f.inTransition);
    }
    // Each state raises its own event during the blend: the state being left keeps firing, and the
    // one coming in fires before it becomes current.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Raise:fromA", "Raise:fromB"}));
}

TEST_F(AnimatorTest, DisablingReturnsToTheDefaultStateUnlessKept) {
    // Without keeping, disabling puts back both the default state and the parameters; with it,
    // Attack and "isAttacking" both survive.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        animator->keepAnimatorStateOnDisable = keep;
        animator->SetController("states.controller.json");
        animator->Play("Idle");
        animator->SetBool("isAttacking", true);
        Frames(2);
        ASSERT_EQ(State(), "Attack");
        zombie->SetActive(false);
        Frames(1);
        zombie->SetActive(true);
        // Read before another frame runs, so the result comes from the switching off and on
        // itself. One more frame with "isAttacking" still set could lead back to Attack and hide a
        // missing reset.
        EXPECT_EQ(State(), keep ? "Attack" : "Idle");
        EXPECT_EQ(animator->GetBool("isAttacking"), keep);
        // The second round starts from the same object, and in that round the value is kept, so
        // the flag is cleared by hand.
        animator->SetBool("isAttacking", false);
    }
    animator->SetEnabled(false);
    // A disabled animator leaves the world's list, which is what keeps it from being stepped; the
    // fixture has only this one, so the count drops to 0.
    EXPECT_EQ(runtime.GetOrAddSubsystem<engine::AnimationWorld>().AnimatorCount(), 0u);
}

TEST_F(AnimatorTest, BadNamesWarnOnceAndMissingControllersLogOnce) {
    engine::LogCapture log;
    animator->SetController("states.controller.json");
    animator->SetBool("nope", true);
    animator->SetBool("nope", true);
    // "isAttacking" exists but is a bool. The write is refused, the float read below gives 0, and
    // the write and the read together log a single warning.
    animator->SetFloat("isAttacking", 1.0f);
    EXPECT_EQ(animator->GetFloat("isAttacking"), 0.0f);
    EXPECT_FALSE(animator->GetBool("isAttacking"));
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Animator on \"zombie\": no parameter \"nope\""), 1);
    EXPECT_EQ(
        log.Count(LogLevel::WARNING, "Animator on \"zombie\": parameter \"isAttacking\" is not a float"), 1);

    log.Clear();
    animator->SetController("missing.controller.json");
    // Parameters and frames on an animator without a usable controller add nothing to the log, so
    // the one failed load remains its only entry.
    animator->SetTrigger("Run");
    Frames(3);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::ERROR);
    // Checks only the start of the message, because the reason that follows can depend on the
    // system.
    EXPECT_EQ(log.Entries()[0].text.rfind("missing.controller.json: /: cannot be read", 0), 0u);
    EXPECT_TRUE(State().empty());
}

TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnce) {
    engine::LogCapture log;
    auto controller = engine::AnimatorController::Parse(
        R"({"layers": [{"states": [{"name": "S", "clip": {"length": 0.25, "loop": true,
            "events": [{"time": 0, "function": "Missing"}]}}]}]})",
        "inline.json", nullptr);
    ASSERT_TRUE(controller) << controller.ErrorText();
    animator->SetController(controller.Value());
    // Four frames are 0.5 s, two rounds of the 0.25 s clip, so the event at time 0 comes due twice
    // but warns once.
    Frames(4);
    EXPECT_EQ(
        log.Count(LogLevel::WARNING, "Animator on \"zombie\": animation event \"Missing\" has no receiver"),
        1);
}

TEST_F(AnimatorTest, AnEventThatReplacesTheControllerEndsThePassSafely) {
    // Only the animator holds the first controller, so swapping it releases its clips
    // while the pass that fired "Swap" still walks them.
    auto first = engine::AnimatorController::Parse(
        R"({"layers": [{"states": [{"name": "S", "clip": {"length": 1,
            "events": [{"time": 0, "function": "Swap"}, {"time": 0.0625, "function": "Hit"}]}}]}]})",
        "first.json", nullptr);
    auto second = engine::AnimatorController::Parse(R"({"layers": [{"states": [{"name": "T"}]}]})",
                                                    "second.json", nullptr);
    ASSERT_TRUE(first && second);
    // Moving the value out leaves no second owner in the test; a copy would keep the clips alive
    // and the test would no longer cover their release.
    animator->SetController(std::move(first).Value());
    probe->onSwap = [&] { animator->SetController(second.Value()); };
    Frames(2);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Swap"}));
    // State T has no clip, so the second frame runs the new controller without adding any calls.
    EXPECT_EQ(State(), "T");
}

TEST_F(AnimatorTest, DataReachesTheAnimatorThroughTheTypeRegistry) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("Animator");
    ASSERT_NE(type, nullptr);
    // Data refers to these fields by name, so renaming one in the registration breaks it without a
    // compile error.
    for (const char* field : {"controller", "speed", "applyRootMotion"})
        EXPECT_NE(type->FindField(field), nullptr);

    animator->SetController("states.controller.json");
    auto& registry = engine::TypeRegistry::Instance();
    // The call by name passes only the state, and Play works as it does from code: the switch
    // shows without a frame, whereas "SetTrigger" below needs one.
    ASSERT_TRUE(registry.CallMethod(*animator, "Play", engine::MethodArgument(std::string("Patrol"))));
    EXPECT_EQ(State(), "Patrol");
    ASSERT_TRUE(registry.CallMethod(*animator, "SetTrigger", engine::MethodArgument(std::string("Die"))));
    Frames(1);
    EXPECT_EQ(State(), "Dead");
}

}  // namespace
