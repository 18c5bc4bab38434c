// The first-time tips of the arena's HUD: at a buying spot, the control that buys on the
// device in use, and near a gun on the ground, how to take it; each goes for the rest of
// the run once the player has done it.

#include <gtest/gtest.h>

#include <string>

#include "ShippedScene.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"
#include "engine/ui/Text.h"
#include "game/core/LevelManager.h"
#include "game/economy/Wallet.h"
#include "game/player/FirstPersonController.h"
#include "game/weapons/GunDrop.h"
#include "game/weapons/PlayerInventory.h"

namespace {

using scenario::FPS;

class Tips : public scenario::ShippedScene {
protected:
    // A fatal assertion ends just the function it stands in, so the load is wrapped to stop SetUp
    // as well when the arena fails to load. The player is looked up afterwards, out of the loaded
    // scene.
    void SetUp() override {
        ShippedScene::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadQuietArena());
        player = FirstPersonController::Singleton();
        ASSERT_NE(player, nullptr);
    }

    /// The HUD's text object of that name, active or not.
    static engine::Text* Tip(const std::string& name) {
        // Hidden tips must be found too, since the tests fetch a tip before it is due. The first
        // match wins; no match gives null, which both tests assert against before using the
        // result.
        for (engine::Text* text : engine::FindObjectsOfType<engine::Text>(true))
            if (text->gameObject().GetName() == name) return text;
        return nullptr;
    }
    static bool Shown(const engine::Text* tip) { return tip->gameObject().activeInHierarchy(); }
    void MovePlayer(const engine::Vector3& at) {
        player->transform().SetPosition(at);
        // The jump is followed by FPS / 4 frames so the HUD can react; a check straight after
        // SetPosition could still see the tip as it was at the old place.
        runtime->Run(FPS / 4);
    }

    FirstPersonController* player = nullptr;
};

enum class Device { KEYBOARD, GAMEPAD, PHONE };

struct BuyCase {
    const char* name;
    Device device;
    const char* text;
};

class BuyTip : public Tips, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyTip, NamesTheBuyControlInUseUntilTheFirstBuy) {
    const BuyCase& c = GetParam();
    const bool gamepad = c.device == Device::GAMEPAD;
    // The 0 is a filler for the other devices: pad is read again just where gamepad is true.
    const int pad = gamepad ? backend->AddDevice(engine::DeviceKind::GAMEPAD) : 0;
    // Phone mode on a desktop: the on-screen buttons are the controls, the keys still work.
    if (c.device == Device::PHONE) engine::InputSystem::Instance()->SetMouseAsTouch(true);
    engine::Text* tip = Tip("BuyTip");
    ASSERT_NE(tip, nullptr);
    const Wallet* wallet = player->GetComponent<Wallet>();
    ASSERT_NE(wallet, nullptr);
    const int money = wallet->GetMoney();

    const engine::Vector3 supplyDrop(25.0f, 1.0f, 3.2f);
    MovePlayer(supplyDrop);
    ASSERT_TRUE(Shown(tip));
    EXPECT_EQ(tip->text, c.text);

    if (gamepad)
        backend->SetControl(pad, "buttonEast", 1.0f);
    else
        backend->PressKey(engine::Key::F);
    // The text asks the player to hold the control, so it stays down for 0.6 seconds and is
    // released before the wallet is compared.
    Seconds(0.6f);
    if (gamepad)
        backend->SetControl(pad, "buttonEast", 0.0f);
    else
        backend->ReleaseKey(engine::Key::F);
    Seconds(0.3f);
    ASSERT_LT(wallet->GetMoney(), money) << "nothing was bought";
    EXPECT_FALSE(Shown(tip));

    // Leaving and returning tells a tip that is done for the run from one that was hidden for this
    // visit.
    MovePlayer({0.0f, 1.0f, -2.0f});
    MovePlayer(supplyDrop);
    EXPECT_FALSE(Shown(tip)) << "the tip came back after the first buy";
}

// The phone case still buys with the F key, as the keyboard case does; what differs is the text,
// which must name the on-screen button.
INSTANTIATE_TEST_SUITE_P(Devices, BuyTip,
                         ::testing::Values(BuyCase{"keyboard", Device::KEYBOARD, "Segure F para comprar"},
                                           BuyCase{"gamepad", Device::GAMEPAD, "Segure B para comprar"},
                                           BuyCase{"phone", Device::PHONE, "Segure o botão Comprar"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tips, PickUpTipShowsNearAGunOnTheGroundUntilTheFirstPickUp) {
    engine::Text* tip = Tip("PickUpTip");
    ASSERT_NE(tip, nullptr);
    PlayerInventory* inventory = PlayerInventory::Singleton();
    ASSERT_NE(inventory, nullptr);
    // Only the guns the test places lie on the ground.
    for (GunDrop* drop : engine::FindObjectsOfType<GunDrop>()) {
        // A drop with a parent is removed through that parent, one level up, so the whole object
        // goes; a drop without one is removed itself.
        engine::Transform* root = drop->transform().parent();
        engine::Destroy(root ? &root->gameObject() : &drop->gameObject());
    }
    const engine::Vector3 start(0.0f, 1.0f, -8.0f);
    MovePlayer(start);
    // Puts the gun at (8, 0.2, -8), eight units to the side of the player, which has to be out of
    // the tip's range.
    const engine::Vector3 gun = start + engine::Vector3(8.0f, -0.8f, 0.0f);
    ASSERT_NE(Spawn("templates/weapons/drops/assault_drop.json", gun), nullptr);
    Seconds(1.5f);
    EXPECT_FALSE(Shown(tip)) << "shown for a gun far away";

    MovePlayer(start + engine::Vector3(5.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Shown(tip));
    EXPECT_EQ(tip->text, "Ande até a arma para pegá-la");
    const int guns = inventory->gunAmmount;
    // Three guns stand for full hands and must change the text within one step. The old count is
    // put back afterwards so that the pickup below can happen.
    inventory->SetGunAmmount(3);
    runtime->Step();
    EXPECT_EQ(tip->text, "Mãos cheias: largue uma arma com G");
    inventory->SetGunAmmount(guns);

    MovePlayer({gun.x, start.y, gun.z});
    // Stops at the first step that changes the count and gives up after 2 * FPS steps, so a failed
    // pickup ends in the assertion below, not in an endless loop.
    for (int i = 0; i < 2 * FPS && inventory->gunAmmount == guns; ++i) runtime->Step();
    ASSERT_GT(inventory->gunAmmount, guns) << "the gun was not picked up";
    EXPECT_FALSE(Shown(tip));

    // The second gun lies at z = -2 and the player stops three units from it, the distance at
    // which the first gun did show the tip. So range cannot explain a hidden tip here.
    const engine::Vector3 second = gun + engine::Vector3(0.0f, 0.0f, 6.0f);
    ASSERT_NE(Spawn("templates/weapons/drops/laser_drop.json", second), nullptr);
    Seconds(1.5f);
    MovePlayer({second.x - 3.0f, start.y, second.z});
    EXPECT_FALSE(Shown(tip)) << "the tip came back after the first pickup";
}

}  // namespace
