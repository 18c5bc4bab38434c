/*
 * Covers the object that runs repeated actions as engine routines. Singleton answers from a static
 * cache, then looks among the live runners, and makes a named object when that gives no clear
 * choice; StartUpdate then ties an action to the runner it is called on. The cache outlives a
 * Runtime, so a test clears it before its first call to Singleton.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/vorlan/UpdateClass.h"

using engine::GameObject;
using engine::Runtime;
using Vorlan::Utilidades::UpdateClass;

namespace {

TEST(UpdateClass, SingletonFindsOrMakesTheRunner) {
    Runtime rt;
    UpdateClass::Instance = nullptr;

    UpdateClass& made = UpdateClass::Singleton();
    EXPECT_EQ(made.gameObject().GetName(), "Updater_From_Vorlan");
    EXPECT_EQ(&UpdateClass::Singleton(), &made) << "cached";

    // Two runners, one on the named object: the named one wins once the cache is gone.
    auto& other = rt.CreateGameObject("other").AddComponent<UpdateClass>();
    // Destroy takes effect in the following Step; after that the cached entry no longer counts,
    // without Instance being cleared by hand.
    engine::Destroy(made.gameObject());
    rt.Step();
    EXPECT_EQ(&UpdateClass::Singleton(), &other)
        << "a removed runner counts as missing; the only one left is used";

    auto& named = rt.CreateGameObject("Updater_From_Vorlan").AddComponent<UpdateClass>();
    UpdateClass::Instance = nullptr;
    EXPECT_EQ(&UpdateClass::Singleton(), &named);

    // Several and none of that name: a new object is made.
    named.gameObject().SetName("renamed");
    // Two runners are left and neither has the expected name, so Singleton picks neither and adds
    // a third.
    UpdateClass::Instance = nullptr;
    UpdateClass& fresh = UpdateClass::Singleton();
    EXPECT_NE(&fresh, &named);
    EXPECT_NE(&fresh, &other);
    EXPECT_EQ(engine::FindObjectsOfType<UpdateClass>().size(), 3u);
}

TEST(UpdateClass, StartUpdateCallsAtOnceThenEveryFrameUntilStopped) {
    Runtime rt;
    UpdateClass::Instance = nullptr;
    UpdateClass& runner = UpdateClass::Singleton();
    int a = 0, b = 0;
    auto ha = runner.StartUpdate([&] { ++a; });
    runner.StartUpdate([&] { ++b; });
    EXPECT_EQ(a, 1) << "called before StartUpdate returns";
    // One immediate call plus three frames gives 4 for both counters. Stopping the first handle
    // leaves the second running for two more frames, which takes b to 6.
    rt.Run(3);
    EXPECT_EQ(a, 4);
    runner.StopRoutine(ha);
    rt.Run(2);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 6);
    UpdateClass::StopRoutines(runner);
    rt.Run(2);
    EXPECT_EQ(b, 6);

    runner.StartUpdate(nullptr);  // an empty action just waits
    rt.Step();
    runner.gameObject().SetActive(false);
    EXPECT_EQ(rt.RoutineCount(), 0u) << "disabling the runner object ends its routines";
}

TEST(UpdateClass, AnExceptionFromTheActionEndsTheRoutine) {
    Runtime rt;
    UpdateClass::Instance = nullptr;
    engine::LogCapture capture;
    int calls = 0;
    UpdateClass::Singleton().StartUpdate([&] {
        // The first call happens inside StartUpdate and the second in the first frame, where it
        // throws. The other three frames must add no calls.
        if (++calls == 2) throw std::runtime_error("falhou");
    });
    rt.Run(4);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(rt.RoutineCount(), 0u);
    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR,
                            "Routine on 'Updater_From_Vorlan' ended by an exception: falhou"),
              1);
}

}  // namespace
