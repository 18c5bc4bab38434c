/*
 * Fixes the order in which the runtime calls component hooks, and what objects, handles and
 * searches look like around activation and removal. Most hook orders come from a table: a case
 * builds a scene of probes, the runtime runs a few frames, and the probes' journal is compared
 * with the expected one. Separate tests cover fixed steps, handles, finding, subsystems and
 * removal. A probe writes to its journal even while the runtime shuts down, so a journal has to
 * outlive its runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/Probe.h"

using engine::GameObject;
using engine::Runtime;
using horda::test::Journal;
using horda::test::Only;
using horda::test::Probe;

namespace {

// One row of the table: the scene, the number of frames to run, and the hooks that must follow in
// exactly this order.
struct LifecycleCase {
    const char* name;
    // Builds the situation; runs before any frame. Returns nothing: it journals through probes.
    std::function<void(Runtime&, Journal&)> setup;
    int frames;
    Journal expected;  // the journal without FixedUpdate lines
};

// Keeps only the entries whose hook name is listed. FixedUpdate falls away, and so does a marker
// that a case writes itself, such as "a.added".
Journal WithoutFixed(const Journal& j) {
    return Only(j, {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"});
}

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, CallsHooksInOrder) {
    const LifecycleCase& c = GetParam();
    Journal journal;
    {
        Runtime runtime;
        c.setup(runtime, journal);
        runtime.Run(c.frames);
        // Marks where the frames end. Leaving the block destroys the runtime, and what that
        // journals lands after the mark and is cut off.
        journal.push_back("--end");
    }
    // Removal at runtime shutdown is not what these cases are about.
    auto end = std::find(journal.begin(), journal.end(), "--end");
    const Journal got = WithoutFixed(Journal(journal.begin(), end));
    EXPECT_EQ(got, c.expected) << c.name;
}

const LifecycleCase CASES[] = {
    {"create on an active object: Awake and OnEnable at once, Start before the first Update",
     [](Runtime& rt, Journal& j) {
         auto& go = rt.CreateGameObject("a");
         go.AddComponent<Probe>(j);
         j.push_back("a.added");
     },
     2,
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}},
    {"create on an inactive object: Awake waits for the first activation",
     [](Runtime& rt, Journal& j) {
         auto& go = rt.CreateGameObject("a");
         // Must come before AddComponent, which on an active object would call Awake at once.
         go.SetActive(false);
         auto& p = go.AddComponent<Probe>(j);
         p.onAwake = [](Probe&) {};
         rt.CreateGameObject("b").AddComponent<Probe>(j).onUpdate = [&go](Probe& self) {
             // Switches a on in the middle of frame 0, so it gets Awake and OnEnable there but no
             // LateUpdate. Start waits for frame 1, where a runs ahead of b because it was created
             // first.
             if (engine::Time::frameCount() == 0) go.SetActive(true);
             (void)self;
         };
     },
     2,
     {"b.Awake", "b.OnEnable", "b.Start", "b.Update", "a.Awake", "a.OnEnable", "b.LateUpdate", "a.Start",
      "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
    {"deactivate and reactivate: OnDisable, OnEnable again, no second Awake or Start",
     [](Runtime& rt, Journal& j) {
         auto& go = rt.CreateGameObject("a");
         auto& p = go.AddComponent<Probe>(j);
         p.onUpdate = [&go](Probe&) { go.SetActive(false); };
         // By the time b's LateUpdate switches a back on, a's own turn in that pass has gone by,
         // so the journal ends with a.OnEnable and has no a.LateUpdate.
         rt.CreateGameObject("b").AddComponent<Probe>(j, "b").onLateUpdate = [&go](Probe&) {
             if (!go.activeSelf()) go.SetActive(true);
         };
     },
     1,
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "a.OnDisable",
      "b.Update", "b.LateUpdate", "a.OnEnable"}},
    {"destroy inside Update: the object keeps working until the end of the frame",
     [](Runtime& rt, Journal& j) {
         auto& go = rt.CreateGameObject("a");
         // Destroy only marks the object: a still gets its LateUpdate in this frame, then
         // OnDisable and OnDestroy, and the second frame holds b alone.
         go.AddComponent<Probe>(j).onUpdate = [&go](Probe&) { engine::Destroy(go); };
         rt.CreateGameObject("b").AddComponent<Probe>(j);
     },
     2,
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "a.OnDestroy", "b.Update", "b.LateUpdate"}},
    {"instantiate inside Awake: the new object's Awake and OnEnable run inside the caller's",
     [](Runtime& rt, Journal& j) {
         auto& go = rt.CreateGameObject("a");
         // On an active object Awake would run inside AddComponent, before the callback could be
         // set. Starting inactive delays it until SetActive(true).
         go.SetActive(false);
         go.AddComponent<Probe>(j).onAwake = [&rt, &j](Probe&) {
             rt.CreateGameObject("b").AddComponent<Probe>(j);
             j.push_back("a.after");
         };
         go.SetActive(true);
     },
     0,
     {"a.Awake", "b.Awake", "b.OnEnable", "a.OnEnable"}},
    {"a disabled component is awoken but not enabled; enabling it later starts it next frame",
     [](Runtime& rt, Journal& j) {
         auto& go = rt.CreateGameObject("a");
         go.SetActive(false);
         auto& p = go.AddComponent<Probe>(j);
         // Disabled before the object is first activated, so activation brings Awake without
         // OnEnable.
         p.SetEnabled(false);
         go.SetActive(true);
         // Enabling in the middle of a frame calls OnEnable at once, but Start and the first
         // Update wait for the next frame.
         rt.CreateGameObject("b").AddComponent<Probe>(j).onUpdate = [&p](Probe&) { p.SetEnabled(true); };
     },
     2,
     {"a.Awake", "b.Awake", "b.OnEnable", "b.Start", "b.Update", "a.OnEnable", "b.LateUpdate", "a.Start",
      "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
    {"destroying one component leaves the object and its other components",
     [](Runtime& rt, Journal& j) {
         auto& go = rt.CreateGameObject("a");
         auto& first = go.AddComponent<Probe>(j, "first");
         go.AddComponent<Probe>(j, "second");
         // The component asks for its own removal in Start and still gets Update and LateUpdate in
         // that frame. Only its own OnDisable and OnDestroy follow; the second component gets
         // neither.
         first.onStart = [](Probe& self) { engine::Destroy(self); };
     },
     1,
     {"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable", "first.Start", "second.Start",
      "first.Update", "second.Update", "first.LateUpdate", "second.LateUpdate", "first.OnDisable",
      "first.OnDestroy"}},
    {"a component never activated gets no OnDisable and no OnDestroy",
     [](Runtime& rt, Journal& j) {
         auto& go = rt.CreateGameObject("a");
         go.SetActive(false);
         go.AddComponent<Probe>(j);
         // Awake never ran, so there is nothing to undo and the journal stays empty.
         engine::Destroy(go);
     },
     1,
     {}},
    {"children are removed with their parent, every OnDisable before any OnDestroy",
     [](Runtime& rt, Journal& j) {
         auto& parent = rt.CreateGameObject("p");
         auto& child = rt.CreateGameObject("c");
         child.transform().SetParent(&parent.transform());
         parent.AddComponent<Probe>(j);
         child.AddComponent<Probe>(j);
         // Only the parent is destroyed. The child goes with it in two passes: OnDisable on parent
         // and child, then OnDestroy on parent and child.
         parent.GetComponent<Probe>()->onStart = [&parent](Probe&) { engine::Destroy(parent); };
     },
     1,
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.Start", "c.Start", "p.Update", "c.Update",
      "p.LateUpdate", "c.LateUpdate", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}},
    {"execution order: lower first in every pass, creation order on ties",
     [](Runtime& rt, Journal& j) {
         // The number sorts the Update and LateUpdate passes: early with -5, then mid with the
         // default, then late with 100. Awake, OnEnable and Start follow creation order instead,
         // so there late comes first.
         rt.CreateGameObject("late").AddComponent<Probe>(j, "", 100);
         rt.CreateGameObject("early").AddComponent<Probe>(j, "", -5);
         rt.CreateGameObject("mid").AddComponent<Probe>(j);
     },
     1,
     {"late.Awake", "late.OnEnable", "early.Awake", "early.OnEnable", "mid.Awake", "mid.OnEnable",
      "late.Start", "early.Start", "mid.Start", "early.Update", "mid.Update", "late.Update",
      "early.LateUpdate", "mid.LateUpdate", "late.LateUpdate"}},
};

INSTANTIATE_TEST_SUITE_P(Table, Lifecycle, ::testing::ValuesIn(CASES));

// Fixed steps are 0.02 s long and use up game time. The part of a frame that does not fill a step
// is carried over to later frames.
TEST(Lifecycle, StartsBeforeTheFirstFixedUpdateAndFixedStepsFollowGameTime) {
    Journal j;
    Runtime rt;
    rt.CreateGameObject("a").AddComponent<Probe>(j);
    rt.Step(0.05f);  // two and a half steps
    EXPECT_EQ(Only(j, {"Start", "FixedUpdate"}), (Journal{"a.Start", "a.FixedUpdate", "a.FixedUpdate"}));
    j.clear();
    // At scale 0 the 0.1 s frame adds no game time, so the 0.01 s carried over from the first
    // frame stays as it was.
    engine::Time::SetTimeScale(0.0f);
    rt.Step(0.1f);
    EXPECT_TRUE(Only(j, {"FixedUpdate"}).empty()) << "time scale 0 stops the fixed step";
    engine::Time::SetTimeScale(1.0f);
    rt.Step(0.01f);  // the half step left over plus this one make a whole
    EXPECT_EQ(Only(j, {"FixedUpdate"}).size(), 1u);
}

TEST(Lifecycle, InsideAFixedStepTimeIsTheStepsTime) {
    Journal j;
    Runtime rt;
    std::vector<float> seen;
    auto& p = rt.CreateGameObject("a").AddComponent<Probe>(j);
    p.onFixedUpdate = [&](Probe&) {
        seen.push_back(engine::Time::time());
        EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.02f);
    };
    rt.Step(0.05f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 0.02f);
    EXPECT_FLOAT_EQ(seen[1], 0.04f);
    EXPECT_FLOAT_EQ(engine::Time::time(), 0.05f);
}

TEST(Handles, ReadNullAfterRemovalAndWorkUntilThen) {
    Journal j;  // outlives the runtime, whose shutdown still journals
    Runtime rt;
    auto& go = rt.CreateGameObject("a");
    auto& probe = go.AddComponent<Probe>(j);
    engine::Ref<GameObject> object = &go;
    engine::Ref<Probe> component = &probe;
    // A handle to a base type made from a handle to the derived one follows the same component and
    // turns null with it.
    engine::Ref<engine::Component> base = component;
    engine::Destroy(go);
    EXPECT_TRUE(object) << "removal waits for the end of the frame";
    EXPECT_EQ(object->GetName(), "a");
    // The end of this frame carries out the removal; from here on the handles read null.
    rt.Step();
    EXPECT_TRUE(object == nullptr);
    EXPECT_TRUE(component == nullptr);
    EXPECT_FALSE(base);
    EXPECT_TRUE(object == engine::Ref<GameObject>()) << "a removed object compares equal to null";
    // A new object may reuse the slot; the old handle must not see it.
    auto& reused = rt.CreateGameObject("b");
    EXPECT_FALSE(object);
    EXPECT_NE(object.Get(), &reused);
}

TEST(Finding, ByNameTagAndTypeSeeOnlyActiveObjects) {
    Journal j;  // outlives the runtime, whose shutdown still journals
    Runtime rt;
    // Created first and sharing name and tag with b, so a search that failed to skip inactive
    // objects could return this one.
    auto& a = rt.CreateGameObject("enemy");
    a.SetTag("Player");
    auto& b = rt.CreateGameObject("enemy");
    b.SetTag("Player");
    b.AddComponent<Probe>(j);
    auto& child = rt.CreateGameObject("child");
    child.transform().SetParent(&b.transform());
    child.AddComponent<Probe>(j);
    a.SetActive(false);
    EXPECT_EQ(GameObject::Find("enemy"), &b);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &b);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<Probe>().size(), 2u);
    // The search among children begins with the object itself, so b's own probe is found before
    // the child's. The search among parents below does the same.
    EXPECT_EQ(b.GetComponentInChildren<Probe>(), b.GetComponent<Probe>());
    EXPECT_EQ(b.GetComponentsInChildren<Probe>().size(), 2u);
    EXPECT_EQ(child.GetComponentInParent<Probe>(), child.GetComponent<Probe>());
    b.SetActive(false);
    // The child has not been switched off itself, but its parent is inactive, which hides it from
    // the search as well.
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), nullptr);
    // Passing true lets inactive objects in; b's probe is the one returned, ahead of the child's.
    EXPECT_EQ(engine::FindObjectOfType<Probe>(true), b.GetComponent<Probe>());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
}

// No frame is run: OnDisable and OnEnable come from within SetParent itself. Moving back to the
// root enables the component again without a second Awake.
TEST(Finding, ReparentingUnderAnInactiveParentDisables) {
    Journal j;  // outlives the runtime, whose shutdown still journals
    Runtime rt;
    auto& parent = rt.CreateGameObject("p");
    parent.SetActive(false);
    auto& go = rt.CreateGameObject("a");
    go.AddComponent<Probe>(j);
    go.transform().SetParent(&parent.transform());
    go.transform().SetParent(nullptr);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

}  // namespace

namespace {

// Subsystems are made by type with no arguments, so they share this log instead of being handed
// one. A test has to clear it before use.
std::vector<std::string> subsystemCalls;

// Each ORDER value makes a type of its own, so GetOrAddSubsystem keeps one service for each value.
template <int ORDER>
struct OrderedSubsystem : engine::Subsystem {
    int Order() const override { return ORDER; }
    void OnInput() override { subsystemCalls.push_back("input " + std::to_string(ORDER)); }
};

// Input callbacks can make a service on first use (the first sound of a run makes the
// audio world), in the middle of the pass over the services.
struct MakesOthersOnInput : engine::Subsystem {
    // Has to be set before the first Step, because OnInput uses it without a check.
    engine::Runtime* runtime = nullptr;
    void OnInput() override {
        subsystemCalls.push_back("input maker");
        // This service sorts between -5 and 5. In the first pass the place of -5 is already
        // behind, so it waits for the next frame, while 5 still lies ahead and joins at once.
        // Later passes find both already made.
        runtime->GetOrAddSubsystem<OrderedSubsystem<-5>>();
        runtime->GetOrAddSubsystem<OrderedSubsystem<5>>();
    }
};

}  // namespace

TEST(Subsystems, OneMadeDuringAPassJoinsItIfLaterAndNoneRunsTwice) {
    engine::Runtime runtime;
    subsystemCalls.clear();
    runtime.GetOrAddSubsystem<OrderedSubsystem<-10>>();
    runtime.GetOrAddSubsystem<MakesOthersOnInput>().runtime = &runtime;
    runtime.GetOrAddSubsystem<OrderedSubsystem<10>>();
    runtime.Step();
    EXPECT_EQ(subsystemCalls, (std::vector<std::string>{"input -10", "input maker", "input 5", "input 10"}));
    subsystemCalls.clear();
    runtime.Step();
    EXPECT_EQ(subsystemCalls,
              (std::vector<std::string>{"input -10", "input -5", "input maker", "input 5", "input 10"}));
}

namespace {

// Records which of its kind can still be found while it is being torn down.
struct FindsOnDestroy : engine::Component {
    std::vector<std::string>* seen = nullptr;
    void OnDestroy() override {
        for (auto* other : engine::FindObjectsOfType<FindsOnDestroy>())
            seen->push_back(other->gameObject().GetName());
    }
};

}  // namespace

TEST(Removal, ManyObjectsInOneFrameGoTogetherAndLaterOnesNoLongerSeeEarlierOnes) {
    engine::Runtime runtime;
    std::vector<std::string> seen;
    for (const char* name : {"a", "b", "c"}) {
        auto& f = runtime.CreateGameObject(name).AddComponent<FindsOnDestroy>();
        f.seen = &seen;
        // Only marks the object, so all three are waiting when the frame ends and are then removed
        // in one go.
        engine::Destroy(f.gameObject());
    }
    // Teardown follows creation order: a still finds b and c, b finds c, and c finds none.
    runtime.Step();
    // Each OnDestroy sees only the objects still waiting, never itself or one already torn down.
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "c", "c"}));
    EXPECT_TRUE(runtime.Objects().empty());
}
