// The displayers that keep one label or slider up to date by themselves.

#include <memory>

#include "HudScene.h"
#include "engine/core/Find.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "game/core/DestructableObject.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveStatsRecord.h"
#include "game/ui/hud/HealthSliderPointer.h"
#include "game/ui/hud/RoundDisplayer.h"
#include "game/ui/hud/RoundRecordDisplayer.h"
#include "game/weapons/PlayerInventory.h"

namespace {

// The memory-only store lives in this class while the runtime and HUD live in the base, so the
// scene is built before the store exists and outlives it on the way down.
class DisplayersTest : public hudtest::HudScene {
protected:
    // Members are initialised before the constructor body, so store already holds an object here.
    DisplayersTest() { engine::SettingsStore::SetInstance(store.get()); }
    // The destructor body runs before store is destroyed, so the global instance is cleared while
    // its target still exists.
    ~DisplayersTest() override { engine::SettingsStore::SetInstance(nullptr); }

    /// A round manager that never spawns: its object stays inactive and the cache points at it.
    LevelManager& Rounds(int round) {
        // The object is deactivated before the component goes on, so these tests move the round
        // only through FinishRound.
        engine::GameObject& go = runtime.CreateGameObject("LevelManager");
        go.SetActive(false);
        LevelManager& rounds = go.AddComponent<LevelManager>();
        rounds.round = round;
        LevelManager::Instance = &rounds;
        return rounds;
    }
    /// Ends the round the way the last kill of its quota does.
    static void FinishRound(LevelManager& rounds) {
        // Meeting the quota exactly is what lets StartChangeRound return true. A failed ASSERT
        // here leaves only this helper, and the calling test carries on.
        rounds.zombiesKilledInRound = rounds.quantiaZumbis;
        ASSERT_TRUE(rounds.StartChangeRound());
    }
    template <class T>
    T& OnLabel(const char* name) {
        // The Text goes on before T, so it is already on the object when T looks for a label to
        // write to.
        engine::GameObject& go = runtime.CreateGameObject(name);
        go.AddComponent<engine::Text>();
        return go.AddComponent<T>();
    }

    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::CreateMemoryOnly();
};

// No frame is stepped in this test: the label must be filled while it is being added, and must
// change inside StartChangeRound itself.
TEST_F(DisplayersTest, RoundLabelShowsTheRoundWhenCreatedAndEachNewRoundAtOnce) {
    LevelManager& rounds = Rounds(3);
    auto& label = OnLabel<RoundDisplayer>("round label");
    EXPECT_EQ(label.txt->text, "3");
    FinishRound(rounds);
    EXPECT_EQ(label.txt->text, "4");
    EXPECT_EQ(roundText->text, "4");  // the HUD's own round text follows too
}

// The label is created while no manager exists. One frame must be enough both to show 6 and to
// subscribe, because 7 is then expected without a further frame.
TEST_F(DisplayersTest, RoundLabelFindsARoundManagerThatWakesAfterIt) {
    auto& label = OnLabel<RoundDisplayer>("round label");
    LevelManager& rounds = Rounds(6);
    Frame();
    EXPECT_EQ(label.txt->text, "6");
    FinishRound(rounds);
    EXPECT_EQ(label.txt->text, "7");
}

TEST_F(DisplayersTest, DisabledRoundLabelKeepsItsTextUntilTheNextRoundAfterEnabling) {
    LevelManager& rounds = Rounds(3);
    auto& label = OnLabel<RoundDisplayer>("round label");
    label.SetEnabled(false);
    // The round becomes 4 while the label is not listening. Enabling it again does not catch up,
    // so 3 stays until the next change brings 5.
    FinishRound(rounds);
    EXPECT_EQ(label.txt->text, "3");
    label.SetEnabled(true);
    EXPECT_EQ(label.txt->text, "3");
    rounds.FinishChangingRound();
    FinishRound(rounds);
    EXPECT_EQ(label.txt->text, "5");
    // Enabling twice over subscribes once: one change, one write.
    label.SetEnabled(false);
    label.SetEnabled(true);
    EXPECT_EQ(rounds.onChangedRound.Count(), 1u);
}

TEST_F(DisplayersTest, RoundLabelOutlivesTheRoundManager) {
    LevelManager& rounds = Rounds(2);
    auto& label = OnLabel<RoundDisplayer>("round label");
    engine::Destroy(rounds.gameObject());
    Frame();
    // Disabling makes the label drop its subscription, which must work although the manager was
    // removed in the frame before.
    label.SetEnabled(false);
    EXPECT_EQ(label.txt->text, "2");
}

TEST_F(DisplayersTest, BestRoundLabelReadsTheStoredRecordEveryFrame) {
    auto& label = OnLabel<RoundRecordDisplayer>("record");
    Frame();
    EXPECT_EQ(label.txt->text, "0");
    // Saving tells the label nothing, so the new record shows only after the next frame reads it.
    SaveStatsRecord::SaveRoundRecord(14);
    Frame();
    EXPECT_EQ(label.txt->text, "14");
}

TEST_F(DisplayersTest, HealthBarIsHitPointsOverAFixedHundred) {
    engine::GameObject& player = runtime.CreateGameObject("Player");
    player.AddComponent<PlayerInventory>();
    auto& health = player.AddComponent<DestructableObject>();
    health.hp = 35.0f;
    // A start value other than 100 tells the two possible divisors apart: 35 / 100 is 0.35, while
    // 35 / 250 would be 0.14.
    health.startHp = 250.0f;

    engine::GameObject& bar = runtime.CreateGameObject("health bar");
    auto& slider = bar.AddComponent<engine::Slider>();
    // The wider maximum leaves room for a value above 1, needed below where 180 hit points give
    // 1.8.
    slider.maxValue = 3.0f;
    auto& pointer = bar.AddComponent<HealthSliderPointer>();
    Frame();
    EXPECT_EQ(pointer.playerDO.Get(), &health);
    EXPECT_FLOAT_EQ(slider.value(), 0.35f);

    health.TakeDamage(10.0f);
    Frame();
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    health.hp = 180.0f;
    Frame();
    EXPECT_FLOAT_EQ(slider.value(), 1.8f);
}

TEST_F(DisplayersTest, HealthBarFindsAPlayerCreatedAfterIt) {
    engine::GameObject& bar = runtime.CreateGameObject("health bar");
    auto& slider = bar.AddComponent<engine::Slider>();
    // No player exists yet, so the pointer has to pick one up by the first frame, giving 60 / 100
    // = 0.6.
    bar.AddComponent<HealthSliderPointer>();
    engine::GameObject& player = runtime.CreateGameObject("Player");
    player.AddComponent<PlayerInventory>();
    player.AddComponent<DestructableObject>().hp = 60.0f;
    Frame();
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
}

}  // namespace
