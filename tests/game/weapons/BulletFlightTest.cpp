/*
 * Checks how a BulletBehaviour travels and what ends it. The first suite compares the path formula
 * with points worked out by hand; the others fly bullets through a FlightScene and advance the
 * clock frame by frame. A bullet can end through a cast along its path, its own trigger volume,
 * autoDestroy or its lifetime, and the tests tell these apart by target health, the hits log and
 * counts of live objects. Bullet() builds and configures the object, and the test then calls
 * Initialize() to launch it.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Templates.h"
#include "game/weapons/BulletBehaviour.h"
#include "tests/game/weapons/FlightScene.h"

using engine::Vector3;

namespace {

// Compares the distance between the two points, so the tolerance bounds the whole offset and not
// each axis. The actual point is printed because a distance alone does not show which axis is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << actual.x << ", " << actual.y << ", " << actual.z;
}

// The expected point is start + unit direction * speed * time, with gravity * time squared taken
// off y. With speed 10, gravity 4.9 and time 2 that gives z = 20 and y = -4.9 * 4 = -19.6.
struct PathCase {
    Vector3 start, direction;
    float speed, gravity, time;
    Vector3 expected;
};

class BulletPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(BulletPath, FollowsTheClosedFormWithoutTheHalfOnTheSquaredTerm) {
    const auto& c = GetParam();
    engine::Runtime runtime;
    auto& bullet = runtime.CreateGameObject("b").AddComponent<BulletBehaviour>();
    bullet.speed = c.speed;
    bullet.gravity = c.gravity;
    bullet.Initialize(c.start, c.direction, 1.0f);
    // The point depends on the time passed in and not on the engine clock, so no frame has to run.
    ExpectNear(bullet.FindPointOnParable(c.time), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BulletPath,
    ::testing::Values(PathCase{{0, 0, 0}, {0, 0, 1}, 10, 4.9f, 1, {0, -4.9f, 10}},
                      PathCase{{0, 0, 0}, {0, 0, 1}, 10, 4.9f, 2, {0, -19.6f, 20}},
                      // The direction is normalised: its length does not change the speed.
                      PathCase{{1, 2, 3}, {0, 0, 8}, 10, 0, 0.5f, {1, 2, 8}},
                      // Too short to carry a heading: the bullet only falls.
                      PathCase{{0, 0, 0}, {0, 0, 0.00001f}, 10, 4.9f, 1, {0, -4.9f, 0}},
                      PathCase{{0, 0, 0}, {0, 0, 0}, 10, 1, 3, {0, -9, 0}}));

class BulletFlight : public flighttest::FlightScene {
protected:
    // One physics step, so a frame of this length runs a single step and Steps(n) can be read as n
    // steps.
    static constexpr float STEP = 0.02f;

    /// A bullet at the origin flying down +Z at 100 units/s (2 units per physics step).
    BulletBehaviour& Bullet(bool trigger = false, float lifeTime = 10.0f,
                            const std::string& name = "Bullet") {
        // Built inactive and then switched on, as an instance of a template is.
        engine::GameObject& go = Object(name, Vector3(0.0f), "", engine::Physics::IGNORE_RAYCAST_LAYER);
        go.SetActive(false);
        // Without this volume the bullet can touch things through its casts alone, which keeps the
        // cast tests free of trigger contacts.
        if (trigger) {
            auto& sphere = go.AddComponent<engine::SphereCollider>();
            sphere.radius = 0.2f;
            sphere.isTrigger = true;
            go.AddComponent<engine::Rigidbody>().isKinematic = true;
        }
        auto& bullet = go.AddComponent<BulletBehaviour>();
        bullet.speed = 100.0f;
        bullet.sphereCastRadius = 0.1f;
        bullet.fx = engine::Templates::Load("templates/fx.json").Value();
        bullet.lifeTime = lifeTime;
        go.SetActive(true);
        // The listeners must be in place before the caller runs Initialize(), because an
        // autoDestroy bullet raises its hit inside that call.
        bullet.onHit.AddListener(this, [this] { hits.push_back("hit"); });
        bullet.onHitObj.AddListener(this, [this](engine::Collider* c) {
            hits.push_back(c ? "obj " + c->gameObject().GetName() : std::string("obj none"));
        });
        return bullet;
    }
    void Steps(int count) { Frames(count, STEP); }

    // Hit events in the order they were raised. Each hit logs "hit" and then "obj" with the
    // collider's object name, or "obj none" when the collider is null.
    std::vector<std::string> hits;
};

TEST_F(BulletFlight, DrawnPositionFollowsThePathFromTheFirstPhysicsStep) {
    auto& bullet = Bullet();
    bullet.gravity = 5.0f;
    bullet.Initialize(Vector3(0.0f), Vector3(0, 0, 1), 10.0f);
    // Initialize() leaves the start time negative; the first physics step is what sets the clock
    // of the flight.
    EXPECT_LT(bullet.startTime, 0.0f);
    Steps(1);
    const float start = bullet.startTime;
    EXPECT_GE(start, 0.0f);
    Steps(9);
    const float t = engine::Time::time() - start;
    ExpectNear(bullet.transform().position(), bullet.FindPointOnParable(t), 1e-3f);
    // Nine steps after the first one t is 9 * 0.02 = 0.18, so z = 100 * 0.18 = 18 and the drop is
    // 5 * 0.18 * 0.18 = 0.162.
    ExpectNear(bullet.transform().position(), Vector3(0, -5 * 0.18f * 0.18f, 18), 1e-2f);
    EXPECT_TRUE(hits.empty());
}

// The box spans z = 1.25 to 1.75, inside the 0 to 2 stretch that the first step sweeps, so a
// bullet has to be able to hit before it has visibly moved.
TEST_F(BulletFlight, TargetWithinTheFirstStepIsHitByTheForwardCast) {
    auto& target = Target("Zombie", Vector3(0, 0, 1.5f), 100.0f, 0, "", 0.5f);
    Bullet().Initialize(Vector3(0.0f), Vector3(0, 0, 1), 10.0f);
    Steps(1);
    EXPECT_EQ(target.GetHp(), 90.0f);
    EXPECT_EQ(hits, (std::vector<std::string>{"hit", "obj Zombie"}));
    EXPECT_EQ(Count("HitFx"), 1);
    EXPECT_EQ(Count("Bullet"), 0);
}

// On the third step the bullet is at z = 4: the back cast covers 2 to 4 and finds the box around
// 3, and the forward cast covers 4 to 6 and finds the box around 5. The back cast comes first,
// which fixes the order of the log, and its hit does not cancel the forward cast of the same step.
TEST_F(BulletFlight, BothCastsOfOneStepHitAndBothPay) {
    Bullet().Initialize(Vector3(0.0f), Vector3(0, 0, 1), 10.0f);
    Steps(2);  // steps at t = 0 and t = f swept 0..4 and found nothing
    // Something steps into the stretch behind the bullet and something waits ahead of it.
    auto& behind = Target("Behind", Vector3(0, 0, 3), 100.0f, 0, "", 0.5f);
    auto& ahead = Target("Ahead", Vector3(0, 0, 5), 100.0f, 0, "", 0.5f);
    Steps(1);
    EXPECT_EQ(behind.GetHp(), 90.0f);
    EXPECT_EQ(ahead.GetHp(), 90.0f);
    EXPECT_EQ(hits, (std::vector<std::string>{"hit", "obj Behind", "hit", "obj Ahead"}));
    EXPECT_EQ(Count("HitFx"), 2);
}

TEST_F(BulletFlight, BackCastWaitsForTheThirdStep) {
    Bullet().Initialize(Vector3(0.0f), Vector3(0, 0, 1), 10.0f);
    Steps(1);
    // Lies on the stretch of step 0's forward cast, which already ran: only a back cast could see it.
    auto& missed = Target("Missed", Vector3(0, 0, 1), 100.0f, 0, "", 0.5f);
    // The second step sweeps forward from 2 to 4, past the box at 0.75 to 1.25. A back cast in
    // this step would hit it and cost it 10 points.
    Steps(1);
    EXPECT_EQ(missed.GetHp(), 100.0f);
    EXPECT_TRUE(hits.empty());
}

// The first step sweeps 0 to 2 and hits First; the second would sweep 2 to 4 and reach Second.
// Both run before the frame is over, so a bullet that has hit must ignore further steps by itself
// and not rely on its object being gone.
TEST_F(BulletFlight, SpentBulletStopsHittingInLaterStepsOfTheSameFrame) {
    auto& first = Target("First", Vector3(0, 0, 1), 100.0f, 0, "", 0.5f);
    auto& second = Target("Second", Vector3(0, 0, 3), 100.0f, 0, "", 0.5f);
    Bullet().Initialize(Vector3(0.0f), Vector3(0, 0, 1), 10.0f);
    Frame(2 * STEP);  // two physics steps in one frame
    EXPECT_EQ(first.GetHp(), 90.0f);
    EXPECT_EQ(second.GetHp(), 100.0f);
}

struct TriggerCase {
    std::string tag;
    bool stops;
    /// The thing is itself a trigger volume (a buy zone, a pickup) rather than a solid.
    bool volume = false;
};

class BulletTrigger : public BulletFlight, public ::testing::WithParamInterface<TriggerCase> {};

// The bullet moves 2 units per step and the box spans z = 3.5 to 4.5, so with a radius of 0.2 they
// overlap when the bullet stands at z = 4. Six steps carry it well beyond. A stop by this route
// leaves the effect but costs no health and raises no hit event.
TEST_P(BulletTrigger, OnlyUntaggedSolidsStopTheBulletAndNeverDamage) {
    // On the ignore-ray-cast layer the casts cannot see it; only the trigger path can.
    auto& thing =
        Target("Thing", Vector3(0, 0, 4), 100.0f, engine::Physics::IGNORE_RAYCAST_LAYER, GetParam().tag);
    thing.gameObject().GetComponent<engine::BoxCollider>()->isTrigger = GetParam().volume;
    Bullet(true).Initialize(Vector3(0.0f), Vector3(0, 0, 1), 10.0f);
    Steps(6);
    EXPECT_EQ(Count("Bullet"), GetParam().stops ? 0 : 1);
    EXPECT_EQ(Count("HitFx"), GetParam().stops ? 1 : 0);
    EXPECT_EQ(thing.GetHp(), 100.0f);
    EXPECT_TRUE(hits.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, BulletTrigger,
                         ::testing::Values(TriggerCase{"Gun", false}, TriggerCase{"Player", false},
                                           TriggerCase{"Untagged", true},
                                           TriggerCase{"Untagged", false, true}));

// The counterpart of the trigger table: a "Player" tag lets the bullet through on trigger contact,
// but a cast still hits and takes the full 10 points.
TEST_F(BulletFlight, CastsHaveNoTagFilterAndHitThePlayer) {
    auto& player = Target("Player", Vector3(0, 0, 1), 100.0f, 0, "Player", 0.5f);
    Bullet(true).Initialize(Vector3(0.0f), Vector3(0, 0, 1), 10.0f);
    Steps(1);
    EXPECT_EQ(player.GetHp(), 90.0f);
}

TEST_F(BulletFlight, AutoDestroyHitsAtOnceAtTheMuzzleWithoutDamage) {
    auto& target = Target("Zombie", Vector3(0, 0, 1), 100.0f, 0, "", 0.5f);
    auto& bullet = Bullet();
    bullet.transform().SetPosition(Vector3(3, 0, 0));
    bullet.autoDestroy = true;
    bullet.Initialize(Vector3(3, 0, 0), Vector3(0, 0, 1), 10.0f);
    // Checked before a frame has run: the hit is raised during Initialize() itself, with a null
    // collider because nothing was touched. Listeners of onHitObj therefore have to accept null.
    EXPECT_EQ(hits, (std::vector<std::string>{"hit", "obj none"}));
    Steps(3);
    EXPECT_EQ(target.GetHp(), 100.0f);
    EXPECT_EQ(Count("Bullet"), 0);
    ASSERT_EQ(Count("HitFx"), 1);
    for (const auto& o : runtime.Objects())
        if (o->GetName() == "HitFx") ExpectNear(o->transform().position(), Vector3(3, 0, 0));
}

TEST_F(BulletFlight, LifetimeCountsFromTheFirstFrameAfterStartingAndNeedsInitialize) {
    // Steps of 1/64 s and a lifetime of 4/64 s are exact in binary floating point, so the expiry
    // frame does not hang on rounding: the bullet is alive after three frames and gone after the
    // fourth.
    engine::Time::SetFixedDeltaTime(1.0f / 64.0f);
    Bullet(false, 4.0f / 64.0f).Initialize(Vector3(0.0f), Vector3(0, 0, 1), 10.0f);
    // This one is never given to Initialize(), so its lifetime does not run and it is still there
    // after 24 frames.
    Bullet(false, 4.0f / 64.0f, "Idle");
    Frames(3, 1.0f / 64.0f);
    EXPECT_EQ(Count("Bullet"), 1);
    Frames(1, 1.0f / 64.0f);
    EXPECT_EQ(Count("Bullet"), 0);
    EXPECT_TRUE(hits.empty());  // the end of a lifetime raises nothing
    EXPECT_EQ(Count("HitFx"), 0);
    Frames(20, 1.0f / 64.0f);
    EXPECT_EQ(Count("Idle"), 1);
}

}  // namespace
