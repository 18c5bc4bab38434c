// Queries: rays, line and sphere casts, overlaps, masks and triggers.

#include "engine/physics/Physics.h"

#include <functional>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using Queries = PhysicsFixture;

// Unit length, so distances along it read directly as drops in y.
const Vector3 DOWN(0.0f, -1.0f, 0.0f);

struct SurfaceCase {
    const char* name;
    // Takes the fixture as an argument because the cases are set up before a test's fixture
    // exists; the test body passes itself in.
    std::function<Collider&(Queries&)> build;
    float topY;  // where a ray straight down through x = z = 0 meets the shape
};

// Each shape sits under a ray from (0, 10, 0) straight down; scale, centre offsets, rotation
// and capsule axes all move the top surface.
class ShapeSurfaceTest : public Queries, public ::testing::WithParamInterface<SurfaceCase> {};

// The distance follows from the start height: a top at 1.5 gives 10 - 1.5 = 8.5. No step or sync
// runs between build and the ray, so a newly made collider must be found with the scale, offset
// and fields it was given just after creation.
TEST_P(ShapeSurfaceTest, RayDownMeetsTheTopOfTheShape) {
    Collider& target = GetParam().build(*this);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), DOWN, hit));
    EXPECT_EQ(hit.collider, &target);
    EXPECT_NEAR(hit.point.y, GetParam().topY, 1e-3f);
    EXPECT_NEAR(hit.distance, 10.0f - GetParam().topY, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // The shapes are built without a Rigidbody, so the hit reports none, while its transform is
    // still the collider's own.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &target.transform());
}

// Each lambda spells out its Collider& return type, because a deduced type would drop the
// reference and try to return the component by value.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeSurfaceTest,
    ::testing::Values(SurfaceCase{"Box",
                                  [](Queries& q) -> Collider& {
                                      // The size is the full edge length, so the top is at 2 / 2 =
                                      // 1.
                                      return q.Box("b", {0, 0, 0}, {2, 2, 2});
                                  },
                                  1.0f},
                      SurfaceCase{"ScaledBox",
                                  [](Queries& q) -> Collider& {
                                      auto& b = q.Box("b", {0, 0, 0}, {1, 1, 1});
                                      // Scale multiplies the size about the centre: 1 * 3 / 2 =
                                      // 1.5.
                                      b.transform().SetLocalScale({1, 3, 1});
                                      return b;
                                  },
                                  1.5f},
                      SurfaceCase{"OffsetBox",
                                  [](Queries& q) -> Collider& {
                                      auto& b = q.Box("b", {0, 0, 0}, {1, 1, 1});
                                      // The offset lifts the whole box: 1 + 1 / 2 = 1.5.
                                      b.center = {0, 1, 0};
                                      return b;
                                  },
                                  1.5f},
                      SurfaceCase{"TurnedBox",
                                  [](Queries& q) -> Collider& {
                                      auto& b = q.Box("b", {0, 0, 0}, {3, 1, 1});
                                      // A quarter turn about z stands the long x side upright,
                                      // which puts the top at 3 / 2 = 1.5; unturned it would be
                                      // 0.5.
                                      b.transform().SetEulerAngles({0, 0, 90});
                                      return b;
                                  },
                                  1.5f},
                      SurfaceCase{"ScaledSphere",
                                  [](Queries& q) -> Collider& {
                                      auto& s = q.Sphere("s", {0, 2, 0}, 0.5f);
                                      // The radius grows to 0.5 * 2 = 1 around a centre at y = 2,
                                      // so the top is at 3.
                                      s.transform().SetLocalScale({2, 2, 2});
                                      return s;
                                  },
                                  3.0f},
                      SurfaceCase{"UprightCapsule",
                                  [](Queries& q) -> Collider& {
                                      // Direction is left at its default, which has to be the y
                                      // axis for the top to be at 4 / 2 = 2. The height includes
                                      // the round caps; if it didn't, the top would be at 2.5.
                                      auto& c = q.Object("c", {0, 0, 0}).AddComponent<CapsuleCollider>();
                                      c.radius = 0.5f;
                                      c.height = 4.0f;
                                      return c;
                                  },
                                  2.0f},
                      SurfaceCase{"LyingCapsule",
                                  [](Queries& q) -> Collider& {
                                      auto& c = q.Object("c", {0, 0, 0}).AddComponent<CapsuleCollider>();
                                      c.radius = 0.5f;
                                      c.height = 4.0f;
                                      // Axis 0 is x, so the capsule lies flat and just its radius
                                      // of 0.5 rises above the centre.
                                      c.direction = 0;
                                      return c;
                                  },
                                  0.5f},
                      SurfaceCase{"PlaneMesh",
                                  [](Queries& q) -> Collider& {
                                      // The plane has no thickness, so its surface is at the
                                      // object's own height of 1.
                                      auto& m = q.Object("m", {0, 1, 0}).AddComponent<MeshCollider>();
                                      m.primitive = "Plane";
                                      return m;
                                  },
                                  1.0f},
                      SurfaceCase{"TriangleMesh",
                                  [](Queries& q) -> Collider& {
                                      auto& m = q.Object("m", {0, -2, 0}).AddComponent<MeshCollider>();
                                      // The index order makes the face look up: the edges (0, 0,
                                      // 4) and (4, 0, 0) have a cross product along +y. Swapping
                                      // two indices would turn its back to the ray, which then
                                      // misses by default. The point x = z = 0 lies inside the
                                      // triangle.
                                      m.SetMesh({{-1, 0, -1}, {-1, 0, 3}, {3, 0, -1}}, {0, 1, 2});
                                      return m;
                                  },
                                  -2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The plane is at y = 0 and the box spans y from 3 to 7. The first ray climbs from -1 to 2, so it
// crosses the plane from behind and ends below the box.
TEST_F(Queries, RayIgnoresBackFacesUnlessAskedAndMissesColliderItStartsIn) {
    auto& floor = Object("floor", {0, 0, 0}).AddComponent<MeshCollider>();
    floor.primitive = "Plane";
    Box("room", {0, 5, 0}, {4, 4, 4});
    RaycastHit hit;
    // From below, the plane shows its back; from inside the box, the box is not hit.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, -1, 0), Vector3(0, 1, 0), hit, 3.0f));
    // Runs from 5 down to 2.5, out through the box's bottom at 3 but short of the floor, so a hit
    // here could only be the box.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), DOWN, hit, 2.5f));
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), DOWN, hit));
    EXPECT_EQ(hit.collider, &floor);

    // The flag is global to the physics queries, so the result is kept in a local and the flag is
    // put back before anything is checked; otherwise later tests would see back faces too.
    Physics::queriesHitBackfaces = true;
    const bool backHit = Physics::Raycast(Vector3(0, -1, 0), Vector3(0, 1, 0), hit, 3.0f);
    Physics::queriesHitBackfaces = false;
    EXPECT_TRUE(backHit);
    // The normal of a back face hit is turned towards the ray's origin, here downwards, not along
    // the face's own upward side.
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
}

// The mask picks layers, and the trigger setting then either follows the global flag or overrides
// it.
struct FilterCase {
    const char* name;
    int mask;
    QueryTriggerInteraction triggers;
    bool globalTriggers;
    const char* expected;  // nearest name, "" for none
};

// Along +X: a trigger at 2, a box on "Ignore Raycast" at 4, a box on layer 8 at 6.
class RayFilterTest : public Queries, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(RayFilterTest, NearestAcceptedColliderIsHit) {
    const FilterCase& c = GetParam();
    Box("trigger", {2, 0, 0}, {1, 1, 1}, true);
    Box("ignored", {4, 0, 0}, {1, 1, 1}, false, Physics::IGNORE_RAYCAST_LAYER);
    Box("layer8", {6, 0, 0}, {1, 1, 1}, false, 8);
    // Set for every case, even those that override it, so an override is tested against the
    // opposite global value.
    Physics::queriesHitTriggers = c.globalTriggers;
    RaycastHit hit;
    const bool found = Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit, 100.0f, c.mask, c.triggers);
    // Restored before the check to the value other tests count on.
    Physics::queriesHitTriggers = true;
    // The collider is read only after a hit, so a miss compares as an empty name.
    EXPECT_EQ(found ? hit.collider->gameObject().GetName() : std::string(), c.expected);
}

// With the default layers and triggers off, the ray passes the trigger at 2 and the box at 4,
// whose layer that mask leaves out, and reaches layer 8. Under the mask 1 << 8 the trigger is
// skipped although triggers are accepted, because it is on layer 0: a collider must pass both
// tests.
INSTANTIATE_TEST_SUITE_P(
    Filters, RayFilterTest,
    ::testing::Values(FilterCase{"GlobalTriggersOn", Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::USE_GLOBAL, true, "trigger"},
                      FilterCase{"GlobalTriggersOff", Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::USE_GLOBAL, false, "layer8"},
                      FilterCase{"IgnoreOverridesGlobal", Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::IGNORE, true, "layer8"},
                      FilterCase{"CollideOverridesGlobal", Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::COLLIDE, false, "trigger"},
                      FilterCase{"AllLayersSeeIgnoreRaycast", Physics::AllLayers,
                                 QueryTriggerInteraction::IGNORE, true, "ignored"},
                      FilterCase{"OnlyLayer8", 1 << 8, QueryTriggerInteraction::COLLIDE, true, "layer8"},
                      FilterCase{"NothingOnLayer3", 1 << 3, QueryTriggerInteraction::COLLIDE, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The boxes are made out of order, so a list in creation order would fail.
TEST_F(Queries, RaycastAllListsEveryColliderNearestFirst) {
    Box("far", {6, 0, 0}, {1, 1, 1});
    Box("near", {2, 0, 0}, {1, 1, 1});
    Box("mid", {4, 0, 0}, {1, 1, 1});
    // The direction has length 2, but the limit and the reported distances are in world units. The
    // near faces are at 1.5, 3.5 and 5.5, so a limit of 5 leaves out the last box; counting in
    // direction lengths would reach 10 and include it.
    const auto hits = Physics::RaycastAll(Vector3(0, 0, 0), Vector3(2, 0, 0), 5.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().GetName(), "near");
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_EQ(hits[1].collider->gameObject().GetName(), "mid");
    EXPECT_NEAR(hits[1].point.x, 3.5f, 1e-4f);
}

// The wall's near face is at 5 - 0.5 = 4.5, between the two end points tried.
TEST_F(Queries, LinecastReachesExactlyItsEnd) {
    Box("wall", {5, 0, 0}, {1, 4, 4});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Linecast(Vector3(0, 0, 0), Vector3(4.4f, 0, 0), hit));
    ASSERT_TRUE(Physics::Linecast(Vector3(0, 0, 0), Vector3(4.6f, 0, 0), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // Comes from the far side, meets the face at 5.5, and uses the form that takes no hit result.
    EXPECT_TRUE(Physics::Linecast(Vector3(10, 0, 0), Vector3(0, 0, 0)));
}

TEST_F(Queries, SphereCastStopsTheSphereAtTheSurface) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Box("wall", {5, 2, 0}, {1, 4, 4});
    RaycastHit hit;
    // The distance is how far the centre travels: from 5 to 0.5 above the floor is 4.5. The point
    // is where the surfaces touch, at y = 0.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 5, 0), 0.5f, DOWN, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject().GetName(), "floor");
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 2e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    // The centre stops one radius before the face, at 4.5 - 1 = 3.5. At height 2 the sphere stays
    // 1 above the floor, so the floor does not get in the way.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 2, 0), 1.0f, Vector3(1, 0, 0), hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject().GetName(), "wall");
    EXPECT_NEAR(hit.distance, 3.5f, 2e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 2e-3f);

    // The limit applies to the centre's travel as well: 3.4 falls short of the 3.5 needed,
    // although the sphere's front would get to 4.4.
    EXPECT_FALSE(Physics::SphereCast(Vector3(0, 2, 0), 1.0f, Vector3(1, 0, 0), hit, 3.4f));
}

TEST_F(Queries, SphereCastSkipsWhatItStartsInsideAndFindsWhatLiesBeyond) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});  // touched by the sphere all along
    Box("start", {0, 0.5f, 0}, {1, 1, 1});     // holds the start
    Box("beyond", {4, 0.5f, 0}, {1, 1, 1});
    RaycastHit hit;
    // The sphere's bottom is at 0.4 - 0.5 = -0.1, so it overlaps the floor from the start, as it
    // does the first box. Neither may hide the box beyond, whose face at 3.5 is met after 3.5 -
    // 0.5 = 3.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0.4f, 0), 0.5f, Vector3(1, 0, 0), hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject().GetName(), "beyond");
    EXPECT_NEAR(hit.distance, 3.0f, 2e-3f);
}

TEST_F(Queries, SphereCastHitsTriangleMesh) {
    auto& ground = Object("ground", {0, 0, 0}).AddComponent<MeshCollider>();
    ground.primitive = "Plane";
    RaycastHit hit;
    // Cast away from the plane's centre and without a limit; the centre drops from 3 to 0.25,
    // which is 2.75.
    ASSERT_TRUE(Physics::SphereCast(Vector3(1, 3, 1), 0.25f, DOWN, hit));
    EXPECT_EQ(hit.collider, &ground);
    EXPECT_NEAR(hit.distance, 2.75f, 2e-3f);
}

// The expected lists keep creation order, which here is neither alphabetical nor sorted by
// distance.
TEST_F(Queries, OverlapsTestTheShapesAndListCollidersInCreationOrder) {
    auto& c = Box("c", {0, 0, 0}, {2, 2, 2});
    auto& a = Sphere("a", {1.5f, 0, 0}, 0.75f);
    auto& b = Box("b", {-1.5f, 0, 0}, {1, 1, 1}, true);
    // Its bounding box reaches the second query sphere, its shape does not.
    Sphere("corner", {1.3f, 1.3f, 1.3f}, 0.1f);
    Box("away", {0, 10, 0}, {1, 1, 1});

    // All three reach into the radius of 1.2: the first box holds the centre, the sphere begins at
    // 1.5 - 0.75 = 0.75 and the last box at distance 1.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 0), 1.2f), (std::vector<Collider*>{&c, &a, &b}));
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.9f, 0.9f, 0.9f), 0.55f),
              (std::vector<Collider*>{&c}));  // the corner sphere is 0.69 away, 0.65 would touch
    EXPECT_EQ(
        Physics::OverlapSphere(Vector3(0, 0, 0), 1.2f, Physics::AllLayers, QueryTriggerInteraction::IGNORE),
        (std::vector<Collider*>{&c, &a}));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 5, 0), 1.0f).empty());
    // The far box begins at y = 9.5, and this sphere reaches up to 9.6.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 9, 0), 0.6f));
}

struct BoxOverlapCase {
    const char* name;
    Vector3 euler;
    bool overlaps;
};

// A thin slab beside a post: only some orientations swing the slab into it.
class OverlapBoxTest : public Queries, public ::testing::WithParamInterface<BoxOverlapCase> {};

// The second argument holds half extents, so the slab is 0.2 by 1 by 4. Turned to x it reaches 2
// and crosses the post at 1.4 to 1.6; were these full sizes, it would end at 1 and miss.
TEST_P(OverlapBoxTest, OrientationDecides) {
    auto& post = Box("post", {1.5f, 0, 0}, {0.2f, 4, 0.2f});
    const auto found =
        Physics::OverlapBox(Vector3(0, 0, 0), Vector3(0.1f, 0.5f, 2.0f), Math::Euler(GetParam().euler));
    EXPECT_EQ(found, GetParam().overlaps ? std::vector<Collider*>{&post} : std::vector<Collider*>{});
}

// At 45 degrees the slab's bounding box reaches (2 + 0.1) * 0.707 = 1.48 on x and so overlaps the
// post, while the slab itself passes about 0.9 away. That case fails if the query stops at bounds.
INSTANTIATE_TEST_SUITE_P(Orientations, OverlapBoxTest,
                         ::testing::Values(BoxOverlapCase{"AlongZ", {0, 0, 0}, false},
                                           BoxOverlapCase{"TurnedToX", {0, 90, 0}, true},
                                           BoxOverlapCase{"DiagonalOnlyByBounds", {0, 45, 0}, false},
                                           BoxOverlapCase{"TippedOver", {90, 0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, MovesByCodeShowAfterAStepOrASync) {
    auto& box = Box("box", {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), DOWN));
    box.transform().SetPosition({3, 0, 0});
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), DOWN));  // still where the world last saw it
    // Brings the moved transform into the world without running a step, so the old place is empty
    // and the new one filled at once.
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), DOWN));
    EXPECT_TRUE(Physics::Raycast(Vector3(3, 5, 0), DOWN));

    box.transform().SetPosition({-3, 0, 0});
    // A step takes in changed transforms by itself, so no explicit sync is needed here.
    Frame();
    EXPECT_TRUE(Physics::Raycast(Vector3(-3, 5, 0), DOWN));

    box.isTrigger = true;  // field changes wait for the step too
    // The new height of 4 puts the top at 2. The first ray below shows that the trigger flag has
    // arrived, the second that the size has.
    box.size = {1, 4, 1};
    Frame();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(-3, 5, 0), DOWN, hit, 10.0f, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::IGNORE));
    ASSERT_TRUE(Physics::Raycast(Vector3(-3, 5, 0), DOWN, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
}

TEST_F(Queries, DisabledOrInactiveCollidersAreNotFound) {
    auto& box = Box("box", {0, 0, 0}, {1, 1, 1});
    // Unlike moves and field changes, switching a collider or its object off or on shows in the
    // very next query, with no step or sync between.
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), DOWN));
    box.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), DOWN));
    box.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), DOWN));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 0), 1.0f).empty());
}

// Uses no fixture, as the fixture would already hold a runtime. The first query runs before this
// test makes one, the others with a runtime that has no colliders; both must report nothing found.
TEST(PhysicsWithoutWorld, QueriesFindNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
    Runtime runtime;
    EXPECT_FALSE(Physics::SphereCast(Vector3(0, 0, 0), 1.0f, Vector3(0, 0, 1), hit));
    EXPECT_TRUE(Physics::OverlapBox(Vector3(0, 0, 0), Vector3(1, 1, 1)).empty());
}

}  // namespace
}  // namespace engine::test
