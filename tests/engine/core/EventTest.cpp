/*
 * Pins down how the two callback lists behave when they are raised, changed and emptied. Free
 * functions and Listener methods write to a shared journal, which the fixture points at its own
 * log for the length of one test, so the order of calls can be compared as text. The EventList
 * tests add calls bound to engine objects, which need a Runtime to create and remove their
 * targets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/EventList.h"
#include "engine/core/Find.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Free functions carry no state, so they reach the running test's log through this pointer. It is
// null outside a test, and a callback must not run then.
std::vector<std::string>* journal = nullptr;
void FreeA(int v) {
    journal->push_back("A" + std::to_string(v));
}
void FreeB(int v) {
    journal->push_back("B" + std::to_string(v));
}

struct Listener {
    std::string name;
    void On(int v) { journal->push_back(name + std::to_string(v)); }
    void Other(int v) { journal->push_back(name + "other" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
};

TEST_F(EventTest, IdentityIsTheCallbackAddTwiceCallsTwiceRemoveTakesOneOff) {
    Event<int> e;
    Listener x{"x"}, y{"y"};
    e.Add(&FreeA);
    e.Add(&x, &Listener::On);
    e.Add(&FreeA);
    e.Add(&y, &Listener::On);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "x1", "A1", "y1"}));

    log.clear();
    e.Remove(&FreeA);                // the last occurrence goes
    e.Remove(&x, &Listener::Other);  // same object, other method: not the same callback
    e.Remove(&FreeB);                // never added: nothing happens
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"A2", "x2", "y2"}));
    // Four were added and one removal matched, which leaves three.
    EXPECT_EQ(e.Count(), 3u);

    e.Remove(&y, &Listener::On);
    e.Remove(&x, &Listener::On);
    e.Remove(&FreeA);
    EXPECT_TRUE(e.Empty());
    log.clear();
    e.Invoke(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectNextTime) {
    Event<int> e;
    // Only the address matters: it is the key under which the lambda is added and later removed.
    int owner = 0;
    e.Add(&owner, [&](int v) {
        log.push_back("first" + std::to_string(v));
        e.Add(&FreeB);
        e.Remove(&FreeA);
    });
    e.Add(&FreeA);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "A1"}))
        << "the removed listener still ran, the added one did not";
    log.clear();
    // Without this the lambda would run again and add a second FreeB. What is left is the one
    // FreeB added during the first raise.
    e.Remove(&owner);
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"B2"}));
}

class Target : public Component {
public:
    std::vector<int>* seen = nullptr;
    void Hit(int v) { seen->push_back(v); }
};

TEST_F(EventTest, EventListSkipsRemovedTargetsAndRunsPersistentCallsFirst) {
    Runtime rt;
    std::vector<int> seen;
    auto& a = rt.CreateGameObject("a").AddComponent<Target>();
    auto& b = rt.CreateGameObject("b").AddComponent<Target>();
    a.seen = b.seen = &seen;
    EventList<int> list;
    // Binds a fixed argument and ignores the raised one, so Invoke(5) hands 1 and 2 to the targets
    // while the listener gets 5 and logs 105. The cast holds because both refs point at a Target.
    auto call = [](int fixed) { return [fixed](Object& t, int) { static_cast<Target&>(t).Hit(fixed); }; };
    list.AddPersistent({Ref<Object>(&a), call(1), "Target.Hit"});
    list.AddPersistent({Ref<Object>(&b), call(2), "Target.Hit"});
    int key = 0;
    list.AddListener(&key, [&](int v) { seen.push_back(100 + v); });
    list.Invoke(5);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 105}));

    Destroy(a.gameObject());
    // The removal happens at the end of this frame. The call bound to a is then skipped, yet it
    // stays in the list and is still counted.
    rt.Step();
    seen.clear();
    list.Invoke(6);
    EXPECT_EQ(seen, (std::vector<int>{2, 106}));
    EXPECT_EQ(list.PersistentCount(), 2u);

    list.RemoveAllListeners();
    seen.clear();
    list.Invoke(7);
    EXPECT_EQ(seen, (std::vector<int>{2})) << "removing listeners leaves what data wired";
}

TEST_F(EventTest, EventListListenerAddedDuringAnInvokeRunsFromTheNextInvoke) {
    EventList<> list;
    int calls = 0, key = 0, other = 0;
    list.AddListener(&key, [&] {
        ++calls;
        list.AddListener(&other, [&] { calls += 10; });
    });
    list.Invoke();
    EXPECT_EQ(calls, 1);
    list.Invoke();
    // The second invoke adds 1 from the first listener and 10 from the one added during the first
    // invoke: 1 + 1 + 10 = 12.
    EXPECT_EQ(calls, 12);
}

}  // namespace
