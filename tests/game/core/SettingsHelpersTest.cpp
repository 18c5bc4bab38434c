/*
 * Runs small game helpers against real engine objects: records and button layouts pass through a
 * memory-only settings store, pausing through the global time scale, and scene changes through a
 * build list read from test data. The store instance, time scale, asset root and lost flag are
 * static and outlive a single test, so both fixtures reset what they set once a test is over.
 * Scene changes need the asset root first, then the build list, then scene 0, because the manager
 * under test is found in that scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/SceneManager.h"
#include "game/core/DoOnPlayerLost.h"
#include "game/core/GameSceneManager.h"
#include "game/core/SaveStatsRecord.h"
#include "game/core/TimeManager.h"

namespace {

// The fixture owns the store and hands out a raw pointer to it. TearDown withdraws that pointer
// before the member is destroyed, so the static instance does not dangle between tests.
class SaveStatsRecordTest : public ::testing::Test {
protected:
    void SetUp() override { engine::SettingsStore::SetInstance(store.get()); }
    void TearDown() override { engine::SettingsStore::SetInstance(nullptr); }
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::CreateMemoryOnly();
};

TEST_F(SaveStatsRecordTest, DefaultsWhenNothingIsStored) {
    EXPECT_EQ(SaveStatsRecord::GetRoundRecord(), 0);
    EXPECT_EQ(SaveStatsRecord::GetMouseSense(), 1.0f);
    // The literal is the largest finite float, the same value the next check takes from
    // numeric_limits, so both spellings of the "nothing stored" marker must agree.
    EXPECT_EQ(SaveStatsRecord::GetButtonPosX("Shoot"), 3.4028235e38f);
    EXPECT_EQ(SaveStatsRecord::GetButtonScaleY("Shoot"), std::numeric_limits<float>::max());
}

TEST_F(SaveStatsRecordTest, ButtonKeysAreTheNamePlusTheSuffix) {
    SaveStatsRecord::SaveButtonPos(120.5f, -40.0f, "Jump");
    EXPECT_EQ(store->GetFloat("Jump_pos_x"), 120.5f);
    EXPECT_EQ(store->GetFloat("Jump_pos_y"), -40.0f);
    EXPECT_EQ(SaveStatsRecord::GetButtonPosX("Jump"), 120.5f);
    EXPECT_EQ(SaveStatsRecord::GetButtonPosY("Jump"), -40.0f);
    EXPECT_EQ(SaveStatsRecord::GetButtonScaleX("Jump"), SaveStatsRecord::NOT_STORED);
    SaveStatsRecord::SaveButtonScale(1.5f, 2.0f, "Jump");
    EXPECT_EQ(store->GetFloat("Jump_scale_x"), 1.5f);
    EXPECT_EQ(SaveStatsRecord::GetButtonScaleY("Jump"), 2.0f);
    // Two positions and two scales make four pending writes; the reads in between add none.
    EXPECT_EQ(store->PendingWrites(), 4u);

    SaveStatsRecord::SaveRoundRecord(12);
    SaveStatsRecord::SaveMouseSense(0.35f);
    EXPECT_EQ(store->GetInt("roundRecord"), 12);
    EXPECT_EQ(SaveStatsRecord::GetRoundRecord(), 12);
    EXPECT_EQ(SaveStatsRecord::GetMouseSense(), 0.35f);
}

TEST(TimeManager, PauseThenPlayRestoresExactlyOne) {
    engine::Runtime rt;
    auto& first = rt.CreateGameObject("t1").AddComponent<TimeManager>();
    auto& second = rt.CreateGameObject("t2").AddComponent<TimeManager>();
    EXPECT_EQ(TimeManager::Instance.Get(), &second) << "the last one created wins";
    // An odd scale shows that Play sets 1 and does not bring back the value from before Pause.
    engine::Time::SetTimeScale(0.37f);
    first.Pause();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    first.Play();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(DoOnPlayerLost, EveryNewOneClearsTheFlag) {
    engine::Runtime rt;
    DoOnPlayerLost::lost = true;
    rt.CreateGameObject("defeat").AddComponent<DoOnPlayerLost>();
    EXPECT_FALSE(DoOnPlayerLost::lost);
}

}  // namespace

namespace {

class GameSceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetAssetRoot(std::filesystem::path(HORDA_SOURCE_DIR) / "tests/game/core/data");
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    }
    // Reloading the build list after clearing the root drops the test data's scenes, and the scale
    // goes back to 1 in case a test stopped while it was 0.
    void TearDown() override {
        engine::SetAssetRoot({});
        engine::SceneManager::LoadBuildList();
        engine::Time::SetTimeScale(1.0f);
    }
    engine::Runtime runtime;
};

TEST_F(GameSceneManagerTest, LoadingAfterDefeatStartsTheNewSceneWithTheClockRunning) {
    auto* manager = engine::FindObjectOfType<GameSceneManager>();
    ASSERT_NE(manager, nullptr);
    engine::Time::SetTimeScale(0.0f);  // as defeat leaves it
    manager->LoadScene(1);
    EXPECT_NE(engine::GameObject::Find("First"), nullptr);  // replaced at the end of the frame
    runtime.Step();
    EXPECT_EQ(engine::GameObject::Find("First"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Second"), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameSceneManagerTest, QuitEndsTheRunAtTheEndOfTheFrame) {
    engine::FindObjectOfType<GameSceneManager>()->Quit();
    EXPECT_TRUE(runtime.QuitRequested());
}

}  // namespace
