// Every scene of the build list, and the templates they are made of, pass the loader's
// checks (a type, field, reference, template or asset named wrongly fails here), and each
// one loads by its build index and plays a few seconds headless without logging an error.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ShippedScene.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SaveStatsRecord.h"
#include "game/core/ZombieBehaviour.h"
#include "game/ui/hud/GameUIManager.h"
#include "game/ui/hud/RoundRecordDisplayer.h"
#include "game/weapons/GunDrop.h"
#include "game/weapons/GunInfo.h"
#include "game/weapons/PlayerInventory.h"

namespace {

namespace fs = std::filesystem;
using scenario::FPS;

TEST(Scenes, EverySceneOfTheBuildListPassesTheChecks) {
    engine::SetAssetRoot(fs::path(HORDA_SOURCE_DIR) / "assets");
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    ASSERT_EQ(engine::SceneManager::SceneCount(), 3);
    for (const char* path : {"scenes/menu.json", "scenes/level1.json", "scenes/arena.json"}) {
        SCOPED_TRACE(path);
        engine::Status checked = engine::SceneManager::CheckScenePath(path);
        EXPECT_TRUE(checked) << checked.ErrorText();
    }
}

class ScenePlay : public scenario::ShippedScene, public ::testing::WithParamInterface<int> {};

TEST_P(ScenePlay, LoadsByIndexAndPlaysWithoutErrors) {
    const int index = GetParam();
    SaveStatsRecord::SaveRoundRecord(7);
    engine::LogCapture log;
    engine::Status loaded = engine::SceneManager::LoadSceneNow(index);
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneIndex(), index);
    runtime->Run(3 * FPS);
    for (const engine::LogEntry& e : log.Entries()) EXPECT_NE(e.level, engine::LogLevel::ERROR) << e.text;

    // The best-round labels (main menu, pause and defeat screens) show the stored record.
    auto labels = engine::FindObjectsOfType<RoundRecordDisplayer>(true);
    ASSERT_FALSE(labels.empty());
    for (RoundRecordDisplayer* label : engine::FindObjectsOfType<RoundRecordDisplayer>())
        EXPECT_EQ(label->txt->text, "7");

    if (index == 0) {
        EXPECT_EQ(GameUIManager::Singleton(), nullptr) << "the main menu has no HUD";
        return;
    }
    // The playable scenes: a nav mesh, and zombies spawned on it and chasing, 6.5 s in. The
    // first level's round 1 spawns every 3 s, the arena's every 1.2 s.
    auto* surface = engine::FindObjectOfType<engine::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->HasNavMesh());
    runtime->Run(FPS * 7 / 2);
    const std::size_t spawned[] = {0, 2, 5};
    auto zombies = engine::FindObjectsOfType<ZombieBehaviour>();
    EXPECT_EQ(zombies.size(), spawned[index]);
    for (ZombieBehaviour* z : zombies) EXPECT_TRUE(z->GetComponent<engine::NavMeshAgent>()->isOnNavMesh());
}

INSTANTIATE_TEST_SUITE_P(BuildList, ScenePlay, ::testing::Values(0, 1, 2));

class PlayableScene : public ScenePlay {};

TEST_P(PlayableScene, ThePlayerStartsHoldingAFullPistolShownOnTheHud) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GetParam()));
    runtime->Step();
    PlayerInventory* inventory = PlayerInventory::Singleton();
    GameUIManager* hud = GameUIManager::Singleton();
    ASSERT_TRUE(inventory && hud);
    GunShooterData* gun = inventory->GetActiveGun();
    ASSERT_NE(gun, nullptr) << "the run starts empty-handed";
    EXPECT_EQ(inventory->GetGunSlotIndex(gun), 0);
    EXPECT_EQ(inventory->gunAmmount, 1);
    EXPECT_TRUE(gun->gameObject().activeInHierarchy());
    const GunInfo* info = gun->GetGunInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetInventoryIcon(), "weapons/pistol_icon.png");
    EXPECT_EQ(gun->GetAmmoAmount(), info->GetMaxAmmoAmount());
    EXPECT_EQ(hud->ammoText->text, "12 / 60");
    EXPECT_EQ(hud->inventorySlots[0]->sprite, "weapons/pistol_icon.png");
    // Only one pistol in the level: the one in hand.
    for (GunDrop* drop : engine::FindObjectsOfType<GunDrop>())
        EXPECT_NE(drop->GetGunTemplate().path(), "templates/weapons/guns/pistol.json");
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayableScene, ::testing::Values(1, 2));

// The buttons that change scenes: "Jogar" on the menu, then "Menu" on the defeat screen.
TEST_F(ScenePlay, JogarStartsTheLevelAndTheDefeatMenuButtonReturns) {
    auto click = [](const char* name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<engine::Button>()->onClick.Invoke();
    };
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    runtime->Run(2);
    click("PlayButton");
    runtime->Run(2);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneIndex(), 1);
    engine::Time::SetTimeScale(0.0f);  // as the defeat leaves it
    engine::GameObject* menuButton = nullptr;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(true))
        if (b->gameObject().GetName() == "MenuButton" && b->gameObject().transform().parent() &&
            b->gameObject().transform().parent()->gameObject().GetName() == "DefeatMenu")
            menuButton = &b->gameObject();
    ASSERT_NE(menuButton, nullptr);
    menuButton->GetComponent<engine::Button>()->onClick.Invoke();
    runtime->Run(2);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneIndex(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
