/*
 * Checks the bullet and effect templates that the game ships, as opposed to the fixtures used by
 * the flight tests. The parameterised test loads and instantiates one template at a time and
 * checks the references its components need. The rocket test then flies a whole template into a
 * target, which shows that the wiring stored in the asset works at run time.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/effects/VolumetricLine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Templates.h"
#include "game/core/DestructableObject.h"
#include "game/weapons/BulletBehaviour.h"
#include "game/weapons/LaserBullet.h"
#include "game/weapons/RocketJumpBullet.h"
#include "game/weapons/SplashDamageEffect.h"

namespace {

class BulletTemplates : public ::testing::TestWithParam<std::string> {
protected:
    // The template cache outlives a single test, so it is emptied on both sides: templates loaded
    // under another asset root must not turn up here, nor these in later tests.
    BulletTemplates() {
        engine::SetAssetRoot({});  // the game's own assets
        engine::Templates::ClearCache();
    }
    ~BulletTemplates() override { engine::Templates::ClearCache(); }
    engine::Runtime runtime;
};

TEST_P(BulletTemplates, LoadsAndKeepsItselfOutOfRayCasts) {
    auto loaded = engine::Templates::Load("templates/bullets/" + GetParam());
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    engine::GameObject* go = engine::Instantiate(loaded.Value());
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->layer(), engine::Physics::IGNORE_RAYCAST_LAYER);
    // The same body serves all the files, so each block applies when the template carries that
    // component. An effect template without any of them is checked for loading and for its layer.
    if (auto* bullet = go->GetComponent<BulletBehaviour>()) {
        EXPECT_TRUE(bullet->fx) << "every flying bullet leaves an effect";
        auto* volume = go->GetComponent<engine::Collider>();
        ASSERT_NE(volume, nullptr);
        // The volume must be a trigger, since the bullet's contact path relies on overlap and not
        // on a solid collision.
        EXPECT_TRUE(volume->isTrigger);
    }
    if (auto* beam = go->GetComponent<LaserBullet>()) {
        EXPECT_TRUE(beam->vlb);
        EXPECT_TRUE(beam->effect);
    }
    if (auto* jump = go->GetComponent<RocketJumpBullet>()) {
        EXPECT_TRUE(jump->splash);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BulletTemplates,
                         ::testing::Values("bullet.json", "rocket.json", "poison.json", "beam.json",
                                           "enemy_projectile.json", "hit_fx.json", "explosion_fx.json",
                                           "poison_fx.json"));

// TEST_F on a parameterised fixture runs once and has no parameter, so GetParam() must not be
// called in here.
TEST_F(BulletTemplates, RocketHitExplodesThroughItsWiring) {
    engine::GameObject& zombie = runtime.CreateGameObject("Zombie");
    zombie.transform().SetPosition(engine::Vector3(0, 0, 3));
    zombie.AddComponent<engine::BoxCollider>().size = engine::Vector3(1.0f);
    auto& health = zombie.AddComponent<DestructableObject>();
    health.hp = 200.0f;
    engine::GameObject* rocket =
        engine::Instantiate(engine::Templates::Load("templates/bullets/rocket.json").Value(),
                            engine::Vector3(0.0f), engine::Quaternion(1, 0, 0, 0));
    ASSERT_NE(rocket, nullptr);
    rocket->GetComponent<BulletBehaviour>()->Initialize(engine::Vector3(0.0f), engine::Vector3(0, 0, 1),
                                                        10.0f);
    // Stops at the first loss of health, or after 30 steps if nothing is hit. Direct hit and blast
    // must therefore land within the same step: 200 - 10 from the hit leaves 190, and the blast
    // takes the other 90.
    for (int i = 0; i < 30 && health.GetHp() == 200.0f; ++i) runtime.Step(0.02f);
    // The hit's own damage, then the blast wired to the hit event.
    EXPECT_EQ(health.GetHp(), 100.0f);
}

}  // namespace
