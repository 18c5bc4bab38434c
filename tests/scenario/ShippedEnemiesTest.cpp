// The shipped enemies in the arena, met by the player's own bullets and killed: poison keeps
// hurting them after the hit, a shot reaches them through the level's trigger volumes, and a
// kill can leave ammunition behind.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/core/DestructableObject.h"
#include "game/core/LevelManager.h"
#include "game/economy/BuyingSpot.h"
#include "game/economy/Wallet.h"
#include "game/weapons/AmmoDrop.h"
#include "game/weapons/BulletBehaviour.h"
#include "game/weapons/ItemDropper.h"
#include "game/weapons/PlayerInventory.h"
#include "game/weapons/PoisonInitializer.h"
#include "game/weapons/PoisonObject.h"

namespace {

using engine::Vector3;
using scenario::FPS;

// Fixture for enemies placed by hand in the arena. Tests spawn an enemy, let frames run so that it
// starts up, then hurt it either with a real bullet from Shoot or with a direct TakeDamage call.
class ShippedEnemies : public scenario::ShippedScene {
protected:
    // The assertions inside LoadQuietArena only return from that helper, so the wrapper is what
    // stops SetUp here. A fatal failure in SetUp also makes the test framework skip the test body,
    // so no test runs on a half-loaded arena.
    void SetUp() override {
        ShippedScene::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadQuietArena());
    }
    void TearDown() override {
        // The fixed millisecond is static state that outlives the fixture. Putting it back here,
        // not at the end of the test that sets it, also covers a test that leaves early on a
        // failed assertion.
        engine::Clock::SetFixedMillisecond(-1);
        ShippedScene::TearDown();
    }

    /// A shot of the shipped bullet `bullet` from `from` straight at `at`.
    engine::GameObject* Shoot(const std::string& bullet, Vector3 from, Vector3 at, float damage) {
        // A bullet that does not load is reported but does not end the test. The caller gets null
        // and must check it before using the shot.
        engine::GameObject* shot = Spawn("templates/weapons/bullets/" + bullet, from);
        EXPECT_NE(shot, nullptr);
        // The direction passed is the full offset to the target, not a unit vector: a target 5
        // units away gives a vector of length 5.
        if (shot) shot->GetComponent<BulletBehaviour>()->Initialize(from, at - from, damage);
        return shot;
    }
    static std::vector<AmmoDrop*> Pickups() { return engine::FindObjectsOfType<AmmoDrop>(); }
};

// --- Poison ---------------------------------------------------------------------------------

class PoisonedEnemy : public ShippedEnemies, public ::testing::WithParamInterface<const char*> {};

TEST_P(PoisonedEnemy, APoisonShotKeepsHurtingItAndItsPoisonShowsUntilItWearsOff) {
    // Far from the player, so that it is still walking over when the poison has worn off.
    const Vector3 feet(-17.0f, 0.0f, 17.0f);
    engine::GameObject* enemy = Spawn(std::string("templates/zombies/") + GetParam(), feet);
    ASSERT_NE(enemy, nullptr);
    auto* health = enemy->GetComponent<DestructableObject>();
    auto* poison = enemy->GetComponent<PoisonObject>();
    ASSERT_NE(poison, nullptr) << "poison cannot take hold on it";
    ASSERT_NE(poison->renderer.Get(), nullptr);
    EXPECT_FALSE(poison->renderer->IsEnabled());
    // One frame runs before the starting health is read, so the enemy has started by then.
    runtime->Step();

    constexpr float DAMAGE = 2.0f;
    const float start = health->hp;
    // The shot starts 5 units along x from the enemy and 1 unit up, and flies level towards it.
    engine::GameObject* shot =
        Shoot("poison.json", feet + Vector3(5.0f, 1.0f, 0.0f), feet + Vector3(0.0f, 1.0f, 0.0f), DAMAGE);
    ASSERT_NE(shot, nullptr);
    // Read while the shot is still fresh, because the bullet may be gone once it has hit.
    const float lifetime = shot->GetComponent<PoisonInitializer>()->poisonLifeTime;
    // Waits at most 60 frames and stops on the first one that changes the health. The check below
    // then sees the impact alone, exactly 2 points, before any poison damage is added.
    for (int i = 0; i < FPS && health->hp == start; ++i) runtime->Step();
    ASSERT_FLOAT_EQ(health->hp, start - DAMAGE) << "the shot did not land";
    EXPECT_TRUE(poison->initialized);
    EXPECT_TRUE(poison->renderer->IsEnabled());

    const float afterHit = health->hp;
    Seconds(1.5f);
    // At least two more losses of 2 points must fall within 1.5 s, so the health is 4 or more
    // below its value after the hit. The enemy has to survive all this, since its components are
    // held by plain pointers to the end.
    EXPECT_LE(health->hp, afterHit - 2.0f * DAMAGE) << "no damage over time";

    // The 1.5 s above have already run, so this ends 1.5 s beyond the full lifetime, counted from
    // the hit.
    Seconds(lifetime);  // past the poison's lifetime
    EXPECT_FALSE(poison->initialized);
    EXPECT_FALSE(poison->renderer->IsEnabled());
    const float worn = health->hp;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(health->hp, worn);
}

INSTANTIATE_TEST_SUITE_P(Shipped, PoisonedEnemy, ::testing::Values("zombie.json", "brute.json"),
                         [](const auto& info) {
                             // Parameterised test names may hold only letters, digits and
                             // underscores, so "zombie.json" becomes "zombie".
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// --- Trigger volumes ------------------------------------------------------------------------

// A zombie standing in a trigger volume of the arena, and a shot of `bullet` from `shooter` at
// its chest. The slower shots cross enough of their zone before reaching the zombie for the
// bullet's own trigger volume to meet the zone's.
struct ZoneCase {
    // Also used as the test's name suffix, so it must be alphanumeric and unique among the cases.
    const char* name;
    /// Object whose trigger the zombie stands in: a scene object, or a template placed at `feet`.
    const char* scene;
    // When set, it decides the case and `scene` is ignored; when null, `scene` must name an object
    // already in the arena.
    const char* templ;
    Vector3 feet;
    Vector3 shooter;
    const char* bullet;
};

// Found by the test framework through the argument's type, so failures print the case name instead
// of raw bytes.
void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.name;
}

class ZombieInAZone : public ShippedEnemies, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZombieInAZone, TakesTheShot) {
    const ZoneCase& c = GetParam();
    if (c.templ) {
        ASSERT_NE(Spawn(c.templ, c.feet), nullptr);
    } else {
        ASSERT_NE(engine::GameObject::Find(c.scene), nullptr);
    }
    engine::GameObject* zombie = Spawn("templates/zombies/zombie.json", c.feet);
    ASSERT_NE(zombie, nullptr);
    // A tracked reference, because 10 points may kill the zombie and remove it before the final
    // check, which counts a vanished zombie as hit.
    engine::Ref<DestructableObject> health(zombie->GetComponent<DestructableObject>());
    const float start = health->hp;
    runtime->Step();

    // The target takes its height from the shooter, so the shot flies level. In AmmoPickup it
    // stays at 0.4 all the way from x = 0 to x = 5, low enough to cross the pickup on the floor.
    const Vector3 chest(c.feet.x, c.shooter.y, c.feet.z);
    Shoot(c.bullet, c.shooter, chest, 10.0f);
    Seconds(0.5f);
    EXPECT_TRUE(!health || health->hp < start) << "the shot stopped before the zombie in the " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Arena, ZombieInAZone,
                         ::testing::Values(ZoneCase{"DoorBuyZone",
                                                    "StoreDoor",
                                                    nullptr,
                                                    {19.6f, 0.0f, 0.0f},
                                                    {13.6f, 1.2f, 0.0f},
                                                    "pistol.json"},
                                           ZoneCase{"SupplyBuyZone",
                                                    "SupplyDrop",
                                                    nullptr,
                                                    {25.0f, 0.0f, 3.0f},
                                                    {25.0f, 1.2f, -3.5f},
                                                    "chinelo.json"},
                                           ZoneCase{"AmmoPickup",
                                                    nullptr,
                                                    "templates/weapons/ammo/assault_ammo.json",
                                                    {5.0f, 0.1f, -8.0f},
                                                    {0.0f, 0.4f, -8.0f},
                                                    "assault.json"},
                                           ZoneCase{"GunPickup",
                                                    nullptr,
                                                    "templates/weapons/drops/pistol_drop.json",
                                                    {5.0f, 0.2f, -12.0f},
                                                    {0.0f, 0.4f, -12.0f},
                                                    "poison.json"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The buy zones still see the player who walks into them.
TEST_F(ShippedEnemies, ThePlayerStillBuysInTheZones) {
    auto* wallet = engine::FindObjectOfType<Wallet>();
    ASSERT_NE(wallet, nullptr);
    for (const char* name : {"StoreDoor", "SupplyDrop"}) {
        engine::GameObject* spot = engine::GameObject::Find(name);
        ASSERT_NE(spot, nullptr);
        const int price = spot->GetComponent<BuyingSpot>()->GetPrice();
        wallet->GetMoney(price);
        // Read after the call above, so the difference checked below is the purchase alone.
        const int before = wallet->GetMoney();
        const Vector3 at = spot->transform().position();
        wallet->transform().SetPosition(Vector3(at.x - 1.0f, 1.0f, at.z - 1.0f));
        // Buy takes no spot as argument, so the zone must have noticed the player first; these
        // frames give it time to.
        runtime->Run(5);
        wallet->Buy();
        EXPECT_EQ(wallet->GetMoney(), before - price) << name;
    }
}

// --- Drops ----------------------------------------------------------------------------------

class DroppingEnemy : public ShippedEnemies, public ::testing::WithParamInterface<const char*> {};

TEST_P(DroppingEnemy, AKillLeavesAmmunitionThePlayerCanPickUpWhenTheDrawAllows) {
    const Vector3 feet(6.0f, 0.0f, -12.0f);
    engine::GameObject* enemy = Spawn(std::string("templates/zombies/") + GetParam(), feet);
    ASSERT_NE(enemy, nullptr);
    auto* dropper = enemy->GetComponent<ItemDropper>();
    ASSERT_NE(dropper, nullptr) << "it never drops anything";
    // A certain drop takes the draw out of this test. It has to be set before the kill.
    dropper->dropChance = 100.0f;
    runtime->Step();
    ASSERT_TRUE(Pickups().empty());

    auto* health = enemy->GetComponent<DestructableObject>();
    health->TakeDamage(health->hp);
    runtime->Step();
    const std::vector<AmmoDrop*> dropped = Pickups();
    ASSERT_EQ(dropped.size(), 1u);
    AmmoDrop* box = dropped.front();
    // Copied now, because the box is expected to be gone once the player has walked over it.
    const Vector3 at = box->transform().position();
    EXPECT_NEAR(at.x, feet.x, 0.01f);
    EXPECT_NEAR(at.z, feet.z, 0.01f);
    EXPECT_GE(at.y, 0.0f);
    EXPECT_EQ(box->gameObject().tag(), "PickUp");

    PlayerInventory* inventory = PlayerInventory::Singleton();
    ASSERT_NE(inventory, nullptr);
    const auto before = inventory->GetAmmoAmount();
    inventory->transform().SetPosition(Vector3(at.x, 1.0f, at.z));
    runtime->Run(10);
    EXPECT_TRUE(Pickups().empty()) << "the player walked over it and left it there";
    EXPECT_NE(inventory->GetAmmoAmount(), before);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DroppingEnemy, ::testing::Values("zombie.json", "brute.json"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

TEST_F(ShippedEnemies, ZombiesDropNowAndThenNotOnEveryKill) {
    // One kill at each of a spread of draws: a small chance drops on a few, never on most.
    constexpr int KILLS = 100;
    int drops = 0;
    for (int i = 0; i < KILLS; ++i) {
        // Each kill gets its own repeatable draw, at milliseconds 0, 10, 20 and so on up to 990.
        engine::Clock::SetFixedMillisecond(i * 10);
        engine::GameObject* zombie = Spawn("templates/zombies/zombie.json", Vector3(6.0f, 0.0f, -12.0f));
        ASSERT_NE(zombie, nullptr);
        auto* health = zombie->GetComponent<DestructableObject>();
        const std::size_t before = Pickups().size();
        health->TakeDamage(health->hp);
        // Earlier drops stay on the ground, so only the growth in the count belongs to this kill.
        // It is taken before the next frame, which means the drop must appear during TakeDamage
        // itself.
        drops += static_cast<int>(Pickups().size() - before);
        runtime->Step();
    }
    EXPECT_GT(drops, 0);
    // Together with the check above, 1 to 19 drops out of 100 kills pass.
    EXPECT_LT(drops, KILLS / 5);
}

}  // namespace
