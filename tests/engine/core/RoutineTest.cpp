/*
 * Checks when coroutine routines resume within a frame and what ends them. StartRoutine runs a
 * routine up to its first wait, and the runtime's frames carry it on from there. The table steps
 * through the kinds of wait at normal and zero time scale; the other tests follow nesting,
 * stopping, removal and exceptions through logs and the runtime's count of live routines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/support/Probe.h"

using namespace engine;
using horda::test::Journal;
using horda::test::Probe;

namespace {

// Owns the routines and writes "late" in its LateUpdate, so a routine that shares its log shows on
// which side of that pass it ran.
class Host : public Component {
public:
    std::vector<std::string> log;
    void LateUpdate() override { log.push_back("late"); }
};

enum class Wait { NEXT_FRAME, SECONDS, REALTIME, UNTIL, END_OF_FRAME, FIXED };

struct WaitCase {
    Wait wait;
    float timeScale;
    int resumeFrame;  // frame count at which the routine goes on; -1: not within 30 frames
};

// Waits once in the chosen way, then records the frame in which it went on. The references are
// kept across the wait, so what they name must live until the routine resumes.
Routine WaitOnce(Wait wait, bool& flag, std::vector<std::uint64_t>& resumedAt) {
    switch (wait) {
        case Wait::NEXT_FRAME:
            co_await NextFrame{};
            break;
        case Wait::SECONDS:
            co_await WaitForSeconds{0.1f};
            break;
        case Wait::REALTIME:
            co_await WaitForSecondsRealtime{0.1f};
            break;
        case Wait::UNTIL:
            co_await WaitUntil{[&flag] { return flag; }};
            break;
        case Wait::END_OF_FRAME:
            co_await WaitForEndOfFrame{};
            break;
        case Wait::FIXED:
            co_await WaitForFixedUpdate{};
            break;
    }
    resumedAt.push_back(Time::frameCount());
}

class Waits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(Waits, ResumeWhenTheirConditionHolds) {
    const WaitCase c = GetParam();
    Runtime rt;
    Time::SetTimeScale(c.timeScale);
    auto& host = rt.CreateGameObject("host").AddComponent<Host>();
    bool flag = false;
    std::vector<std::uint64_t> resumedAt;
    host.StartRoutine(WaitOnce(c.wait, flag, resumedAt));
    EXPECT_TRUE(resumedAt.empty()) << "runs only to its first wait";
    for (int frame = 0; frame < 30 && resumedAt.empty(); ++frame) {
        // Set before the frame with count 3 runs, which is why the UNTIL cases resume in frame 3
        // at either time scale.
        if (frame == 3) flag = true;
        rt.Step();
    }
    // Restored ahead of the assertions, because a failing ASSERT_EQ returns at once and would
    // leave the static scale changed.
    Time::SetTimeScale(1.0f);
    if (c.resumeFrame < 0) {
        EXPECT_TRUE(resumedAt.empty());
    } else {
        ASSERT_EQ(resumedAt.size(), 1u);
        EXPECT_EQ(resumedAt[0], static_cast<std::uint64_t>(c.resumeFrame));
    }
}

// Frames count from 0, so a wait begun before the first frame can end in frame 0. At scale 0 game
// time stands still, so SECONDS and FIXED never resume, while REALTIME still does. For FIXED at
// scale 1, two frames make 0.033 s, which passes the 0.02 s step in frame 1.
INSTANTIATE_TEST_SUITE_P(Table, Waits,
                         ::testing::Values(WaitCase{Wait::NEXT_FRAME, 1, 0}, WaitCase{Wait::NEXT_FRAME, 0, 0},
                                           // 0.1 s at 1/60 s a frame: the sixth frame reaches it.
                                           WaitCase{Wait::SECONDS, 1, 5}, WaitCase{Wait::SECONDS, 0, -1},
                                           WaitCase{Wait::REALTIME, 1, 5}, WaitCase{Wait::REALTIME, 0, 5},
                                           WaitCase{Wait::UNTIL, 1, 3}, WaitCase{Wait::UNTIL, 0, 3},
                                           WaitCase{Wait::END_OF_FRAME, 1, 0},
                                           WaitCase{Wait::END_OF_FRAME, 0, 0},
                                           // The first frame's 1/60 s is short of a 0.02 s step.
                                           WaitCase{Wait::FIXED, 1, 1}, WaitCase{Wait::FIXED, 0, -1}));

// Never ends by itself. It logs the tag with 0 as soon as it is started and the next number at
// each resume, so the last entry tells how far it got.
Routine Steps(std::vector<std::string>& log, const char* tag) {
    for (int i = 0;; ++i) {
        log.push_back(std::string(tag) + std::to_string(i));
        co_await NextFrame{};
    }
}

TEST(Routines, RunInsideTheFrameAfterUpdateAndBeforeLateUpdate) {
    Runtime rt;
    auto& host = rt.CreateGameObject("host").AddComponent<Host>();
    host.StartRoutine(Steps(host.log, "r"));
    rt.Step();
    rt.Step();
    EXPECT_EQ(host.log, (std::vector<std::string>{"r0", "r1", "late", "r2", "late"}));
}

TEST(Routines, WaitForEndOfFrameResumesAfterLateUpdate) {
    Runtime rt;
    auto& host = rt.CreateGameObject("host").AddComponent<Host>();
    // The log is passed as a parameter, not captured: a coroutine copies its parameters into its
    // own frame, while the lambda object is gone after this statement and captures would dangle.
    host.StartRoutine([](std::vector<std::string>& log) -> Routine {
        co_await NextFrame{};
        log.push_back("frame");
        co_await WaitForEndOfFrame{};
        log.push_back("end");
    }(host.log));
    rt.Step();
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame", "late", "end"}));
}

TEST(Routines, StopOnDeactivationRemovalAndHandleButNotOnDisable) {
    Runtime rt;
    auto& go = rt.CreateGameObject("host");
    auto& host = go.AddComponent<Host>();
    std::vector<std::string> log;
    RoutineHandle a = host.StartRoutine(Steps(log, "a"));
    host.StartRoutine(Steps(log, "b"));
    EXPECT_EQ(rt.RoutineCount(), 2u);

    host.SetEnabled(false);
    rt.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "a1", "b1"}))
        << "disabling a component keeps its routines";

    host.StopRoutine(a);
    host.StopRoutine(a);  // a second stop of the same handle is harmless
    // Only b is left to go on; a would have logged "a2" before it.
    rt.Step();
    EXPECT_EQ(log.back(), "b2");
    EXPECT_EQ(rt.RoutineCount(), 1u);

    // Switching off and on again with no frame between is enough: the routine does not come back
    // with the object.
    go.SetActive(false);
    go.SetActive(true);
    rt.Step();
    EXPECT_EQ(log.back(), "b2") << "deactivating the object stops its routines for good";
    EXPECT_EQ(rt.RoutineCount(), 0u);

    // Logs "c0" at once. Destroy waits for the end of the frame, so the next Step still brings
    // "c1" and the one after it brings nothing.
    host.StartRoutine(Steps(log, "c"));
    Destroy(go);
    rt.Step();
    rt.Step();
    EXPECT_EQ(log.back(), "c1") << "ran in the frame of the removal, not after";
    EXPECT_EQ(rt.RoutineCount(), 0u);
}

// A routine started from OnDisable or OnDestroy begins when its owner is already on the way out.
// It is accepted and runs to its first wait, and it must not outlive the component.
TEST(Routines, ThoseTheLastHooksStartEndWithTheirComponent) {
    struct Case {
        const char* name;
        bool wholeObject;    // else the component alone
        bool fromOnDestroy;  // else from OnDisable
    };
    for (const Case& c :
         {Case{"object, OnDisable", true, false}, Case{"object, OnDestroy", true, true},
          Case{"component, OnDisable", false, false}, Case{"component, OnDestroy", false, true}}) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        Journal journal;
        auto& go = rt.CreateGameObject("host");
        auto& probe = go.AddComponent<Probe>(journal);
        std::vector<std::string> log;
        (c.fromOnDestroy ? probe.onDestroy : probe.onDisable) = [&log](Probe& self) {
            self.StartRoutine(Steps(log, "last"));
        };
        rt.Step();
        // The cast gives both branches one type, since pointers to GameObject and Probe do not
        // convert to each other.
        Destroy(c.wholeObject ? static_cast<Object*>(&go) : &probe);
        rt.Step();
        // One more frame, in which a surviving routine would log "last1".
        rt.Step();
        EXPECT_EQ(log, (std::vector<std::string>{"last0"})) << "ran to its first wait, then never again";
        EXPECT_EQ(rt.RoutineCount(), 0u);
    }
}

TEST(Routines, StartingOnAnInactiveObjectIsRefused) {
    Runtime rt;
    auto& go = rt.CreateGameObject("host");
    auto& host = go.AddComponent<Host>();
    go.SetActive(false);
    LogCapture capture;
    std::vector<std::string> log;
    // The returned handle tests false, and the empty log shows that the body never began: calling
    // Steps only creates the routine, and StartRoutine is what runs it.
    EXPECT_FALSE(host.StartRoutine(Steps(log, "x")));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(capture.Entries().size(), 1u);
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await NextFrame{};
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    // Starts Inner at once, without waiting for a frame. When Inner ends, Outer goes on in the
    // same frame and runs up to its own next wait.
    co_await Inner(log);
    log.push_back("outer after inner");
    co_await NextFrame{};
    log.push_back("outer end");
}

TEST(Routines, AwaitingARoutineRunsItToItsEnd) {
    Runtime rt;
    auto& host = rt.CreateGameObject("host").AddComponent<Host>();
    std::vector<std::string> log;
    host.StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    rt.Step();
    EXPECT_EQ(log,
              (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after inner"}));
    rt.Step();
    EXPECT_EQ(log.back(), "outer end");
    EXPECT_EQ(rt.RoutineCount(), 0u);
}

TEST(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
    Runtime rt;
    auto& host = rt.CreateGameObject("host").AddComponent<Host>();
    LogCapture capture;
    int calls = 0;
    host.StartRoutine([](int& calls) -> Routine {
        for (;;) {
            // The first count comes from StartRoutine and the second from the first frame, which
            // throws. The two frames left must find no routine to resume, so the count stays at 2.
            if (++calls == 2) throw std::runtime_error("boom");
            co_await NextFrame{};
        }
    }(calls));
    rt.Run(3);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(capture.Has(LogLevel::ERROR, "Routine on 'host' ended by an exception: boom"));
    EXPECT_EQ(rt.RoutineCount(), 0u);
}

TEST(Routines, StoppingItselfAndStartingOthersWhileRunningIsSafe) {
    Runtime rt;
    auto& host = rt.CreateGameObject("host").AddComponent<Host>();
    std::vector<std::string> log;
    host.StartRoutine([](Host& host, std::vector<std::string>& log) -> Routine {
        co_await NextFrame{};
        // Each start runs to its first wait here, which gives twenty "n0" entries, and adds to the
        // runtime's routines while one of them is running.
        for (int i = 0; i < 20; ++i) host.StartRoutine(Steps(log, "n"));
        // Stops the twenty new routines and this one too, so no "n1" follows in the later frames.
        host.StopAllRoutines();
        log.push_back("after stop");  // runs on: the frame is only freed at its next wait
        co_await NextFrame{};
        log.push_back("never");
    }(host, log));
    rt.Run(3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "never"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "n0"), 20);
    EXPECT_EQ(std::count(log.begin(), log.end(), "n1"), 0);
    EXPECT_EQ(rt.RoutineCount(), 0u);
}

}  // namespace
