/*
 * Checks the projectile that flies to the spot where the player stood at launch. It can end in two
 * ways: by reaching that spot, which raises no event, or by touching something, which raises
 * onGotDestroyed and damages the player if that is what it touched. The tests place the player
 * first, because the projectile takes its target from it and Launch() uses the inventory that
 * Player() creates.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "game/weapons/BulletTargetPlayer.h"
#include "tests/game/weapons/FlightScene.h"

using engine::Vector3;

namespace {

constexpr float STEP = 0.02f;

class EnemyProjectile : public flighttest::FlightScene {
protected:
    /// The player at z = 10 with a body-sized sphere, and a projectile at `z` flying 1 unit per 0.02 s frame.
    BulletTargetPlayer& Launch(float z = 0.0f) {
        Player(Vector3(0, 0, 10));
        inventory->gameObject().AddComponent<engine::SphereCollider>().radius = 0.5f;
        engine::GameObject& go = Object("Projectile", Vector3(0, 0, z));
        // Kept inactive until the speed, damage and listener are set, so the projectile does not
        // come alive with default values.
        go.SetActive(false);
        auto& sphere = go.AddComponent<engine::SphereCollider>();
        sphere.radius = 0.2f;
        sphere.isTrigger = true;
        go.AddComponent<engine::Rigidbody>().isKinematic = true;
        auto& projectile = go.AddComponent<BulletTargetPlayer>();
        projectile.speed = 50.0f;
        projectile.damage = 15.0f;
        projectile.onGotDestroyed.AddListener(this, [this] { ++ended; });
        go.SetActive(true);
        return projectile;
    }
    int ended = 0;
};

TEST_F(EnemyProjectile, LandingOnTheTargetEndsItTheNextFrameWithoutTheEvent) {
    Player(Vector3(0, 0, 10));  // no collider: nothing to touch
    engine::GameObject& go = Object("Projectile", Vector3(0, 0, 9.5f));
    auto& projectile = go.AddComponent<BulletTargetPlayer>();
    projectile.speed = 50.0f;
    projectile.onGotDestroyed.AddListener(this, [this] { ++ended; });
    // A full frame would cover 1 unit and end at z = 10.5, but the move stops exactly on the
    // target. The next frame finds it there and removes it.
    Frame(STEP);
    EXPECT_EQ(projectile.target, Vector3(0, 0, 10));
    EXPECT_EQ(go.transform().position(), Vector3(0, 0, 10));
    EXPECT_EQ(Count("Projectile"), 1);
    Frame(STEP);
    EXPECT_EQ(Count("Projectile"), 0);
    EXPECT_EQ(ended, 0);
}

TEST_F(EnemyProjectile, TargetIsWhereThePlayerStoodAtLaunch) {
    Player(Vector3(0, 0, 10));
    auto& projectile = Object("Projectile", Vector3(0.0f)).AddComponent<BulletTargetPlayer>();
    projectile.speed = 50.0f;
    Frame(STEP);
    // The player moves after the first frame, when the target is already fixed. Six frames at 1
    // unit each leave the projectile at z = 6, still on the straight line to the old spot.
    inventory->transform().SetPosition(Vector3(5, 0, 10));
    Frames(5, STEP);
    EXPECT_EQ(projectile.target, Vector3(0, 0, 10));
    EXPECT_NEAR(glm::distance(projectile.transform().position(), Vector3(0, 0, 6)), 0.0f, 1e-4f);
}

TEST_F(EnemyProjectile, HitsThePlayerOnceAndEnds) {
    Launch();
    // The radii 0.5 and 0.2 meet within 0.7 of the player, which the projectile reaches on its
    // tenth frame; the rest is slack that would expose a second hit. One hit of 15 leaves 85.
    Frames(14, STEP);
    EXPECT_EQ(playerHealth->GetHp(), 85.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Count("Projectile"), 0);
}

struct ContactCase {
    std::string tag;
    bool stops;
};

class EnemyProjectileContact : public EnemyProjectile, public ::testing::WithParamInterface<ContactCase> {};

// The box spans z = 4.5 to 5.5 and is touched at z = 5. Seven frames take a surviving projectile
// to z = 7, clear of the box but short of the player, so the player's health stays out of the
// result. Unlike a player's bullet, this one is stopped by a "Gun" tag.
TEST_P(EnemyProjectileContact, PassesItsShootersAndEndsOnAnythingElseWithoutDamage) {
    Launch();
    auto& thing = Target("Thing", Vector3(0, 0, 5), 100.0f, 0, GetParam().tag);
    Frames(7, STEP);
    EXPECT_EQ(thing.GetHp(), 100.0f);
    EXPECT_EQ(Count("Projectile"), GetParam().stops ? 0 : 1);
    EXPECT_EQ(ended, GetParam().stops ? 1 : 0);
    EXPECT_EQ(playerHealth->GetHp(), 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyProjectileContact,
                         ::testing::Values(ContactCase{"ShooterEnemy", false}, ContactCase{"Untagged", true},
                                           ContactCase{"Gun", true}));

}  // namespace
