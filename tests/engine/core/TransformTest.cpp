/*
 * Checks how a transform turns Euler angles into directions, how a child's pose follows from its
 * parent's, and how re-parenting, LookAt and the change flag behave. Every test builds its own
 * Runtime and creates its objects there, so no pose carries over from one test to the next.
 * Vectors are compared through ExpectNear, component by component, because rotations leave small
 * rounding errors.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerDegreesFollowTheAxesConvention) {
    struct Case {
        Vector3 euler, forward, up;
    };
    // In the last row pitch acts first and yaw turns the result: pitch 30 makes forward (0, -0.5,
    // 0.866), then yaw 45 splits the 0.866 into 0.6124 on both X and Z.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},   // yaw right
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},  // pitch down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},  // roll left
        {{30, 45, 0}, {0.6124f, -0.5f, 0.6124f}, {0.3536f, 0.866f, 0.3536f}},
    };
    Runtime rt;
    auto& t = rt.CreateGameObject().transform();
    for (const auto& c : cases) {
        t.SetEulerAngles(c.euler);
        ExpectNear(t.forward(), c.forward);
        ExpectNear(t.up(), c.up);
        ExpectNear(t.eulerAngles(), c.euler, 1e-2f);
    }
    // A negative pitch reads back as -90 + 360 = 270, so a caller can't count on getting the same
    // number it set.
    t.SetEulerAngles({-90, 0, 0});
    ExpectNear(t.eulerAngles(), {270, 0, 0}, 1e-2f);
}

TEST(Transform, HierarchyComposesPoseAndConvertsPointsBothWays) {
    Runtime rt;
    auto& parent = rt.CreateGameObject("p").transform();
    auto& child = rt.CreateGameObject("c").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});
    // Scale, rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), yaw 90 turns that to (2,
    // 0, 0), and the parent's X of 10 gives 12.
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
    // Directions ignore the parent's scale and keep length 1; TransformVector below applies it and
    // gives 2.
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});

    child.SetPosition({0, 5, 0});
    ExpectNear(child.position(), {0, 5, 0});
}

TEST(Transform, SetParentKeepsOrReplacesTheWorldPose) {
    Runtime rt;
    auto& parent = rt.CreateGameObject("p").transform();
    parent.SetPosition({0, 0, 5});
    parent.SetEulerAngles({0, 180, 0});
    auto& a = rt.CreateGameObject("a").transform();
    a.SetPosition({1, 2, 3});
    a.SetParent(&parent, true);
    ExpectNear(a.position(), {1, 2, 3});
    ExpectNear(a.forward(), {0, 0, 1});
    auto& b = rt.CreateGameObject("b").transform();
    b.SetPosition({1, 2, 3});
    b.SetParent(&parent, false);
    ExpectNear(b.localPosition(), {1, 2, 3});
    // The kept local pose now counts from the parent: yaw 180 turns (1, 2, 3) into (-1, 2, -3),
    // and adding Z 5 gives (-1, 2, 2).
    ExpectNear(b.position(), {-1, 2, 2});
    // A cycle is refused.
    parent.SetParent(&a);
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_TRUE(a.IsChildOf(parent));
    EXPECT_EQ(parent.childCount(), 2);
    EXPECT_EQ(parent.Find("b"), &b);
}

TEST(Transform, LookAtHonoursTheUpVector) {
    Runtime rt;
    auto& t = rt.CreateGameObject().transform();
    t.SetPosition({0, 0, 0});
    t.LookAt(Vector3(0, 0, -10));
    ExpectNear(t.forward(), {0, 0, -1});
    ExpectNear(t.up(), {0, 1, 0});
    t.LookAt(Vector3(5, 0, 0), Vector3(0, 0, 1));
    ExpectNear(t.forward(), {1, 0, 0});
    ExpectNear(t.up(), {0, 0, 1});
    t.LookAt(Vector3(0, 10, 0));  // straight up: still a valid rotation
    ExpectNear(t.forward(), {0, 1, 0});
}

TEST(Transform, HasChangedIsSetDownTheHierarchy) {
    Runtime rt;
    auto& parent = rt.CreateGameObject("p").transform();
    auto& child = rt.CreateGameObject("c").transform();
    child.SetParent(&parent);
    // Cleared by hand, since the setup calls may already have raised the flags and the checks
    // would then prove nothing about Translate.
    parent.hasChanged = child.hasChanged = false;
    parent.Translate({1, 0, 0});
    EXPECT_TRUE(parent.hasChanged);
    EXPECT_TRUE(child.hasChanged);
}

}  // namespace
