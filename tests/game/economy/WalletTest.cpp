// The wallet and the buying spots: kill rewards reach the money label, the buy tip
// follows the player in and out of buying spots, and a held buy pays for doors and
// supply drops only when the purse holds the price.

#include "game/economy/Wallet.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Find.h"
#include "engine/core/ResourcePath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Templates.h"
#include "game/audio/SoundManager.h"
#include "game/core/DestructableObject.h"
#include "game/economy/BuyingDoors.h"
#include "game/economy/BuyingDrops.h"
#include "game/economy/GetMoneyOnDestroy.h"
#include "tests/game/ui/hud/HudScene.h"

namespace {

using engine::Key;
using engine::Vector3;

// The smallest controller a door can use: one state and the bool that a purchase sets. The tests
// read that parameter, so no opening state or transition is needed.
constexpr const char* DOOR_CONTROLLER = R"({
  "parameters": [ {"name": "Comprou", "type": "Bool"} ],
  "layers": [ { "defaultState": "Closed", "states": [ {"name": "Closed"} ] } ]
})";

// Builds on the HUD scene, which supplies the runtime, input backend, money label and buy tip. The
// constructor swaps static sound settings for local ones and the destructor puts them back, so the
// order of tests does not matter.
class WalletTest : public hudtest::HudScene {
protected:
    WalletTest() {
        engine::SetAssetRoot(std::filesystem::path(HORDA_SOURCE_DIR) / "tests/game/economy/data");
        // Templates cached under another asset root must not be served here, so the cache is
        // emptied after the root changes, and again on the way out.
        engine::Templates::ClearCache();
        // The audio service exists before the first purchase, as the sound manager's own
        // source makes it when the scene loads.
        runtime.GetOrAddSubsystem<engine::AudioWorld>();
        // The till: a short clip on the shared source, as the sound manager would load it.
        cashClip = *SoundManager::Find("cashRegister");
        // 16000 mono samples at 8000 Hz last 2 s, so a ring started during HoldBuy is still
        // playing when a test counts voices.
        auto clip = engine::AudioClip::CreateFromSamples("cash-register",
                                                         std::vector<std::int16_t>(16000, 1000), 8000, 1);
        EXPECT_TRUE(clip) << clip.ErrorText();
        *SoundManager::Find("cashRegister") = std::move(clip).Value();
        till = &runtime.CreateGameObject("SoundManager").AddComponent<engine::AudioSource>();
        // Without this the source could play by itself, and a voice would no longer prove a
        // purchase.
        till->playOnAwake = false;
        sharedSource = SoundManager::audioSrc;
        SoundManager::audioSrc = till;
    }
    ~WalletTest() override {
        *SoundManager::Find("cashRegister") = cashClip;
        // The shared pointer must leave this fixture's source, which goes away with the runtime.
        SoundManager::audioSrc = sharedSource;
        engine::SetAssetRoot({});
        engine::Templates::ClearCache();
    }

    /// The player with its wallet; the input manager's root wakes before it unless told otherwise.
    Wallet& Player(int money, bool inputFirst = true) {
        if (inputFirst) AddInputManager();
        player = &runtime.CreateGameObject("Player");
        player->SetTag("Player");
        // Kept inactive until the purse is filled, so the wallet wakes with the requested money
        // and not its default.
        player->SetActive(false);
        // Starts well away from the volumes, which these tests place between x = -10 and x = 0, so
        // no spot is entered before WalkTo.
        player->transform().SetPosition({-20.0f, 0.0f, 0.0f});
        player->AddComponent<engine::SphereCollider>().radius = 0.4f;
        auto& body = player->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the body stays exactly where WalkTo puts it while still
        // taking part in trigger detection.
        body.isKinematic = true;
        body.useGravity = false;
        wallet = &player->AddComponent<Wallet>();
        wallet->money = money;
        player->SetActive(true);
        if (!inputFirst) AddInputManager();
        // One frame lets Start run, which writes the first amount to the label.
        Frame();
        return *wallet;
    }
    // A trigger box 2 units wide centred on x. The tag is a parameter so that a test can also
    // build a volume that is no buying spot.
    engine::GameObject& Volume(const std::string& name, float x, const char* tag) {
        engine::GameObject& go = runtime.CreateGameObject(name);
        go.SetTag(tag);
        go.transform().SetPosition({x, 0.0f, 0.0f});
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.size = {2.0f, 2.0f, 2.0f};
        box.isTrigger = true;
        return go;
    }
    BuyingDoors& Door(float x, int price) {
        engine::GameObject& go = Volume("door", x, "BuySpot");
        go.SetActive(false);
        auto& animator = go.AddComponent<engine::Animator>();
        auto controller = engine::AnimatorController::Parse(DOOR_CONTROLLER, "door.json", nullptr);
        EXPECT_TRUE(controller) << controller.ErrorText();
        // The controller has to be set before the door wakes, so the whole object is assembled
        // while inactive.
        animator.SetController(std::move(controller).Value());
        auto& door = go.AddComponent<BuyingDoors>();
        door.price = price;
        go.SetActive(true);
        return door;
    }
    BuyingDrops& Drops(float x, int price) {
        auto& drops = Volume("drops", x, "BuySpot").AddComponent<BuyingDrops>();
        drops.price = price;
        auto loaded = engine::Templates::Load("templates/crate.json");
        EXPECT_TRUE(loaded) << loaded.ErrorText();
        drops.drop = loaded.Value();
        engine::GameObject& spawn = runtime.CreateGameObject("drop point");
        spawn.transform().SetPosition({4.0f, 1.0f, -3.0f});
        // A quarter turn on the spawn point makes a difference visible: crates that copied its
        // rotation would not come out unrotated.
        spawn.transform().SetRotation(engine::Math::Euler({0.0f, 90.0f, 0.0f}));
        drops.spawnPoint = &spawn.transform();
        return drops;
    }
    // The player jumps straight to x. The frames that follow give physics time to report leaving
    // the old volume and entering the new one.
    void WalkTo(float x) {
        player->transform().SetPosition({x, 0.0f, 0.0f});
        Frames(4);
    }
    /// Holds the buy key past its hold time, then lets go.
    void HoldBuy() {
        backend.PressKey(Key::F);
        // Thirty frames outlast the hold time, and the extra frame after the release lets the
        // input see the key go up, so a following call counts as a new hold.
        Frames(30);
        backend.ReleaseKey(Key::F);
        Frame();
    }
    void Kill(int reward) {
        engine::GameObject& zombie = runtime.CreateGameObject("zombie");
        zombie.AddComponent<DestructableObject>().hp = 10.0f;
        zombie.AddComponent<GetMoneyOnDestroy>().money = reward;
        // Damage equal to the health is enough to kill, and the reward arrives during this call,
        // before any frame runs.
        zombie.GetComponent<DestructableObject>()->TakeDamage(10.0f);
    }
    // Finds bought crates by object name, since a purchase hands no reference back to the test.
    std::vector<engine::GameObject*> Crates() const {
        std::vector<engine::GameObject*> found;
        for (const auto& o : runtime.Objects())
            if (o->GetName() == "Crate") found.push_back(o.get());
        return found;
    }

    engine::GameObject* player = nullptr;
    Wallet* wallet = nullptr;
    engine::AudioSource* till = nullptr;
    SoundManager::Clip cashClip;
    engine::Ref<engine::AudioSource> sharedSource;
};

TEST_F(WalletTest, StartShowsTheStartingMoneyAndEveryKillPaysIntoIt) {
    Player(0);
    EXPECT_EQ(moneyText->text, "0 $");
    Kill(10);
    EXPECT_EQ(wallet->GetMoney(), 10);
    EXPECT_EQ(moneyText->text, "10 $");
    Kill(25);
    EXPECT_EQ(moneyText->text, "35 $");
}

// The input manager is added after the player is active, so the wallet can't rely on finding it
// while waking. 100 less 40 leaves 60 once the purchase goes through.
TEST_F(WalletTest, BuysEvenWhenTheInputManagerWakesAfterThePlayer) {
    Player(100, false);
    Drops(0.0f, 40);
    WalkTo(0.0f);
    HoldBuy();
    EXPECT_EQ(wallet->GetMoney(), 60);
    EXPECT_EQ(Crates().size(), 1u);
}

TEST_F(WalletTest, ADisabledWalletNeitherEarnsNorBuys) {
    Player(600);
    Door(0.0f, 500);
    WalkTo(0.0f);
    wallet->SetEnabled(false);
    Kill(10);
    // 600 would cover the price of 500, so the unchanged purse comes from the wallet being
    // disabled and not from a lack of money.
    HoldBuy();
    EXPECT_EQ(wallet->GetMoney(), 600);
    wallet->SetEnabled(true);
    Kill(10);
    // 610 shows that the reward missed while disabled is not made up later, and that enabling
    // again subscribes once and not twice.
    EXPECT_EQ(wallet->GetMoney(), 610);
}

TEST_F(WalletTest, BuyTipShowsOnlyWhileInsideABuySpot) {
    Player(100);
    // Also a trigger, so entering it reports contact like a door would; its tag is what keeps the
    // tip hidden.
    Volume("water", -10.0f, "Untagged");
    Door(0.0f, 50);
    WalkTo(-10.0f);
    EXPECT_FALSE(buyTip->activeSelf());
    EXPECT_EQ(wallet->b.Get(), nullptr);

    WalkTo(0.0f);
    EXPECT_TRUE(buyTip->activeSelf());
    EXPECT_NE(wallet->b.Get(), nullptr);

    WalkTo(10.0f);
    EXPECT_FALSE(buyTip->activeSelf());
    EXPECT_EQ(wallet->b.Get(), nullptr);
    HoldBuy();  // outside every spot the buy input does nothing
    EXPECT_EQ(wallet->GetMoney(), 100);
}

TEST_F(WalletTest, ASpotWithoutABuyingSpotComponentShowsTheTipButSellsNothing) {
    Player(100);
    Volume("bare", 0.0f, "BuySpot");
    WalkTo(0.0f);
    HoldBuy();
    EXPECT_EQ(wallet->GetMoney(), 100);
    // No voice on the till means that no sale was rung up, not just that the purse stayed the
    // same.
    EXPECT_EQ(till->voiceCount(), 0);
}

// One row of the door table: the purse before, the price, the expected outcome and the label text
// afterwards.
struct DoorCase {
    int money, price;
    bool bought;
    const char* label;
};

class DoorPurchase : public WalletTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorPurchase, PaysOpensAndRingsOnlyWithEnoughMoney) {
    const DoorCase& c = GetParam();
    Player(c.money);
    BuyingDoors& door = Door(0.0f, c.price);
    WalkTo(0.0f);
    HoldBuy();
    EXPECT_EQ(wallet->GetMoney(), c.bought ? c.money - c.price : c.money);
    EXPECT_EQ(moneyText->text, c.label);
    // The door's animator, the till and the purse are checked together, so a refusal that still
    // opened the door or rang would fail.
    EXPECT_EQ(door.anim->GetBool("Comprou"), c.bought);
    EXPECT_EQ(till->voiceCount() > 0, c.bought);
}

// The first row pays with the exact price, which must be enough: 500 - 500 = 0. The second is one
// short and changes nothing. The third leaves 1200 - 750 = 450.
INSTANTIATE_TEST_SUITE_P(Table, DoorPurchase,
                         ::testing::Values(DoorCase{500, 500, true, "0 $"},
                                           DoorCase{499, 500, false, "499 $"},
                                           DoorCase{1200, 750, true, "450 $"}));

TEST_F(WalletTest, ADoorRemovedByItsAnimationTakesTheTipAndTheSpotWithIt) {
    Player(1000);
    BuyingDoors& door = Door(0.0f, 500);
    WalkTo(0.0f);
    EXPECT_TRUE(buyTip->activeSelf());
    // The door disappears while the player stands inside it, so the tip has to go without the
    // player walking out.
    door.DestroyGo();
    Frames(2);
    EXPECT_FALSE(buyTip->activeSelf());
    HoldBuy();
    // 1000 would have paid for the door, so a spot still remembered after its removal would show
    // up here as a lower amount.
    EXPECT_EQ(wallet->GetMoney(), 1000);
}

// The player does not move between purchases, so a single entry must allow several. The purse goes
// 250, 150, 50, and the third hold is refused because 50 is below 100.
TEST_F(WalletTest, SupplyDropsAreBoughtAgainWhileStayingUntilTheMoneyRunsOut) {
    Player(250);
    BuyingDrops& drops = Drops(0.0f, 100);
    int bought = 0;
    drops.onBought.AddListener(this, [&bought] { ++bought; });
    WalkTo(0.0f);
    HoldBuy();
    HoldBuy();
    HoldBuy();
    EXPECT_EQ(wallet->GetMoney(), 50);
    EXPECT_EQ(moneyText->text, "50 $");
    EXPECT_EQ(bought, 2);
    const auto crates = Crates();
    ASSERT_EQ(crates.size(), 2u);
    for (engine::GameObject* crate : crates) {
        EXPECT_EQ(crate->transform().position(), Vector3(4.0f, 1.0f, -3.0f));
        // The unit quaternion, w first, means no rotation: crates take the spawn point's position
        // but not its quarter turn.
        EXPECT_EQ(crate->transform().rotation(), engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

}  // namespace
