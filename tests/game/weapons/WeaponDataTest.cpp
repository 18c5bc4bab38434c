/*
 * Checks how gun and bullet assets are read from JSON, using the fixture files without a player or
 * a scene. One test compares the loaded fields with known values, and the other makes sure that
 * bad data is refused with a usable message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ResourcePath.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Templates.h"
#include "game/weapons/GunInfo.h"
#include "tests/game/weapons/InventoryScene.h"

namespace {

class WeaponDataFixtures : public ::testing::Test {
protected:
    void SetUp() override {
        // The root must be set before loading, and is reset afterwards so that later tests find
        // the default assets again.
        engine::SetAssetRoot(weapontest::FIXTURES);
        engine::Templates::ClearCache();
    }
    void TearDown() override {
        engine::SetAssetRoot({});
        engine::Templates::ClearCache();
    }
};

TEST_F(WeaponDataFixtures, GunAndBulletAssetsLoadEveryFieldFromJson) {
    auto loaded = engine::Assets::Load<GunInfo>("data/guns/shotgun.json");
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    const GunInfo& info = *loaded.Value();
    EXPECT_FLOAT_EQ(info.GetDamage(), 40.0f);
    EXPECT_FLOAT_EQ(info.GetShotDelay(), 0.8f);
    EXPECT_EQ(info.GetMaxAmmoAmount(), 6);
    EXPECT_EQ(info.GetInventoryIcon(), "shotgunIcon");
    EXPECT_EQ(info.GetDropItem().path(), "templates/shotgunDrop.json");
    ASSERT_NE(info.GetBullet(), nullptr);
    EXPECT_EQ(info.GetBullet()->GetBulletType(), BULLETTYPE::special);
    EXPECT_FALSE(info.GetBullet()->GetTemplate());
    // One asset file is one shared asset.
    EXPECT_EQ(engine::Assets::Load<GunInfo>("data/guns/shotgun.json").Value().Get(), &info);
}

TEST_F(WeaponDataFixtures, AnUnknownBulletTypeRefusesTheAsset) {
    auto loaded = engine::Assets::Load<Bullet>("data/bullets/bad.json");
    ASSERT_FALSE(loaded);
    // The message must name the offending file, so that whoever edits the data can find it.
    EXPECT_NE(loaded.ErrorText().find("bad.json"), std::string::npos) << loaded.ErrorText();
}

}  // namespace
