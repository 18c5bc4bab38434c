/*
 * Loads the game's real weapon data, not the test fixtures, and checks that the pieces fit
 * together. For each listed gun the path runs from its info asset to its drop template, from the
 * drop to the gun template and back to the same info, so a broken link at any step fails the test.
 * Ammunition boxes are loaded and created separately to check their tag.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimationWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Templates.h"
#include "game/weapons/ChineloAnimationHandler.h"
#include "game/weapons/GunDrop.h"
#include "game/weapons/GunInfo.h"
#include "game/weapons/GunShooterData.h"
#include "game/weapons/LoseAmmoOnDrop.h"
#include "tests/game/weapons/InventoryScene.h"

namespace {

// The first level's guns, as the game ships them.
struct ShippedGun {
    // Serves both as the file name under weapons/guns and as the suffix of the test's name.
    const char* name;
    BULLETTYPE type;
    // Whether the gun's template must carry LoseAmmoOnDrop. A component that is present when this
    // is false fails the test as well.
    bool losesAmmoOnDrop;
    bool chinelo;
};

class ShippedGuns : public ::testing::TestWithParam<ShippedGun> {
protected:
    engine::Runtime runtime;
    // No asset root is set here, so paths resolve against the default one. Clearing the cache
    // keeps templates loaded under the fixture root from being reused.
    void SetUp() override { engine::Templates::ClearCache(); }
    void TearDown() override { engine::Templates::ClearCache(); }
};

TEST_P(ShippedGuns, LoadAndTheirDropGivesBackTheSameGun) {
    const ShippedGun& g = GetParam();
    const std::string name = g.name;
    auto loaded = engine::Assets::Load<GunInfo>("weapons/guns/" + name + ".json");
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    const GunInfo* info = loaded.Value().Get();
    // Asserted, not expected, because the following lines dereference the bullet.
    ASSERT_NE(info->GetBullet(), nullptr);
    EXPECT_EQ(info->GetBullet()->GetBulletType(), g.type);
    EXPECT_TRUE(info->GetBullet()->GetTemplate());
    EXPECT_GT(info->GetMaxAmmoAmount(), 0);
    EXPECT_GT(info->GetShotDelay(), 0.0f);
    EXPECT_FALSE(info->GetInventoryIcon().empty());

    ASSERT_TRUE(info->GetDropItem());
    engine::GameObject* dropObject = engine::Instantiate(info->GetDropItem());
    ASSERT_NE(dropObject, nullptr);
    // The drop component may sit on a child of the template's root, so the children are searched
    // too.
    GunDrop* drop = dropObject->GetComponentInChildren<GunDrop>();
    ASSERT_NE(drop, nullptr);
    // A drop placed in a level without being dropped by a player holds a full magazine.
    EXPECT_EQ(drop->GetAmmoAmount(), info->GetMaxAmmoAmount());

    engine::GameObject* gunObject = engine::Instantiate(drop->GetGunTemplate());
    ASSERT_NE(gunObject, nullptr);
    EXPECT_EQ(gunObject->tag(), "Gun");
    auto* gun = gunObject->GetComponent<GunShooterData>();
    ASSERT_NE(gun, nullptr);
    // Comparing pointers works because loading one asset file twice gives the same shared object.
    // A copy with equal values would fail.
    EXPECT_EQ(gun->GetGunInfo(), info);
    EXPECT_EQ(gun->GetAmmoAmount(), info->GetMaxAmmoAmount());
    EXPECT_EQ(gunObject->GetComponent<LoseAmmoOnDrop>() != nullptr, g.losesAmmoOnDrop);
    EXPECT_EQ(gunObject->GetComponent<ChineloAnimationHandler>() != nullptr, g.chinelo);

    auto* animator = gunObject->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    auto controller =
        runtime.GetOrAddSubsystem<engine::AnimationWorld>().LoadController(animator->controller);
    ASSERT_TRUE(controller) << controller.ErrorText();
}

// The bullet type does not decide the loss on drop: bazooka and poison are both special, but just
// the bazooka carries the component.
INSTANTIATE_TEST_SUITE_P(FirstLevel, ShippedGuns,
                         ::testing::Values(ShippedGun{"pistol", BULLETTYPE::assault, false, false},
                                           ShippedGun{"assault", BULLETTYPE::assault, false, false},
                                           ShippedGun{"bazooka", BULLETTYPE::special, true, false},
                                           ShippedGun{"laser", BULLETTYPE::wonder, false, false},
                                           ShippedGun{"poison", BULLETTYPE::special, false, false},
                                           ShippedGun{"chinelo", BULLETTYPE::oncePerUse, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShippedAmmo, BoxesLoadTaggedAsPickups) {
    engine::Runtime runtime;
    engine::Templates::ClearCache();
    for (const char* name : {"assault", "heavy", "wonder", "chinelo"}) {
        auto loaded = engine::Templates::Load(std::string("templates/weapons/ammo/") + name + "_ammo.json");
        ASSERT_TRUE(loaded) << loaded.ErrorText();
        engine::GameObject* box = engine::Instantiate(loaded.Value());
        ASSERT_NE(box, nullptr);
        // The name is printed on failure, since all four boxes share this one test.
        EXPECT_EQ(box->tag(), "PickUp") << name;
    }
}

}  // namespace
