// Bodies: forces and their modes, falling and resting, kinematic following, teleports,
// child colliders, freezes, constant forces, drag and collision filtering.

#include "engine/physics/Rigidbody.h"

#include "PhysicsFixture.h"
#include "engine/core/Find.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::test {
namespace {

using Bodies = PhysicsFixture;

// One push of 10 along +Y, applied in the given mode to a ball of the given mass. The two expected
// speeds tell apart modes that act at the call from modes that wait for the next step.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    float now;        // velocity right after the call
    float afterStep;  // velocity after one 0.02 s step
};

class ForceModeTest : public Bodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, VelocityFollowsModeAndMass) {
    const ForceCase& c = GetParam();
    auto& rb = Floating(Sphere("ball", {0, 0, 0}, 0.5f).gameObject());
    rb.mass = c.mass;
    Frame();  // in the world with its mass
    rb.AddForce(Vector3(0, 10, 0), c.mode);
    // Impulse and VelocityChange show up at once, while Force and Acceleration still read 0 here
    // because they are integrated over the coming step.
    EXPECT_FLOAT_EQ(rb.velocity().y, c.now);
    Frame();
    EXPECT_NEAR(rb.velocity().y, c.afterStep, 1e-5f);
    // The step moves the body with its new velocity, not the old one: for ForceHeavy the velocity
    // goes from 0 to 0.05 and the ball already moves 0.05 * 0.02 = 0.001.
    EXPECT_NEAR(rb.transform().position().y, c.afterStep * STEP, 1e-5f);
}

// Impulse divides by mass (10 / 0.5 = 20, 10 / 4 = 2.5) and VelocityChange does not (10 for both
// masses). Force divides by mass and scales by the step, 10 / 4 * 0.02 = 0.05; Acceleration just
// scales by the step, 10 * 0.02 = 0.2.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"ImpulseLight", ForceMode::Impulse, 0.5f, 20.0f, 20.0f},
                      ForceCase{"ImpulseHeavy", ForceMode::Impulse, 4.0f, 2.5f, 2.5f},
                      ForceCase{"VelocityChangeLight", ForceMode::VelocityChange, 0.5f, 10.0f, 10.0f},
                      ForceCase{"VelocityChangeHeavy", ForceMode::VelocityChange, 4.0f, 10.0f, 10.0f},
                      ForceCase{"ForceHeavy", ForceMode::Force, 4.0f, 0.0f, 10.0f / 4.0f * 0.02f},
                      ForceCase{"AccelerationHeavy", ForceMode::Acceleration, 4.0f, 0.0f, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, ImpulseBeforeTheFirstStepCounts) {
    auto& rb = Floating(Sphere("ball", {0, 0, 0}, 0.5f).gameObject());
    rb.mass = 2.0f;
    rb.AddForce(Vector3(6, 0, 0), ForceMode::Impulse);
    EXPECT_FLOAT_EQ(rb.velocity().x, 3.0f);
}

TEST_F(Bodies, FallingBodyLandsOnABoxAndReportsTheCollisionOnce) {
    auto& floorProbe = Box("floor", {0, -0.5f, 0}, {10, 1, 10}).gameObject().AddComponent<ContactProbe>();
    auto& ball = Sphere("ball", {0, 3, 0}, 0.5f);
    auto& rb = ball.gameObject().AddComponent<Rigidbody>();
    auto& ballProbe = ball.gameObject().AddComponent<ContactProbe>();
    // 150 steps of 0.02 s are 3 s. The ball's underside has 2.5 m to fall, about 0.71 s, so the
    // rest of the time is for settling.
    Frames(150);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
    EXPECT_EQ(ballProbe.log, std::vector<std::string>{"collision floor"});
    EXPECT_EQ(floorProbe.log, std::vector<std::string>{"collision ball"});
    const Collision& hit = ballProbe.collisions.at(0);
    // The floor has a collider but no body, so the ball's report carries a null rigidbody, while
    // the floor's report below names the ball's body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);  // from the floor toward the ball
    // Midway between the surfaces on the step they first overlap: at ~7 m/s a 0.02 s step
    // can sink the ball up to 0.14 m, so the point lies within half of that below the top.
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.075f);
    EXPECT_GT(hit.relativeVelocity.y, 6.0f);  // the floor comes up at ~7 m/s, seen from the ball
    EXPECT_EQ(floorProbe.collisions.at(0).rigidbody, &rb);
    EXPECT_NEAR(floorProbe.collisions.at(0).contacts[0].normal.y, -1.0f, 1e-3f);
}

// Contrasts two ways to move a kinematic body: writing its transform places it with no velocity,
// while MovePosition carries it there during the step and gives it the matching velocity.
TEST_F(Bodies, KinematicBodyFollowsItsTransformAndMovePositionSweepsIt) {
    auto& box = Box("lift", {0, 0, 0}, {1, 1, 1});
    auto& rb = box.gameObject().AddComponent<Rigidbody>();
    rb.isKinematic = true;
    Frames(10);
    EXPECT_EQ(rb.transform().position(), Vector3(0, 0, 0));  // no gravity on a kinematic body

    box.transform().SetPosition({0, 2, 0});
    Frame();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_EQ(glm::length(rb.velocity()), 0.0f);  // moved by its transform: a teleport

    rb.MovePosition({0, 3, 0});
    Frame();
    EXPECT_NEAR(rb.transform().position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, 1.0f / STEP, 1e-2f);
}

// The gap between the boxes is 0.2: the pusher's face is at 0.5 and the crate's at 1.2 - 0.5 =
// 0.7. At 0.04 a step the pusher closes it in five steps and spends the other twenty pushing.
TEST_F(Bodies, MovingKinematicBodyPushesDynamicBodies) {
    auto& pusher = Box("pusher", {0, 0, 0}, {1, 1, 1});
    auto& kinematic = Floating(pusher.gameObject(), true);
    auto& crate = Box("crate", {1.2f, 0, 0}, {1, 1, 1});
    auto& rb = Floating(crate.gameObject());
    for (int i = 1; i <= 25; ++i) {
        kinematic.MovePosition({0.04f * i, 0, 0});
        Frame();
    }
    EXPECT_GT(rb.transform().position().x, 1.5f);
}

TEST_F(Bodies, TeleportedBodyKeepsItsVelocity) {
    auto& rb = Floating(Sphere("ball", {0, 0, 0}, 0.5f).gameObject());
    rb.SetVelocity({1, 0, 0});
    Frames(5);
    rb.transform().SetPosition({10, 5, 0});
    Frame();
    // The step after the jump starts from the new place and still moves the ball by 1 * 0.02, so x
    // is 10.02.
    EXPECT_NEAR(rb.transform().position().x, 10.0f + STEP, 1e-4f);
    EXPECT_NEAR(rb.transform().position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

// The cart has a body but no collider of its own and the wheel has a collider but no body, so the
// wheel's box must act as the cart's shape in raycasts, in falling and in collision messages.
TEST_F(Bodies, ChildCollidersBelongToTheBodyAndHearItsCollisions) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& cart = Object("cart", {0, 2, 0});
    auto& rb = cart.AddComponent<Rigidbody>();
    rb.constraints = RigidbodyConstraints::FREEZE_ROTATION;
    auto& cartProbe = cart.AddComponent<ContactProbe>();
    GameObject& wheel = Object("wheel", {0, 0, 0});
    wheel.transform().SetParent(&cart.transform(), false);
    wheel.transform().SetLocalPosition({2, -0.5f, 0});
    auto& wheelBox = wheel.AddComponent<BoxCollider>();
    auto& wheelProbe = wheel.AddComponent<ContactProbe>();

    EXPECT_EQ(wheelBox.attachedRigidbody(), &rb);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(2, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, &wheelBox);
    EXPECT_EQ(hit.rigidbody, &rb);
    // With a body attached, the hit's transform is the body's, not that of the collider that was
    // struck; without one, as at the end of this test, it is the collider's own.
    EXPECT_EQ(hit.transform, &cart.transform());

    Frames(100);
    // The wheel's bottom, 1 below the cart's origin, rests on the floor.
    EXPECT_NEAR(cart.transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(wheel.transform().position().x, 2.0f, 1e-3f);
    EXPECT_EQ(wheelProbe.log, std::vector<std::string>{"collision floor"});
    EXPECT_EQ(cartProbe.log, std::vector<std::string>{"collision floor"});

    // Without its body the wheel is static geometry where it stands.
    rb.SetEnabled(false);
    EXPECT_EQ(wheelBox.attachedRigidbody(), nullptr);
    ASSERT_TRUE(Physics::Raycast(Vector3(2, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &wheel.transform());
}

struct FreezeCase {
    const char* name;
    int constraints;
    Vector3 velocity;  // after SetVelocity((1, 2, 3)) and AddTorque((1, 2, 3), VelocityChange)
    Vector3 angular;
};

class FreezeTest : public Bodies, public ::testing::WithParamInterface<FreezeCase> {};

// The freezes are set before a frame and the motion after it, so the axes are already locked when
// velocity and torque arrive. Gravity, switched on last, checks that a frozen Y axis also resists
// a pull and not just a set velocity.
TEST_P(FreezeTest, FrozenAxesStayStill) {
    auto& rb = Floating(Box("box", {0, 0, 0}, {1, 1, 1}).gameObject());
    rb.constraints = GetParam().constraints;
    rb.angularDrag = 0.0f;
    Frame();
    rb.SetVelocity({1, 2, 3});
    rb.AddTorque({1, 2, 3}, ForceMode::VelocityChange);
    rb.useGravity = true;
    Frame();
    EXPECT_NEAR(glm::length(rb.angularVelocity() - GetParam().angular), 0.0f, 1e-4f);
    if (GetParam().constraints & RigidbodyConstraints::FREEZE_POSITION_Y) {
        EXPECT_NEAR(glm::length(rb.velocity() - GetParam().velocity), 0.0f, 1e-4f);
    } else {
        // Gravity takes 9.81 * 0.02 = 0.1962 in the step, so y goes from 2 to 1.8038. The x and z
        // parts are not checked in this branch.
        EXPECT_NEAR(rb.velocity().y, GetParam().velocity.y - 9.81f * STEP, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Freezes, FreezeTest,
    ::testing::Values(FreezeCase{"None", RigidbodyConstraints::NONE, {1, 2, 3}, {1, 2, 3}},
                      FreezeCase{"PositionY", RigidbodyConstraints::FREEZE_POSITION_Y, {1, 0, 3}, {1, 2, 3}},
                      FreezeCase{"Rotation", RigidbodyConstraints::FREEZE_ROTATION, {1, 2, 3}, {0, 0, 0}},
                      FreezeCase{
                          "RotationXZ",
                          RigidbodyConstraints::FREEZE_ROTATION_X | RigidbodyConstraints::FREEZE_ROTATION_Z,
                          {1, 2, 3},
                          {0, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Fifty steps make 1 s at mass 2: the world force 4 along Y gives 4 / 2 = 2 m/s, and the local
// force 2 along Z, turned onto world X, gives 2 / 2 = 1 m/s.
TEST_F(Bodies, ConstantForcePushesEveryStepUntilRemoved) {
    auto& ball = Sphere("ball", {0, 0, 0}, 0.5f);
    auto& rb = Floating(ball.gameObject());
    rb.mass = 2.0f;
    rb.transform().SetEulerAngles({0, 90, 0});  // local +Z is world +X
    auto& push = ball.gameObject().AddComponent<ConstantForce>();
    push.force = {0, 4, 0};
    push.relativeForce = {0, 0, 2};
    Frames(50);
    EXPECT_NEAR(rb.velocity().y, 2.0f, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-3f);
    Destroy(push);
    Frame();  // removed at the end of this frame: it still pushed in its step
    const Vector3 coasting = rb.velocity();
    Frames(10);
    EXPECT_NEAR(glm::length(rb.velocity() - coasting), 0.0f, 1e-5f);
}

TEST_F(Bodies, DragScalesVelocityEachStep) {
    auto& rb = Floating(Sphere("ball", {0, 0, 0}, 0.5f).gameObject());
    rb.drag = 5.0f;
    rb.SetVelocity({10, 0, 0});
    Frame();
    // 10 * (1 - 0.1) = 9. Exponential damping would give about 9.048, outside the tolerance, so
    // the linear form is pinned down.
    EXPECT_NEAR(rb.velocity().x, 10.0f * (1.0f - 5.0f * STEP), 1e-3f);
}

struct FilterCase {
    const char* name;
    int setup;  // 0 none, 1 layers ignored, 2 pair ignored, 3 pair ignored then restored
    bool fallsThrough;
};

class CollisionFilterTest : public Bodies, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(CollisionFilterTest, IgnoredPairsPassThrough) {
    auto& floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10}, false, 9);
    auto& ball = Sphere("ball", {0, 1, 0}, 0.5f, false, 8);
    ball.gameObject().AddComponent<Rigidbody>();
    auto& probe = ball.gameObject().AddComponent<ContactProbe>();
    switch (GetParam().setup) {
        case 1:
            Physics::IgnoreLayerCollision(8, 9);
            break;
        case 2:
            Physics::IgnoreCollision(floor, ball);
            break;
        case 3:
            Physics::IgnoreCollision(floor, ball);
            Physics::IgnoreCollision(floor, ball, false);
            break;
        default:
            break;
    }
    // The two filters are kept apart: ignoring the layers does not mark the pair, and ignoring the
    // pair does not mark the layers.
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 9), GetParam().setup == 1);
    EXPECT_EQ(Physics::GetIgnoreCollision(floor, ball), GetParam().setup == 2);
    Frames(60);
    // 60 steps are 1.2 s, enough to fall about 7 m unhindered, so a ball that passes ends near -6,
    // far below the floor's underside at -1, and a stopped one stays near 0.5.
    EXPECT_EQ(ball.transform().position().y < -1.0f, GetParam().fallsThrough);
    EXPECT_EQ(probe.log.empty(), GetParam().fallsThrough);
}

INSTANTIATE_TEST_SUITE_P(Filters, CollisionFilterTest,
                         ::testing::Values(FilterCase{"Collides", 0, false},
                                           FilterCase{"LayersIgnored", 1, true},
                                           FilterCase{"PairIgnored", 2, true},
                                           FilterCase{"PairRestored", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ignore comes while the ball already lies on the floor, so the existing contact has to be
// dropped and the ball set moving again. In 30 steps, 0.6 s, it falls about 1.8 m, well past the
// -0.5 limit.
TEST_F(Bodies, IgnoringARestingPairLetsItFall) {
    auto& floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& ball = Sphere("ball", {0, 0.5f, 0}, 0.5f);
    ball.gameObject().AddComponent<Rigidbody>();
    Frames(20);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    Physics::IgnoreCollision(floor, ball);
    Frames(30);
    EXPECT_LT(ball.transform().position().y, -0.5f);
}

TEST_F(Bodies, SwitchingToKinematicHoldsTheBodyAndBackReleasesIt) {
    auto& rb = Sphere("ball", {0, 10, 0}, 0.5f).gameObject().AddComponent<Rigidbody>();
    Frames(10);
    rb.isKinematic = true;
    // One frame for the switch to take effect before the height is recorded; from there it must
    // not change at all.
    Frame();
    const float held = rb.transform().position().y;
    Frames(10);
    EXPECT_EQ(rb.transform().position().y, held);
    rb.isKinematic = false;
    Frames(10);
    // Ten steps from rest fall about 0.2 m, so 0.1 holds even if the speed from before the switch
    // is lost.
    EXPECT_LT(rb.transform().position().y, held - 0.1f);
}

TEST_F(Bodies, GravityIsConfigurable) {
    auto& rb = Sphere("ball", {0, 0, 0}, 0.5f).gameObject().AddComponent<Rigidbody>();
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    // Set before the body's first step, so that step uses the new vector alone: 2 * 0.02 = 0.04
    // along x and nothing along y.
    Physics::SetGravity({2, 0, 0});
    Frame();
    EXPECT_NEAR(rb.velocity().x, 2.0f * STEP, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace engine::test
