// Contacts: trigger enter/stay/exit sequences, how removal and deactivation end them, who
// receives them, and the rule that trigger contacts need a body.

#include "engine/physics/PhysicsWorld.h"

#include <functional>

#include "PhysicsFixture.h"
#include "engine/core/Find.h"

namespace engine::test {
namespace {

using Contacts = PhysicsFixture;
using Log = std::vector<std::string>;

// A static trigger zone and a kinematic ball, each with a probe writing to a log of the
// fixture's, so what they heard survives their removal.
class TriggerScene : public Contacts {
public:
    // Members are set up in the order written, and that order matters: the body is added to the
    // ball's object, so the ball must come before it.
    Log zoneLog, ballLog;
    // The zone reaches 0.5 from the origin and the ball has radius 0.25, so along x they overlap
    // while the ball's centre is within 0.75. The ball starts well outside, at -3.
    BoxCollider& zone = Box("zone", {0, 0, 0}, {1, 1, 1}, true);
    SphereCollider& ball = Sphere("ball", {-3, 0, 0}, 0.25f);
    // Kinematic, so the ball stays where a test puts it, yet it supplies the body that trigger
    // contacts need.
    Rigidbody& body = Floating(ball.gameObject(), true);

    TriggerScene() {
        zone.gameObject().AddComponent<ContactProbe>().sink = &zoneLog;
        ball.gameObject().AddComponent<ContactProbe>().sink = &ballLog;
    }
    // Reading a log also empties it, so each check sees just what was heard since the last one.
    Log ZoneHeard() { return ContactProbe::TakeAll(zoneLog); }
    Log BallHeard() { return ContactProbe::TakeAll(ballLog); }

    // Brings the ball in and consumes both enter lines, so a test that goes on from here starts
    // with an overlap and two empty logs.
    void Enter() {
        ball.transform().SetPosition({0, 0, 0});
        Frame();
        ASSERT_EQ(ZoneHeard(), Log{"enter ball"});
        ASSERT_EQ(BallHeard(), Log{"enter zone"});
    }
};

// Contact begins at -0.6, since 0.6 is below 0.75, and is over at 2. One frame holds one fixed
// step, so each position gives at most one line, and the last one shows that the exit isn't
// repeated.
TEST_F(TriggerScene, EnterOnFirstOverlapStayWhileInsideExitOnFirstStepOut) {
    const float path[] = {-2.0f, -0.6f, 0.0f, 0.6f, 2.0f, 3.0f};
    const Log expected[] = {{}, {"enter ball"}, {"stay ball"}, {"stay ball"}, {"exit ball"}, {}};
    for (int i = 0; i < 6; ++i) {
        ball.transform().SetPosition({path[i], 0, 0});
        Frame();
        EXPECT_EQ(ZoneHeard(), expected[i]) << "at x = " << path[i];
        // The ball must hear the same hooks as the zone in the same frame, so its lines are built
        // by keeping the hook and changing the name: "stay ball" becomes "stay zone".
        Log mirrored;
        for (const std::string& line : expected[i])
            mirrored.push_back(line.substr(0, line.find(' ')) + " zone");
        EXPECT_EQ(BallHeard(), mirrored) << "at x = " << path[i];
    }
}

// The lines are split by when they are heard, because some actions end the contact on the spot and
// others wait for the next step.
struct EndCase {
    const char* name;
    std::function<void(TriggerScene&)> act;
    Log zoneAtOnce, ballAtOnce;  // heard during the action itself
    Log zoneNext, ballNext;      // heard in the following frame
};

class TriggerEndTest : public TriggerScene, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndTest, EndingAnOverlapSendsOneExitToWhoeverStays) {
    const EndCase& c = GetParam();
    Enter();
    c.act(*this);
    // Read before the frame runs; since reading empties the logs, the checks after the frame can't
    // be met by lines sent during the action.
    EXPECT_EQ(ZoneHeard(), c.zoneAtOnce);
    EXPECT_EQ(BallHeard(), c.ballAtOnce);
    Frame();
    EXPECT_EQ(ZoneHeard(), c.zoneNext);
    EXPECT_EQ(BallHeard(), c.ballNext);
    // A few more frames must stay silent, which catches a second exit or a stay left over from an
    // ended contact.
    Frames(3);
    EXPECT_TRUE(zoneLog.empty());
    EXPECT_TRUE(ballLog.empty());
}

// Deactivating an object or disabling a collider sends the exit during the call. A deactivated
// object hears nothing itself, while one that just lost its collider is still active and does.
// Moving the ball or turning the zone solid is noticed by the next step.
INSTANTIATE_TEST_SUITE_P(
    Ends, TriggerEndTest,
    ::testing::Values(EndCase{"MovedOut",
                              [](TriggerScene& s) {
                                  // Only the transform changes, so both sides hear nothing until
                                  // the step finds them apart.
                                  s.ball.transform().SetPosition({5, 0, 0});
                              },
                              {},
                              {},
                              {"exit ball"},
                              {"exit zone"}},
                      EndCase{"BallDeactivated",
                              [](TriggerScene& s) { s.ball.gameObject().SetActive(false); },
                              {"exit ball"},
                              {},
                              {},
                              {}},
                      EndCase{"BallColliderDisabled",
                              [](TriggerScene& s) { s.ball.SetEnabled(false); },
                              {"exit ball"},
                              {"exit zone"},
                              {},
                              {}},
                      EndCase{"ZoneDeactivated",
                              [](TriggerScene& s) { s.zone.gameObject().SetActive(false); },
                              {},
                              {"exit zone"},
                              {},
                              {}},
                      // Removal waits for the end of the frame, so the frame's step still reports the stay.
                      EndCase{"BallDestroyed",
                              [](TriggerScene& s) { Destroy(s.ball.gameObject()); },
                              {},
                              {},
                              {"stay ball", "exit ball"},
                              {"stay zone"}},
                      EndCase{"ZoneDestroyed",
                              [](TriggerScene& s) { Destroy(s.zone.gameObject()); },
                              {},
                              {},
                              {"stay ball"},
                              {"stay zone", "exit zone"}},
                      // Only the collider goes: the zone's object stays and hears the exit too.
                      EndCase{"ZoneColliderDestroyed",
                              [](TriggerScene& s) { Destroy(s.zone); },
                              {},
                              {},
                              {"stay ball", "exit ball"},
                              {"stay zone", "exit zone"}},
                      EndCase{"ZoneTurnedSolid",
                              [](TriggerScene& s) { s.zone.isTrigger = false; },
                              {},
                              {},
                              {"exit ball"},
                              {"exit zone"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerScene, ReactivatedColliderEntersAgain) {
    Enter();
    ball.gameObject().SetActive(false);
    // Discards the exit sent by the deactivation, so the last check sees only what follows.
    ZoneHeard();
    // A frame with the ball switched off. Its position stays inside the zone, so the return has to
    // count as a new enter, not as a stay.
    Frame();
    ball.gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(ZoneHeard(), Log{"enter ball"});
    EXPECT_EQ(BallHeard(), Log{"enter zone"});
}

// Runs a callback from a trigger hook.
class Reaction final : public Component {
public:
    std::function<void()> onEnter;
    void OnTriggerEnter(Collider&) override {
        // Calling an empty std::function throws, so a component with no callback set does nothing.
        if (onEnter) onEnter();
    }
};

TEST_F(TriggerScene, HookThatDeactivatesTheOtherSideEndsTheContactInOrder) {
    // Added after the probe on the same object. The probe writes "enter ball" first, then this
    // callback switches the ball off, and the exit arrives while the enter is still being handled.
    zone.gameObject().AddComponent<Reaction>().onEnter = [this] { ball.gameObject().SetActive(false); };
    ball.transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(ZoneHeard(), (Log{"enter ball", "exit ball"}));
    // The ball went inactive before its own enter was delivered, so it must hear neither the enter
    // nor the exit.
    EXPECT_TRUE(BallHeard().empty());
    Frames(2);
    EXPECT_TRUE(zoneLog.empty());
}

TEST_F(Contacts, TriggerContactsNeedABodyOnOneSide) {
    // The zone spans -1 to 1 and overlaps both other boxes from the start, so the silence covers a
    // trigger against a solid and a trigger against a trigger.
    auto& zoneProbe = Box("zone", {0, 0, 0}, {2, 2, 2}, true).gameObject().AddComponent<ContactProbe>();
    auto& wall = Box("wall", {0.5f, 0, 0}, {1, 1, 1});
    Box("otherZone", {-0.5f, 0, 0}, {1, 1, 1}, true);
    Frames(3);
    EXPECT_TRUE(zoneProbe.log.empty());  // static against static: level geometry stays quiet

    // A kinematic body is enough. The overlap is three frames old by now, but it is first reported
    // here, as an enter; the other zone still has no body and stays unheard.
    Floating(wall.gameObject(), true);
    Frame();
    EXPECT_EQ(zoneProbe.Take(), Log{"enter wall"});
}

TEST_F(Contacts, TriggerBelowABodyReportsToTheBodysObjectToo) {
    GameObject& player = Object("player", {0, 0, 0});
    Floating(player, true);
    auto& playerProbe = player.AddComponent<ContactProbe>();
    GameObject& picker = Object("picker", {0, 0, 0});
    picker.transform().SetParent(&player.transform(), false);
    auto& reach = picker.AddComponent<SphereCollider>();
    reach.isTrigger = true;
    auto& pickerProbe = picker.AddComponent<ContactProbe>();
    auto& pickupProbe = Box("pickup", {3, 0, 0}, {1, 1, 1}, true).gameObject().AddComponent<ContactProbe>();
    Frame();
    EXPECT_TRUE(playerProbe.log.empty());

    // Moving the parent carries the picker's collider along. The pickup's near face is at 3 - 0.5
    // = 2.5, so the picker's centre ends up inside it.
    player.transform().SetPosition({2.8f, 0, 0});
    Frame();
    EXPECT_EQ(pickerProbe.Take(), Log{"enter pickup"});
    EXPECT_EQ(playerProbe.Take(), Log{"enter pickup"});
    // The other side hears one line, named after the object that holds the collider and not the
    // one that holds the body. Two triggers meeting do report here, because one of them belongs to
    // a body.
    EXPECT_EQ(pickupProbe.Take(), Log{"enter picker"});
}

TEST_F(Contacts, DynamicBodyRestingInsideATriggerStaysWithoutFlicker) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& zoneProbe = Box("zone", {0, 1, 0}, {4, 2, 4}, true).gameObject().AddComponent<ContactProbe>();
    // The ball's underside starts 0.1 above the floor, so it drops a little and settles while
    // inside the zone, which spans y from 0 to 2.
    Sphere("ball", {0, 0.6f, 0}, 0.5f).gameObject().AddComponent<Rigidbody>();
    Frames(40);
    Log expected{"enter ball"};
    // One enter and 39 stays make one line for each of the 40 frames, so a body that comes to rest
    // must go on reporting and must not exit and enter again.
    expected.insert(expected.end(), 39, "stay ball");
    EXPECT_EQ(zoneProbe.log, expected);
}

TEST_F(Contacts, WorldIsMadeOnFirstUseAndCountsWhatItHolds) {
    // Has to come before the first collider is made, since adding colliders or bodies is what
    // brings the world into being.
    EXPECT_EQ(PhysicsWorld::Find(), nullptr);
    Box("box", {0, 0, 0}, {1, 1, 1});
    Floating(Sphere("ball", {3, 0, 0}, 0.5f).gameObject());
    PhysicsWorld* world = PhysicsWorld::Find();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world, runtime.GetSubsystem<PhysicsWorld>());
    // The ball counts in both totals, as a collider and as a body; the box has no body and counts
    // once.
    EXPECT_EQ(world->ColliderCount(), 2u);
    EXPECT_EQ(world->BodyCount(), 1u);
}

}  // namespace
}  // namespace engine::test
