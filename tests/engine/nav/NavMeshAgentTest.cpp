/*
 * Drives navigation agents over a small scene, a floor with a wall across the middle, and checks
 * how they walk, turn, follow, halt, snap and teleport. The usual course is to set a destination
 * or follow target, step the runtime and read back the transform, velocity and path state. The
 * mesh is built in SetUp before agents exist, because an agent looks for its place on the mesh as
 * soon as it is added. Frame counts are chosen for 60 frames per second.
 */
#include "engine/nav/NavMeshAgent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavWorld.h"
#include "engine/reflect/Reflect.h"
#include "tests/engine/nav/NavTestScene.h"

namespace horda::test {
namespace {

using engine::NavMeshAgent;

class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddFloor(runtime);
        AddWall(runtime);
        ASSERT_TRUE(AddSurface(runtime, false).BuildNavMesh());
    }

    // The position is set before the component is added, so the agent is placed from there and not
    // from the origin.
    NavMeshAgent& AddAgent(const Vector3& position, const char* name = "zombie") {
        auto& object = runtime.CreateGameObject(name);
        object.transform().SetPosition(position);
        return object.AddComponent<NavMeshAgent>();
    }

    // Steps until `done` holds or `frames` frames ran; true if it held.
    bool StepUntil(int frames, const std::function<bool()>& done) {
        for (int i = 0; i < frames; ++i) {
            runtime.Step();
            if (done()) return true;
        }
        return false;
    }

    engine::Runtime runtime;
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallAndStopsWithinStoppingDistance) {
    struct Case {
        float stoppingDistance;
        float closest;  // how near the destination it may end up
        float farthest;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 0.15f}, Case{2.0f, 1.6f, 2.05f}}) {
        SCOPED_TRACE(c.stoppingDistance);
        NavMeshAgent& agent = AddAgent(Vector3(0, 0, -5));
        agent.speed = 6.0f;
        agent.stoppingDistance = c.stoppingDistance;
        const Vector3 goal(0, 0, 5);
        EXPECT_TRUE(agent.SetDestination(goal));

        bool crossedWall = false;
        const bool arrived = StepUntil(600, [&] {
            // Keeps a single frame inside the wall on record, even if the agent has left it by the
            // end.
            crossedWall = crossedWall || InsideWallFootprint(agent.transform().position());
            // A distance of 0 is also what an agent without a destination reports, so hasPath is
            // asked first. The speed check waits until the agent has settled and not just come
            // into range.
            return agent.hasPath() && agent.remainingDistance() <= c.stoppingDistance + 0.05f &&
                   glm::length(agent.velocity()) < 0.05f;
        });
        ASSERT_TRUE(arrived);
        EXPECT_FALSE(crossedWall);
        const float distance = FlatDistance(agent.transform().position(), goal);
        // With a stopping distance of 2, halting anywhere from 1.6 to 2.05 away passes; the lower
        // limit catches an agent that walks on to the goal.
        EXPECT_GE(distance, c.closest);
        EXPECT_LE(distance, c.farthest);
        // Halted at the stopping distance, it stays there.
        const Vector3 rest = agent.transform().position();
        runtime.Run(30);
        EXPECT_LT(FlatDistance(agent.transform().position(), rest), 0.01f);
        // The agent has to be gone before the next case, or the crowd would hold two; the step
        // carries out the removal.
        engine::Destroy(agent.gameObject());
        runtime.Step();
    }
}

TEST_F(NavMeshAgentTest, TurnsTowardWhereItWalksOnlyWhenAskedTo) {
    for (bool updateRotation : {true, false}) {
        SCOPED_TRACE(updateRotation);
        NavMeshAgent& agent = AddAgent(Vector3(-8, 0, 5));
        agent.updateRotation = updateRotation;
        agent.angularSpeed = 720.0f;
        agent.SetDestination(Vector3(8, 0, 5));
        // 40 frames are two thirds of a second, while a quarter turn from +z to +x at 720 degrees
        // per second takes 0.125 s. The 0.95 limit below means within about 18 degrees of east.
        runtime.Run(40);
        const Vector3 forward = agent.transform().forward();
        if (updateRotation)
            EXPECT_GT(forward.x, 0.95f);
        else
            EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
        engine::Destroy(agent.gameObject());
        runtime.Step();
    }
}

TEST_F(NavMeshAgentTest, DestinationTracksTheFollowTarget) {
    NavMeshAgent& agent = AddAgent(Vector3(-8, 0, 6));
    auto& player = runtime.CreateGameObject("player");
    player.transform().SetPosition(Vector3(-4, 0, 6));
    agent.SetFollowTarget(&player.transform());
    EXPECT_EQ(agent.followTarget(), &player.transform());

    // The player walks east at 2 m/s; the agent, faster, keeps up.
    for (int frame = 0; frame < 300; ++frame) {
        player.transform().Translate(Vector3(2.0f / 60.0f, 0, 0));
        runtime.Step();
        // Exact equality every frame: the destination is refreshed each step, not just when a new
        // path is searched.
        ASSERT_EQ(agent.destination(), player.transform().position());
    }
    // The player starts 4 m ahead and covers 300 * 2 / 60 = 10 m, so ending within 1.5 m means the
    // agent closed the gap.
    EXPECT_LT(FlatDistance(agent.transform().position(), player.transform().position()), 1.5f);

    // Following stops: the destination stays where the player was.
    const Vector3 left = player.transform().position();
    agent.SetFollowTarget(nullptr);
    player.transform().Translate(Vector3(0, 0, -3));
    runtime.Run(10);
    EXPECT_EQ(agent.destination(), left);

    // A removed target counts as none: the last tracked point remains.
    agent.SetFollowTarget(&player.transform());
    // The player has moved since following stopped, so one step lets the destination pick up its
    // new position before the player goes away.
    runtime.Step();
    const Vector3 last = player.transform().position();
    engine::Destroy(player);
    runtime.Run(3);
    EXPECT_EQ(agent.followTarget(), nullptr);
    EXPECT_EQ(agent.destination(), last);
    EXPECT_TRUE(agent.hasDestination());
}

TEST_F(NavMeshAgentTest, PathSearchNotificationComesJustBeforeEachSearch) {
    NavMeshAgent& agent = AddAgent(Vector3(-5, 0, 5));
    int raised = 0;
    const Vector3 east(5, 0, 5);
    // The listener changes the destination from inside the notification, so the search must read
    // it after the listeners have run.
    agent.onPathSearch.Add(&agent, [&] {
        ++raised;
        agent.SetDestination(east);
    });

    runtime.Run(5);
    EXPECT_EQ(raised, 0) << "no destination, no search";

    // Asked to go west, but the listener moves the destination east before the search:
    // the search must use the listener's point.
    agent.SetDestination(Vector3(-8, 0, 5));
    runtime.Step();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(agent.destination(), east);
    runtime.Run(5);
    // East is +x, so a positive velocity shows that the path itself leads to the listener's point
    // and not only the stored destination.
    EXPECT_GT(agent.velocity().x, 0.5f);

    // Searches recur every repath interval while the agent has somewhere to go.
    const int before = raised;
    runtime.Run(120);  // two seconds at 0.5 s intervals
    // 120 frames at 0.5 s per search give 4; one either way is allowed, depending on where in an
    // interval the count starts.
    EXPECT_GE(raised - before, 3);
    EXPECT_LE(raised - before, 5);
}

TEST_F(NavMeshAgentTest, HaltsWhileStoppedOrWhileGameTimeStands) {
    struct Case {
        const char* name;
        std::function<void(NavMeshAgent&)> halt, resume;
    };
    // The time scale is set through static calls and outlasts the agent, so resume has to put it
    // back to 1 for what runs next.
    const Case cases[] = {
        {"isStopped", [](NavMeshAgent& a) { a.isStopped = true; },
         [](NavMeshAgent& a) { a.isStopped = false; }},
        {"time scale 0", [](NavMeshAgent&) { engine::Time::SetTimeScale(0.0f); },
         [](NavMeshAgent&) { engine::Time::SetTimeScale(1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent& agent = AddAgent(Vector3(-8, 0, 5));
        auto& player = runtime.CreateGameObject("player");
        player.transform().SetPosition(Vector3(8, 0, 5));
        // A moving target keeps changing the destination during the halt, so the agent has a
        // reason to move the whole time.
        agent.SetFollowTarget(&player.transform());
        runtime.Run(20);
        ASSERT_GT(glm::length(agent.velocity()), 0.5f);

        c.halt(agent);
        // One step lets the halt take effect before the position is noted.
        runtime.Step();
        const Vector3 held = agent.transform().position();
        for (int i = 0; i < 30; ++i) {
            player.transform().Translate(Vector3(0, 0, -0.05f));
            runtime.Step();
            ASSERT_EQ(agent.transform().position(), held);
        }
        EXPECT_TRUE(agent.hasDestination());

        c.resume(agent);
        runtime.Run(20);
        EXPECT_GT(FlatDistance(agent.transform().position(), held), 0.1f);
        engine::Destroy(agent.gameObject());
        engine::Destroy(player);
        runtime.Step();
    }
}

TEST_F(NavMeshAgentTest, StoppedAgentHasNoVelocityButKeepsItsPath) {
    NavMeshAgent& agent = AddAgent(Vector3(-8, 0, 5));
    agent.SetDestination(Vector3(8, 0, 5));
    runtime.Run(20);
    agent.isStopped = true;
    runtime.Step();
    EXPECT_EQ(agent.velocity(), Vector3(0.0f));
    EXPECT_TRUE(agent.hasPath());
    // The trip is 16 m and 20 frames last a third of a second, so most of it must still lie ahead.
    EXPECT_GT(agent.remainingDistance(), 5.0f);
}

TEST_F(NavMeshAgentTest, JoinsTheCrowdWhenEnabledAndLeavesWhenDisabledOrRemoved) {
    engine::NavWorld& world = *engine::NavWorld::Instance();
    NavMeshAgent& agent = AddAgent(Vector3(-8, 0, 5));
    NavMeshAgent& other = AddAgent(Vector3(-8, 0, 7));
    EXPECT_EQ(world.AgentCount(), 2u);
    agent.SetDestination(Vector3(8, 0, 5));
    runtime.Run(10);

    agent.SetEnabled(false);
    // Disabling a component or its object changes the count at once, without a step; the removal
    // below is checked after one.
    EXPECT_EQ(world.AgentCount(), 1u);
    EXPECT_FALSE(agent.isOnNavMesh());
    const Vector3 parked = agent.transform().position();
    runtime.Run(10);
    EXPECT_EQ(agent.transform().position(), parked);

    agent.SetEnabled(true);
    runtime.Run(20);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_GT(agent.transform().position().x, parked.x + 0.1f) << "walks on to the kept destination";

    other.gameObject().SetActive(false);
    EXPECT_EQ(world.AgentCount(), 1u);
    engine::Destroy(agent.gameObject());
    runtime.Step();
    EXPECT_EQ(world.AgentCount(), 0u);
}

TEST_F(NavMeshAgentTest, SnapsToTheNearestFloorOrWaitsOffTheMesh) {
    struct Case {
        Vector3 start;
        bool placed;
        Vector3 expected;  // where it stands when placed
    };
    const Case cases[] = {
        {Vector3(3, 2.5f, 3), true, Vector3(3, 0, 3)},     // above the floor
        {Vector3(12, 0, 3), true, Vector3(9.5f, 0, 3)},    // beside the floor's edge
        {Vector3(0, 1, 0.2f), true, Vector3(0, 0, 1.0f)},  // inside the wall: nearest side
        {Vector3(60, 0, 60), false, Vector3(60, 0, 60)},   // nowhere near
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << "," << c.start.z);
        // Placement happens inside AddAgent, so the capture must be in place before it to hear the
        // warning.
        engine::LogCapture log;
        NavMeshAgent& agent = AddAgent(c.start, "walker");
        EXPECT_EQ(agent.isOnNavMesh(), c.placed);
        const Vector3 at = agent.transform().position();
        EXPECT_NEAR(at.x, c.expected.x, 0.3f);
        EXPECT_NEAR(at.y, c.expected.y, 0.15f);
        EXPECT_NEAR(at.z, c.expected.z, 0.3f);
        // The comparison works both ways: the warning must appear for an unplaced agent and must
        // be absent for a placed one.
        EXPECT_EQ(log.Has(engine::LogLevel::WARNING,
                          "NavMeshAgent 'walker' is too far from the navigation mesh to be placed"),
                  !c.placed);
        EXPECT_EQ(agent.Warp(Vector3(60, 0, 60)), false);
        EXPECT_EQ(agent.transform().position(), at) << "a refused warp moves nothing";
        engine::Destroy(agent.gameObject());
        runtime.Step();
    }
}

TEST_F(NavMeshAgentTest, WarpAndMovingTheTransformBothTeleport) {
    NavMeshAgent& agent = AddAgent(Vector3(-8, 0, 5));
    agent.SetDestination(Vector3(-8, 0, -5));
    runtime.Run(10);

    // The target is 1.5 above the floor; the warp succeeds and brings the agent down to floor
    // height.
    ASSERT_TRUE(agent.Warp(Vector3(8, 1.5f, 5)));
    EXPECT_NEAR(agent.transform().position().x, 8.0f, 1e-3f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);

    agent.transform().SetPosition(Vector3(8, 0, -5));
    runtime.Step();
    EXPECT_LT(FlatDistance(agent.transform().position(), Vector3(8, 0, -5)), 0.2f);
    // Still heading for its destination from the new place.
    runtime.Run(30);
    // The destination is at x -8, so walking on from x 8 lowers x.
    EXPECT_LT(agent.transform().position().x, 7.5f);
}

TEST_F(NavMeshAgentTest, ResetPathForgetsTheDestination) {
    NavMeshAgent& agent = AddAgent(Vector3(-8, 0, 5));
    agent.SetDestination(Vector3(8, 0, 5));
    runtime.Run(20);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasDestination());
    EXPECT_FALSE(agent.hasPath());
    // No destination reads as 0 left; a destination that cannot be reached reads as infinity, as
    // the next test shows.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    runtime.Run(60);
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
}

TEST_F(NavMeshAgentTest, AnUnreachableOrOffMeshDestinationIsReported) {
    NavMeshAgent& agent = AddAgent(Vector3(-8, 0, 5));
    EXPECT_FALSE(agent.SetDestination(Vector3(60, 0, 60)));
    // The refused point is still stored, so the return value, not destination(), tells whether it
    // can be reached.
    EXPECT_EQ(agent.destination(), Vector3(60, 0, 60));
    runtime.Run(10);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
}

TEST(NavMeshAgentData, SceneDataSetsEveryTunable) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find("NavMeshAgent");
    ASSERT_NE(info, nullptr);
    const engine::Json fields = engine::Json::parse(R"({"speed": 5.5, "acceleration": 20, "angularSpeed": 360,
        "stoppingDistance": 1.25, "radius": 0.8, "height": 3, "isStopped": true, "updateRotation": false,
        "repathInterval": 0.25})");
    engine::CheckContext check("zombie.json");
    ASSERT_TRUE(info->CheckFields(fields, check)) << check.ErrorText();
    NavMeshAgent agent;
    engine::BuildContext build;
    info->DecodeFields(static_cast<engine::Component*>(&agent), fields, build);
    EXPECT_EQ(agent.speed, 5.5f);
    EXPECT_EQ(agent.acceleration, 20.0f);
    EXPECT_EQ(agent.angularSpeed, 360.0f);
    EXPECT_EQ(agent.stoppingDistance, 1.25f);
    EXPECT_EQ(agent.radius, 0.8f);
    EXPECT_EQ(agent.height, 3.0f);
    EXPECT_TRUE(agent.isStopped);
    EXPECT_FALSE(agent.updateRotation);
    EXPECT_EQ(agent.repathInterval, 0.25f);
    // ResetPath must be reachable by name through the type info as well as from C++.
    EXPECT_NE(info->FindMethod("ResetPath"), nullptr);
}

}  // namespace
}  // namespace horda::test
