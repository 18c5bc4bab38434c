/*
 * Checks the bookkeeping of the player's three gun slots and four ammunition reserves, together
 * with what the HUD shows of them. Guns are put straight into the inventory, without pickups or
 * physics, and a listener counts how often a selection is announced. Most checks compare three
 * views of one state: the slots, the active flags of the gun objects and the HUD text or icons.
 * Picking up a gun selects it, so tests that count selections reset the counter once their guns
 * are in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/weapons/GunSlotSelector.h"
#include "tests/game/weapons/InventoryScene.h"

using weapontest::InventoryScene;

namespace {

class PlayerInventoryTest : public InventoryScene {
protected:
    int selections = 0;
    std::vector<GunShooterData*> guns;

    void SetUp() override {
        InventoryScene::SetUp();
        // The base SetUp must run first, because it creates the inventory this listener attaches
        // to.
        inventory->onSelectedGun.AddListener(this, [this] { selections++; });
    }
    /// Rifle, smg and shotgun in slots 0, 1 and 2 (the shotgun, picked up last, is selected).
    void CarryThree() {
        // A braced list is evaluated left to right, which guarantees the slot order. Each pickup
        // raises a selection, so the counter is cleared afterwards.
        guns = {&Carry("rifle", 30), &Carry("smg", 40), &Carry("shotgun", 6)};
        selections = 0;
    }
    // Having no gun is tested separately, because looking up a null gun matches the first empty
    // slot and would return 0 instead of -1.
    int SelectedSlot() const {
        return inventory->GetActiveGun() ? inventory->GetGunSlotIndex(inventory->GetActiveGun()) : -1;
    }
    std::vector<bool> ActiveObjects() const {
        std::vector<bool> active;
        for (const auto& slot : inventory->gunSlot) active.push_back(slot && slot->gameObject().activeSelf());
        return active;
    }
};

TEST_F(PlayerInventoryTest, StartsWithNoGunTheStartingReservesAndAnEmptyAmmoText) {
    EXPECT_EQ(Reserves(), (std::vector<int>{60, 15, 1, 0}));
    EXPECT_EQ(inventory->AmmoSlots(), 4);
    EXPECT_EQ(inventory->gunAmmount, 0);
    EXPECT_EQ(inventory->GetActiveGun(), nullptr);
    // Null equals the content of an empty slot, so the search stops at slot 0.
    EXPECT_EQ(inventory->GetGunSlotIndex(nullptr), 0);
    EXPECT_EQ(ammoText->text, "0 / 0");
    EXPECT_EQ(PlayerInventory::Singleton(), inventory);
}

TEST_F(PlayerInventoryTest, FirstPickupFillsSlotZeroSelectsItAndShowsItsIcon) {
    GunShooterData& rifle = Carry("rifle", 12);
    EXPECT_EQ(inventory->gunSlot[0].Get(), &rifle);
    EXPECT_EQ(inventory->GetActiveGun(), &rifle);
    EXPECT_EQ(inventory->gunAmmount, 1);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(SlotSprites(), (std::vector<std::string>{"rifleIcon", "emptySlot", "emptySlot"}));
    EXPECT_EQ(ammoText->text, "12 / 60");
}

TEST_F(PlayerInventoryTest, OnlyTheSelectedGunsObjectIsActive) {
    CarryThree();
    EXPECT_EQ(ActiveObjects(), (std::vector<bool>{false, false, true}));
    inventory->SelectGun(0);
    EXPECT_EQ(ActiveObjects(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(ammoText->text, "30 / 60");
    EXPECT_EQ(slotImages[0]->sprite, "rifleIcon");
}

// Describes one removal and its aftermath. With three guns and slot 1 removed, slot 0 is selected
// and then slot 2, so the event is raised twice and slot 2 stays selected. Removing the sole gun
// raises nothing and leaves no selection.
struct RemovalCase {
    int carried;           // guns picked up into slots 0..carried-1
    int selectedBefore;    // slot selected before the removal
    int selectedAfter;     // -1 for none
    int selectionsRaised;  // onSelectedGun raised by the removal
    std::vector<bool> activeAfter;
};

class RemovalOrder : public PlayerInventoryTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalOrder, EmptiesTheSlotThenSelectsEveryRemainingSlotInOrder) {
    const RemovalCase& c = GetParam();
    const char* names[] = {"rifle", "smg", "shotgun"};
    for (int i = 0; i < c.carried; i++) guns.push_back(&Carry(names[i], 5));
    // The last gun carried is already selected, so this does nothing in the case that removes slot
    // 2. The counter is cleared next so that it sees the removal alone.
    inventory->SelectGun(c.selectedBefore);
    selections = 0;

    inventory->SafeDestroyActiveGun();

    EXPECT_EQ(inventory->gunSlot[c.selectedBefore].Get(), nullptr);
    EXPECT_EQ(SelectedSlot(), c.selectedAfter);
    EXPECT_EQ(selections, c.selectionsRaised);
    EXPECT_EQ(inventory->gunAmmount, c.carried - 1);
    EXPECT_EQ(slotImages[c.selectedBefore]->sprite, "emptySlot");
    EXPECT_EQ(ActiveObjects(), c.activeAfter);
    if (c.selectedAfter < 0) {
        EXPECT_EQ(ammoText->text, "0 / 0");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RemovalOrder,
                         ::testing::Values(RemovalCase{3, 1, 2, 2, {false, false, true}},
                                           RemovalCase{3, 2, 1, 2, {false, true, false}},
                                           RemovalCase{3, 0, 2, 2, {false, false, true}},
                                           RemovalCase{2, 0, 1, 1, {false, true, false}},
                                           RemovalCase{1, 0, -1, 0, {false, false, false}}));

TEST_F(PlayerInventoryTest, RemovedGunLeavesTheSceneAtTheEndOfTheFrame) {
    Carry("rifle");
    engine::Ref<GunShooterData> rifle = inventory->GetActiveGun();
    inventory->SafeDestroyActiveGun();
    // The slot is emptied at once, but the object lives until the frame ends, so code running
    // later in the same frame can still reach it.
    EXPECT_TRUE(rifle);
    Frame();
    EXPECT_FALSE(rifle);
}

TEST_F(PlayerInventoryTest, NextPickupGoesIntoTheFirstEmptySlot) {
    CarryThree();
    inventory->SelectGun(0);
    inventory->SafeDestroyActiveGun();
    GunShooterData& again = Carry("rifle");
    EXPECT_EQ(inventory->gunSlot[0].Get(), &again);
    EXPECT_EQ(SelectedSlot(), 0);
    // The count drops to 2 with the removal and returns to 3 with the pickup.
    EXPECT_EQ(inventory->gunAmmount, 3);
}

TEST_F(PlayerInventoryTest, AFullInventoryRefusesAFourthGunUntouched) {
    CarryThree();
    GunShooterData& extra = Gun("rifle", 3);
    inventory->AllocateGunSlot(extra.gameObject());
    EXPECT_EQ(inventory->gunAmmount, 3);
    EXPECT_EQ(inventory->GetGunSlotIndex(&extra), -1);
    // A refused gun stays active in the scene, whereas a stored but unselected one would be
    // switched off.
    EXPECT_TRUE(extra.gameObject().activeSelf());
    EXPECT_EQ(selections, 0);
}

TEST_F(PlayerInventoryTest, SelectingTheSelectedAnEmptyOrAnOutOfRangeSlotDoesNothing) {
    Carry("rifle");
    Carry("smg");
    selections = 0;
    // In order: the slot already selected, an empty slot, one past the last slot and one below the
    // first.
    for (int index : {1, 2, 3, -1}) {
        inventory->SelectGun(index);
        EXPECT_EQ(SelectedSlot(), 1) << index;
    }
    EXPECT_EQ(selections, 0);
}

// One call on the reserves, with the method chosen by name. The reserves start at 60, 15, 1 and 0.
struct AmmoCase {
    const char* call;
    int index, amount;
    std::vector<int> reserves;
    bool refreshesHud;
};

class AmmoBookkeeping : public PlayerInventoryTest, public ::testing::WithParamInterface<AmmoCase> {};

TEST_P(AmmoBookkeeping, ChangesOneReserveWithoutBounds) {
    const AmmoCase& c = GetParam();
    // Any refresh replaces this marker, even with no gun carried, when the text becomes 0 / 0.
    ammoText->text = "stale";
    if (std::string(c.call) == "GetAmmo")
        inventory->GetAmmo(c.index, c.amount);
    else
        inventory->LoseAmmo(c.index, c.amount);
    EXPECT_EQ(Reserves(), c.reserves);
    EXPECT_EQ(ammoText->text != "stale", c.refreshesHud);
}

// Neither method clamps: losing 20 of 15 leaves -5, and losing -3 adds three to 60. An index
// outside 0 to 3 changes nothing. A valid GetAmmo refreshes the HUD, while LoseAmmo leaves the old
// text standing, so its callers must refresh it themselves if it should show.
INSTANTIATE_TEST_SUITE_P(Table, AmmoBookkeeping,
                         ::testing::Values(AmmoCase{"GetAmmo", 2, 1, {60, 15, 2, 0}, true},
                                           AmmoCase{"GetAmmo", 3, -1, {60, 15, 1, -1}, true},
                                           AmmoCase{"GetAmmo", 0, 1000, {1060, 15, 1, 0}, true},
                                           AmmoCase{"GetAmmo", 4, 5, {60, 15, 1, 0}, false},
                                           AmmoCase{"LoseAmmo", 1, 20, {60, -5, 1, 0}, false},
                                           AmmoCase{"LoseAmmo", 0, -3, {63, 15, 1, 0}, false},
                                           AmmoCase{"LoseAmmo", 5, 10, {60, 15, 1, 0}, false},
                                           AmmoCase{"LoseAmmo", -1, 10, {60, 15, 1, 0}, false}));

TEST_F(PlayerInventoryTest, GunsOfOneBulletTypeShareOneReserveWhateverTheirBulletAsset) {
    GunShooterData& rifle = Carry("rifle", 30);
    GunShooterData& smg = Carry("smg", 40);
    // The two guns use different bullet assets, yet the reserve is found by bullet type, so taking
    // 10 while the smg is selected also lowers what the rifle shows.
    EXPECT_NE(rifle.GetGunInfo()->GetBullet(), smg.GetGunInfo()->GetBullet());
    EXPECT_EQ(rifle.GetBulletTypeIndex(), 0);
    EXPECT_EQ(smg.GetBulletTypeIndex(), 0);
    EXPECT_EQ(ammoText->text, "40 / 60");
    inventory->GetAmmo(BULLETTYPE::assault, -10);
    EXPECT_EQ(ammoText->text, "40 / 50");
    inventory->SelectGun(0);
    EXPECT_EQ(ammoText->text, "30 / 50");
}

TEST_F(PlayerInventoryTest, AmmoTextFollowsTheSelectedGunsBulletType) {
    Carry("rifle", 30);
    Carry("shotgun", 4);
    EXPECT_EQ(ammoText->text, "4 / 15");
    inventory->GetAmmo(BULLETTYPE::special, 2);
    EXPECT_EQ(ammoText->text, "4 / 17");
    inventory->GetAmmo(BULLETTYPE::assault, 2);
    // The assault reserve grows to 62 here, but the shotgun's text stays put; the new total
    // appears once the rifle is selected.
    EXPECT_EQ(ammoText->text, "4 / 17");
    inventory->SelectGun(0);
    EXPECT_EQ(ammoText->text, "30 / 62");
}

TEST_F(PlayerInventoryTest, NumberKeysSelectSlotsOneToThree) {
    runtime.CreateGameObject("Selector").AddComponent<GunSlotSelector>();
    CarryThree();
    Frame();
    const std::pair<engine::Key, int> presses[] = {{engine::Key::DIGIT1, 0},
                                                   {engine::Key::DIGIT3, 2},
                                                   {engine::Key::DIGIT2, 1},
                                                   {engine::Key::DIGIT2, 1}};
    for (const auto& [key, slot] : presses) {
        backend.PressKey(key);
        Frame();
        backend.ReleaseKey(key);
        Frame();
        EXPECT_EQ(SelectedSlot(), slot);
    }
    // Four presses give three selections, because the second press of key 2 finds its slot already
    // selected.
    EXPECT_EQ(selections, 3);
}

}  // namespace
