/*
 * Drives guns and ammunition through a full round trip: carried, dropped on the ground, met again
 * by the player and returned to the inventory. The tests act as a player would, by moving the body
 * and pressing the drop key, then read back slots, reserves, HUD text and the objects left in the
 * scene. Contacts are noticed during a fixed step, so a move has no effect until a frame has run.
 * Random amounts and drops are seeded from the clock millisecond, which the tests pin to make the
 * results repeatable.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "game/weapons/AmmoDropRandom.h"
#include "game/weapons/AmmoGiver.h"
#include "game/weapons/GunDrop.h"
#include "game/weapons/ItemDropper.h"
#include "game/weapons/LoseAmmoOnDrop.h"
#include "tests/game/weapons/InventoryScene.h"

using weapontest::InventoryScene;

namespace {

// Ten units from the origin is far beyond the player's 0.4 collider radius, so going there ends
// contact with whatever lies at HOME. Tests also spawn pickups here to keep the player from
// touching them early.
const engine::Vector3 AWAY{10.0f, 0.0f, 0.0f};
const engine::Vector3 HOME{0.0f, 0.0f, 0.0f};

class PickupDropTest : public InventoryScene {
protected:
    static GunDrop* FindDrop() { return engine::FindObjectOfType<GunDrop>(); }
    /// Walks out of every drop volume and back in, one fixed step each.
    void WalkOutAndBackIn() {
        // The frame between the two moves is essential. Without it the physics step would see the
        // player where it was before, and no new contact would begin.
        MovePlayer(AWAY);
        Frame();
        MovePlayer(HOME);
        Frame();
    }
};

TEST_F(PickupDropTest, DroppingTheOnlyGunLeavesNoneSelectedAndTheDropCarriesTheMagazine) {
    MovePlayer({2.0f, 0.0f, 3.0f});
    Carry("rifle", 7);
    Frame();
    // A Ref turns false once its object is destroyed, so the check after the drop can show that
    // the carried gun is really gone. A raw pointer would dangle.
    engine::Ref<GunShooterData> rifle = inventory->GetActiveGun();

    PressDrop();

    EXPECT_EQ(inventory->GetActiveGun(), nullptr);
    EXPECT_EQ(inventory->gunAmmount, 0);
    EXPECT_FALSE(rifle);
    GunDrop* drop = FindDrop();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->GetAmmoAmount(), 7);
    const engine::Vector3 at = drop->transform().position();
    EXPECT_FLOAT_EQ(at.x, 2.0f);
    EXPECT_FLOAT_EQ(at.z, 3.0f);
    // The reserves keep their starting values, because the seven loaded rounds travel inside the
    // drop.
    EXPECT_EQ(Reserves(), (std::vector<int>{60, 15, 1, 0}));
    EXPECT_EQ(ammoText->text, "0 / 0");
    EXPECT_EQ(slotImages[0]->sprite, "emptySlot");
}

TEST_F(PickupDropTest, ADroppedGunComesBackOnlyAfterTheDelayAndOnANewContact) {
    Carry("rifle", 7);
    PressDrop();
    ASSERT_NE(FindDrop(), nullptr);

    // The player stands in the new drop: the first contact is too early.
    Seconds(0.8f);
    WalkOutAndBackIn();  // a new contact, still within the delay
    EXPECT_EQ(inventory->gunAmmount, 0);
    // The two contacts fall roughly 0.8 and 1.4 seconds after the drop, so the test passes for a
    // delay anywhere between them and does not pin the exact value.
    Seconds(0.6f);  // past the delay, but no new contact while standing inside
    EXPECT_EQ(inventory->gunAmmount, 0);

    WalkOutAndBackIn();
    ASSERT_EQ(inventory->gunAmmount, 1);
    GunShooterData* gun = inventory->GetActiveGun();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->GetAmmoAmount(), 7);
    EXPECT_EQ(gun->transform().parent(), &camera->transform());
    const engine::Vector3 local = gun->transform().localPosition();
    EXPECT_FLOAT_EQ(local.x, 0.3f);
    EXPECT_FLOAT_EQ(local.y, -0.2f);
    EXPECT_FLOAT_EQ(local.z, 0.5f);
    EXPECT_EQ(slotImages[0]->sprite, "rifleIcon");
    EXPECT_EQ(ammoText->text, "7 / 60");
    Frame();
    // The drop's parent went with it.
    EXPECT_EQ(FindDrop(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("RifleDropRoot"), nullptr);
}

TEST_F(PickupDropTest, AFullInventoryLeavesTheDropForALaterContact) {
    // Three guns fill the three slots. The magazines of 1, 2 and 3 rounds differ from the 30 in
    // the spawned drop, which identifies the picked up gun at the end.
    Carry("rifle", 1);
    Carry("smg", 2);
    Carry("shotgun", 3);
    engine::Instantiate(Template("rifleDrop"), AWAY, engine::Quaternion(engine::Vector3(0.0f)));
    // The delay runs out while the player is still at the origin, so the refusal that follows can
    // only come from the full inventory.
    Seconds(1.3f);

    MovePlayer(AWAY);
    Frame();
    EXPECT_EQ(inventory->gunAmmount, 3);
    EXPECT_NE(FindDrop(), nullptr);

    // Dropping the shotgun here leaves a second drop under the player's feet; stepping
    // off and back only meets the one whose delay has run out.
    PressDrop();
    EXPECT_EQ(inventory->gunAmmount, 2);
    MovePlayer({20.0f, 0.0f, 0.0f});
    Frame();
    MovePlayer(AWAY);
    Frame();
    EXPECT_EQ(inventory->gunAmmount, 3);
    EXPECT_EQ(inventory->GetActiveGun()->GetGunInfo()->GetInventoryIcon(), "rifleIcon");
    EXPECT_EQ(inventory->GetActiveGun()->GetAmmoAmount(), 30);
}

TEST_F(PickupDropTest, ADropWithoutAnInventoryOrWithNothingToLeaveKeepsTheGun) {
    Carry("sandal", 1);
    PressDrop();
    EXPECT_EQ(inventory->gunAmmount, 1);
    EXPECT_EQ(FindDrop(), nullptr);
}

// Holds the reserve at index 1, the shotgun's bullet type, before and after the drop.
struct LossCase {
    int reserveBefore;
    int reserveAfter;
};

class LoseAmmoOnDropTest : public PickupDropTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LoseAmmoOnDropTest, TheSelectedGunCostsOneReserveRoundWhenDropped) {
    const LossCase& c = GetParam();
    // The template brings its own LoseAmmoOnDrop component. Carry would build a bare gun with
    // GunShooterData alone, and the drop would cost nothing.
    engine::GameObject* shotgun = engine::Instantiate(Template("shotgun"));
    inventory->AllocateGunSlot(*shotgun);
    inventory->ammoAmount[1] = c.reserveBefore;
    // A marker text proves that the drop rewrites the HUD. With no gun left it reads 0 / 0,
    // whatever the reserve has become.
    ammoText->text = "stale";
    PressDrop();
    EXPECT_EQ(inventory->ammoAmount[1], c.reserveAfter);
    EXPECT_EQ(ammoText->text, "0 / 0");
    EXPECT_EQ(FindDrop()->GetAmmoAmount(), 6);
}

// The loss has no lower bound: an empty reserve goes to -1, and one already at -1 goes to -2.
INSTANTIATE_TEST_SUITE_P(Table, LoseAmmoOnDropTest,
                         ::testing::Values(LossCase{15, 14}, LossCase{0, -1}, LossCase{-1, -2}));

TEST_F(PickupDropTest, AnUnselectedGunDoesNotListenToTheDrop) {
    engine::GameObject* shotgun = engine::Instantiate(Template("shotgun"));
    inventory->AllocateGunSlot(*shotgun);
    Carry("rifle", 5);
    // The component already knows its gun while unselected, so the unchanged reserve of 15 comes
    // from the selection and not from a missing reference.
    EXPECT_EQ(shotgun->GetComponent<LoseAmmoOnDrop>()->myGun.Get(), shotgun->GetComponent<GunShooterData>());
    PressDrop();
    EXPECT_EQ(Reserves(), (std::vector<int>{60, 15, 1, 0}));
    // Dropping the rifle hands the selection back to the shotgun, the one gun remaining.
    EXPECT_EQ(inventory->GetActiveGun(), shotgun->GetComponent<GunShooterData>());
}

TEST_F(PickupDropTest, RandomAmmoIsDrawnFromMinToJustBelowMaxForEveryClockMillisecond) {
    auto& box = runtime.CreateGameObject("Box").AddComponent<AmmoDropRandom>();
    box.minAmount = 10;
    box.maxAmount = 20;
    std::set<int> seen;
    // The values 0 to 999 cover each millisecond a clock second can show, so the whole range of
    // seeds is tried.
    for (int ms = 0; ms < 1000; ms++) {
        engine::Clock::SetFixedMillisecond(ms);
        box.PrePickUp();
        seen.insert(box.amount);
        // The same millisecond draws the same amount.
        const int first = box.amount;
        box.PrePickUp();
        ASSERT_EQ(box.amount, first) << ms;
    }
    EXPECT_EQ(*seen.begin(), 10);
    EXPECT_EQ(*seen.rbegin(), 19);
    // The upper bound is exclusive: 10 to 20 yields the ten values 10 through 19.
    EXPECT_EQ(seen.size(), 10u);

    // Equal bounds form an empty range, which must give the minimum, here 4, instead of failing.
    box.minAmount = box.maxAmount = 4;
    box.PrePickUp();
    EXPECT_EQ(box.amount, 4);
}

TEST_F(PickupDropTest, TouchingAnAmmoBoxAddsItsRoundsOnceAndRemovesIt) {
    engine::Clock::SetFixedMillisecond(321);
    engine::Instantiate(Template("ammoRandom"), AWAY, engine::Quaternion(engine::Vector3(0.0f)));
    Frame();
    MovePlayer(AWAY);
    Frame();
    // The box feeds the reserve at index 1, which starts at 15, so subtracting that leaves the
    // amount drawn.
    const int gained = inventory->ammoAmount[1] - 15;
    EXPECT_GE(gained, 10);
    EXPECT_LT(gained, 20);
    EXPECT_EQ(engine::GameObject::Find("AmmoBox"), nullptr);
    WalkOutAndBackIn();
    EXPECT_EQ(inventory->ammoAmount[1], 15 + gained);
}

TEST_F(PickupDropTest, AmmoGiverAddsToItsTypesReserve) {
    auto& giver = runtime.CreateGameObject("Crate").AddComponent<AmmoGiver>();
    giver.type = BULLETTYPE::oncePerUse;
    giver.GiveAmmo(2);
    // A negative gift is subtracted without a floor: 0 + 2 - 5 leaves -3 in the last reserve.
    giver.GiveAmmo(-5);
    EXPECT_EQ(Reserves(), (std::vector<int>{60, 15, 1, -3}));
}

class ItemDropperTest : public PickupDropTest {
protected:
    ItemDropper* dropper = nullptr;

    void SetUp() override {
        PickupDropTest::SetUp();
        auto& go = runtime.CreateGameObject("Zombie");
        dropper = &go.AddComponent<ItemDropper>();
        auto& at = runtime.CreateGameObject("SpawnAt");
        at.transform().SetPosition({1.0f, 2.0f, 3.0f});
        dropper->spawnPos = &at.transform();
        dropper->spawnOffset = {0.0f, 0.5f, 0.0f};
        dropper->items = {Template("ammoRandom"), Template("shotgunDrop")};
    }
    /// Calls Drop once for every clock millisecond; the names of what appeared.
    std::vector<std::string> DropEveryMillisecond() {
        std::vector<std::string> created;
        for (int ms = 0; ms < 1000; ms++) {
            engine::Clock::SetFixedMillisecond(ms);
            // New objects are appended to the runtime's list, so those from this index on came
            // from this Drop call. Objects with a parent are skipped, which counts a drop made of
            // several objects once.
            const std::size_t before = runtime.Objects().size();
            dropper->Drop();
            for (std::size_t i = before; i < runtime.Objects().size(); i++)
                if (!runtime.Objects()[i]->transform().parent())
                    created.push_back(runtime.Objects()[i]->GetName());
        }
        return created;
    }
};

TEST_F(ItemDropperTest, ChanceOfHundredAlwaysDropsAndBelowZeroNever) {
    dropper->dropChance = 100.0f;
    const auto always = DropEveryMillisecond();
    EXPECT_EQ(always.size(), 1000u);
    EXPECT_EQ(std::set<std::string>(always.begin(), always.end()),
              (std::set<std::string>{"AmmoBox", "ShotgunDrop"}));
    // A negative chance is needed to rule drops out completely, since a chance of zero still lets
    // a roll of zero through.
    dropper->dropChance = -1.0f;
    EXPECT_TRUE(DropEveryMillisecond().empty());
}

TEST_F(ItemDropperTest, ChanceOfZeroDropsOnlyOnTheZeroRoll) {
    dropper->dropChance = 0.0f;
    const auto rare = DropEveryMillisecond();
    // One roll in a hundred: about 10 of the 1000 seeds, never most of them.
    EXPECT_GT(rare.size(), 0u);
    EXPECT_LT(rare.size(), 40u);
}

TEST_F(ItemDropperTest, OneMillisecondGivesTheSameItemAtTheSpawnPoint) {
    dropper->dropChance = 100.0f;
    engine::Clock::SetFixedMillisecond(42);
    dropper->Drop();
    dropper->Drop();
    std::vector<engine::GameObject*> created;
    // The scene also holds the player, HUD and spawn objects, so the two drops are picked out by
    // their root names.
    for (const auto& o : runtime.Objects())
        if (o->GetName() == "AmmoBox" || o->GetName() == "ShotgunDrop") created.push_back(o.get());
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0]->GetName(), created[1]->GetName());
    const engine::Vector3 at = created[0]->transform().position();
    EXPECT_FLOAT_EQ(at.x, 1.0f);
    // The offset is added to the spawn position: 2.0 + 0.5 = 2.5.
    EXPECT_FLOAT_EQ(at.y, 2.5f);
    EXPECT_FLOAT_EQ(at.z, 3.0f);
}

}  // namespace
