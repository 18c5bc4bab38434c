// The HUD manager's labels, gun slots and buy tip.

#include "game/ui/hud/GameUIManager.h"

#include <filesystem>
#include <string>

#include "HudScene.h"
#include "engine/core/Find.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Transform.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Templates.h"
#include "game/weapons/GunShooterData.h"
#include "game/weapons/PlayerInventory.h"

namespace {

class GameUIManagerTest : public hudtest::HudScene {
protected:
    // The asset root and the template cache are global. The cache is emptied along with the change
    // of root, so nothing loaded under another root is reused here.
    GameUIManagerTest() {
        engine::SetAssetRoot(std::filesystem::path(HORDA_SOURCE_DIR) / "tests/game/ui/hud/data");
        engine::Templates::ClearCache();
    }
    // Both settings outlive the fixture, so they are reset for whichever test runs next in the
    // process.
    ~GameUIManagerTest() override {
        engine::SetAssetRoot({});
        engine::Templates::ClearCache();
    }

    // Adding the inventory is left to each test, because having none in the scene is a case of its
    // own.
    PlayerInventory& AddInventory() {
        return runtime.CreateGameObject("Player").AddComponent<PlayerInventory>();
    }
    // The second argument is the number of rounds in the magazine. The check is an EXPECT because
    // a fatal assertion cannot be used in a function that returns a value; after a failed load the
    // gun is still returned, without the loaded info.
    GunShooterData& Gun(const std::string& asset, int loaded) {
        auto& gun = runtime.CreateGameObject("gun").AddComponent<GunShooterData>();
        auto info = engine::Assets::Load<GunInfo>(asset);
        EXPECT_TRUE(info) << info.ErrorText();
        if (info) gun.gunInfo = std::move(info).Value();
        gun.ammoAmount = loaded;
        return gun;
    }
};

TEST_F(GameUIManagerTest, MoneyIsTheDecimalAmountFollowedByTheDollarSign) {
    // Only the first pair names its type; the list's element type is deduced from it and the other
    // braces convert to it. The amounts cover zero, a negative number and four digits without a
    // thousands separator.
    for (const auto& [amount, shown] : {std::pair{1250, "1250 $"}, {0, "0 $"}, {-30, "-30 $"}, {7, "7 $"}}) {
        ui->RefreshMoney(amount);
        EXPECT_EQ(moneyText->text, shown);
    }
}

TEST_F(GameUIManagerTest, RoundIsThePlainDecimalNumber) {
    ui->RefreshRound(12);
    EXPECT_EQ(roundText->text, "12");
}

TEST_F(GameUIManagerTest, AmmoWithoutAGunReadsZeroOverZeroFromTheFirstFrame) {
    // The stale text proves that the label is really written, not merely left at a matching value.
    ammoText->text = "stale";
    Frame();
    EXPECT_EQ(ammoText->text, "0 / 0");  // no inventory in the scene at all

    // Now an inventory exists but holds no active gun, which must read the same as having no
    // inventory.
    AddInventory();
    ammoText->text = "stale";
    ui->RefreshAmmo();
    EXPECT_EQ(ammoText->text, "0 / 0");
}

TEST_F(GameUIManagerTest, AmmoIsTheMagazineOverTheReserveOfTheGunsBulletType) {
    PlayerInventory& inventory = AddInventory();
    // The four reserves all differ, so 30 can only come from the second entry. Adding 5 special
    // rounds then gives 35, which shows that the rifle draws on that type.
    inventory.ammoAmount = {60, 30, 1, 0};
    inventory.activeGun = &Gun("data/rifle.gun.json", 7);
    ui->RefreshAmmo();
    EXPECT_EQ(ammoText->text, "7 / 30");

    // Picking up ammunition refreshes the label through the inventory.
    inventory.GetAmmo(BULLETTYPE::special, 5);
    EXPECT_EQ(ammoText->text, "7 / 35");

    // This gun's reserve reads 0, yet the 3 rounds in its magazine are still shown.
    inventory.activeGun = &Gun("data/broken.gun.json", 3);
    ui->RefreshAmmo();
    EXPECT_EQ(ammoText->text, "3 / 0");
}

TEST_F(GameUIManagerTest, AGunIconMovesTheFrameAlongXOnlyAndNoIconResetsJustTheSlot) {
    // Slot 2 stands at (300, 40, 0) and the frame starts at (100, 55, 2). The expected (300, 55,
    // 2) takes x from the slot and keeps the frame's own y and z.
    ui->RefreshInventory(2, "rifleIcon");
    EXPECT_EQ(slots[2]->sprite, "rifleIcon");
    EXPECT_EQ(selectFrame->transform().position(), engine::Vector3(300.0f, 55.0f, 2.0f));

    ui->RefreshInventory(0, "pistolIcon");
    // An empty icon name puts the default icon in slot 1 but does not select it: the frame stays
    // at x 100 instead of going to 200.
    ui->RefreshInventory(1, "");
    EXPECT_EQ(slots[1]->sprite, "emptySlot");
    EXPECT_EQ(slots[0]->sprite, "pistolIcon");
    EXPECT_EQ(selectFrame->transform().position(), engine::Vector3(100.0f, 55.0f, 2.0f));

    // Indices outside the slots are ignored rather than read past the array.
    ui->RefreshInventory(3, "rifleIcon");
    ui->RefreshInventory(-1, "");
    EXPECT_EQ(selectFrame->transform().position(), engine::Vector3(100.0f, 55.0f, 2.0f));
}

TEST_F(GameUIManagerTest, SelectingAGunShowsItsIconOverItsSlot) {
    PlayerInventory& inventory = AddInventory();
    engine::GameObject& gunObject = Gun("data/rifle.gun.json", 7).gameObject();
    // The inventory updates the HUD by itself here, with no refresh call from the test. The first
    // gun lands in slot 0, whose x is 100.
    inventory.AllocateGunSlot(gunObject);
    EXPECT_EQ(slots[0]->sprite, "rifleIcon");
    EXPECT_EQ(selectFrame->transform().position().x, 100.0f);
}

TEST_F(GameUIManagerTest, BuyTipFollowsChanageBuyTip) {
    // The tip starts inactive in the fixture, so both calls change its state.
    ui->ChanageBuyTip(true);
    EXPECT_TRUE(buyTip->activeSelf());
    ui->ChanageBuyTip(false);
    EXPECT_FALSE(buyTip->activeSelf());
}

TEST_F(GameUIManagerTest, SingletonIsTheScenesManagerAndIsFoundAgainAfterRemoval) {
    EXPECT_EQ(GameUIManager::Singleton(), ui);
    // Removal is complete only after the next frame. From then on ui points at a component that is
    // gone, so the rest of the test goes through Singleton and the new manager.
    engine::Destroy(ui->gameObject());
    Frame();
    EXPECT_EQ(GameUIManager::Singleton(), nullptr);
    auto& second = runtime.CreateGameObject("HUD 2").AddComponent<GameUIManager>();
    EXPECT_EQ(GameUIManager::Singleton(), &second);
}

}  // namespace
