// Colliders: bounds under scale and rotation, which body a collider belongs to, and the
// names data uses for the physics components.

#include "engine/physics/Collider.h"

#include "PhysicsFixture.h"
#include "engine/physics/ConstantForce.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::test {
namespace {

using Colliders = PhysicsFixture;

// Compares axis by axis with a small tolerance, because rotation and scaling in floats rarely land
// on the exact decimals.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The centre offset is scaled with the shape: x is 1 + 1 * 2 = 3, and the half width is 2 * 2 / 2
// = 2.
TEST_F(Colliders, BoundsFollowCentreScaleAndRotation) {
    auto& box = Box("box", {1, 2, 3}, {2, 4, 6});
    box.center = {1, 0, 0};
    box.transform().SetLocalScale({2, 1, 1});
    ExpectNear(box.bounds().center, {3, 2, 3});
    ExpectNear(box.bounds().extents, {2, 2, 3});

    // The scaled offset of 2 now points along -z, so the centre moves to z = 3 - 2 = 1, and the x
    // and z extents swap from 2 and 3 to 3 and 2.
    box.transform().SetEulerAngles({0, 90, 0});  // local x turns to world -z
    Physics::SyncTransforms();
    ExpectNear(box.bounds().center, {1, 2, 1});
    ExpectNear(box.bounds().extents, {3, 2, 2});

    // Radius and height keep their defaults, which the expected extents imply to be 0.5 and 2: 0.5
    // * 3 = 1.5 across, and 2 * 2 / 2 = 2 along z.
    auto& capsule = Object("capsule", {0, 0, 0}).AddComponent<CapsuleCollider>();
    capsule.direction = 2;
    capsule.transform().SetLocalScale({1, 3, 2});  // radius grows with y, length with z
    ExpectNear(capsule.bounds().extents, {1.5f, 1.5f, 2.0f});
}

TEST_F(Colliders, AttachedRigidbodyIsTheNearestEnabledBodyAbove) {
    GameObject& root = Object("root", {0, 0, 0});
    auto& rootBody = root.AddComponent<Rigidbody>();
    GameObject& middle = Object("middle", {0, 0, 0});
    middle.transform().SetParent(&root.transform());
    auto& middleBody = middle.AddComponent<Rigidbody>();
    GameObject& leaf = Object("leaf", {0, 0, 0});
    leaf.transform().SetParent(&middle.transform());
    auto& sphere = leaf.AddComponent<SphereCollider>();

    EXPECT_EQ(sphere.attachedRigidbody(), &middleBody);
    // No frame or sync follows, so the lookup has to react to the disabled body at once and go on
    // up to the root.
    middleBody.SetEnabled(false);
    EXPECT_EQ(sphere.attachedRigidbody(), &rootBody);
    // The leaf has no body of its own, so cutting it loose leaves nothing to find.
    leaf.transform().SetParent(nullptr);
    EXPECT_EQ(sphere.attachedRigidbody(), nullptr);
}

struct TypeCase {
    const char* name;
    std::vector<const char*> fields;
};

class PhysicsTypeTest : public Colliders, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(PhysicsTypeTest, DataNamesTheComponentAndItsFields) {
    const TypeInfo* type = TypeRegistry::Instance().Find(GetParam().name);
    // Fatal on null, since the lines below go through this pointer.
    ASSERT_NE(type, nullptr);
    for (const char* field : GetParam().fields) EXPECT_NE(type->FindField(field), nullptr) << field;
    // Creates the component from its type alone, without a game object, and checks that it reports
    // the name it was looked up by.
    auto made = type->CreateComponent();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->TypeName(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Types, PhysicsTypeTest,
    ::testing::Values(TypeCase{"Rigidbody",
                               {"mass", "isKinematic", "useGravity", "drag", "angularDrag", "constraints"}},
                      TypeCase{"BoxCollider", {"center", "size", "isTrigger"}},
                      TypeCase{"SphereCollider", {"center", "radius", "isTrigger"}},
                      TypeCase{"CapsuleCollider", {"center", "radius", "height", "direction", "isTrigger"}},
                      TypeCase{"MeshCollider", {"isTrigger", "convex", "primitive"}},
                      TypeCase{"ConstantForce", {"force", "relativeForce"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsTypes, ColliderIsAnAbstractBase) {
    const TypeInfo* collider = TypeRegistry::Instance().Find("Collider");
    ASSERT_NE(collider, nullptr);
    // The base is registered so that derived types can be tested against it with IsA, yet it can't
    // be created from data.
    EXPECT_FALSE(collider->CanCreate());
    EXPECT_TRUE(TypeRegistry::Instance().Find("BoxCollider")->IsA(*collider));
}

}  // namespace
}  // namespace engine::test
