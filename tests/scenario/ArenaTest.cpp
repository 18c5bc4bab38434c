// The test arena played headless: the shipped scene, its player, HUD and systems
// templates and the zombie template, on the nav mesh built from the scene's geometry.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/GamesService.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Text.h"
#include "game/core/DestructableObject.h"
#include "game/core/DoOnPlayerLost.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveStatsRecord.h"
#include "game/core/ZombieBehaviour.h"
#include "game/player/FirstPersonController.h"
#include "game/ui/hud/GameUIManager.h"
#include "game/ui/menus/Menu.h"
#include "game/ui/menus/MenuObject.h"
#include "game/weapons/PlayerInventory.h"

namespace {

using scenario::FPS;

// Seconds three zombies in contact need to kill a player who does nothing.
constexpr int CONTACT_SECONDS = 8;

class Arena : public scenario::ShippedScene {
protected:
    void SetUp() override {
        ShippedScene::SetUp();
        Load("scenes/arena.json");
        ui = GameUIManager::Singleton();
        levels = LevelManager::Singleton();
        inventory = PlayerInventory::Singleton();
        ASSERT_TRUE(ui && levels && inventory);
    }
    static std::vector<ZombieBehaviour*> Zombies() { return engine::FindObjectsOfType<ZombieBehaviour>(); }
    engine::Vector3 PlayerPosition() const { return inventory->transform().position(); }
    static float Flat(engine::Vector3 a, engine::Vector3 b) {
        a.y = b.y = 0;
        return glm::length(a - b);
    }
    static bool Open(const char* id) {
        MenuObject* menu = Menu::Singleton() ? Menu::Singleton()->GetMenu(id) : nullptr;
        return menu && menu->IsOpen();
    }

    GameUIManager* ui = nullptr;
    LevelManager* levels = nullptr;
    PlayerInventory* inventory = nullptr;
};

TEST_F(Arena, ZombiesSpawnOnTheBeatWalkToThePlayerAndTheirKillsPayAndEndTheRound) {
    EXPECT_EQ(ui->moneyText->text, "500 $");
    EXPECT_EQ(ui->roundText->text, "1");
    EXPECT_EQ(ui->ammoText->text, "12 / 60") << "the run starts with the pistol in hand";
    auto* surface = engine::FindObjectOfType<engine::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->HasNavMesh());

    // One zombie every 1.2 s: none at 1.1 s, one at 1.3 s, the quota of five by 6.1 s, then no more.
    Seconds(1.1f);
    EXPECT_EQ(Zombies().size(), 0u);
    Seconds(0.2f);
    ASSERT_EQ(Zombies().size(), 1u);
    const engine::Vector3 firstAt = Zombies()[0]->transform().position();
    const float firstDistance = Flat(firstAt, PlayerPosition());
    Seconds(4.8f);
    EXPECT_EQ(Zombies().size(), 5u);
    EXPECT_EQ(levels->qtdZumbisVivos, 5);
    Seconds(2.0f);
    EXPECT_EQ(Zombies().size(), 5u);

    // On the real mesh they close in: every zombie is an agent on the mesh heading for the player,
    // and within a few more seconds the first has come most of the way from its spawn point.
    for (ZombieBehaviour* z : Zombies()) {
        auto* agent = z->GetComponent<engine::NavMeshAgent>();
        ASSERT_NE(agent, nullptr);
        EXPECT_TRUE(agent->isOnNavMesh());
        EXPECT_EQ(z->target.Get(), &inventory->transform());
    }
    float nearest = 1e9f;
    for (int i = 0; i < 12 * FPS && nearest > 3.0f; ++i) {
        runtime->Step();
        for (ZombieBehaviour* z : Zombies())
            nearest = std::min(nearest, Flat(z->transform().position(), PlayerPosition()));
    }
    EXPECT_LE(nearest, 3.0f) << "the first zombie started " << firstDistance << " m away";

    // Each kill pays 25 and shows it; the fifth kill ends round 1.
    int killed = 0;
    for (ZombieBehaviour* z : Zombies()) {
        z->GetComponent<DestructableObject>()->TakeDamage(10000.0f);
        ++killed;
        EXPECT_EQ(ui->moneyText->text, std::to_string(500 + 25 * killed) + " $");
    }
    runtime->Step();
    EXPECT_EQ(Zombies().size(), 0u) << "killed zombies leave at the end of the frame";
    EXPECT_EQ(levels->qtdZumbisVivos, 0) << "the template wires CountLose";
    EXPECT_EQ(levels->GetRound(), 2);
    EXPECT_EQ(ui->roundText->text, "2");

    // Round 2 begins after the 3 s pause and the first 1.2 s interval.
    Seconds(4.1f);
    EXPECT_EQ(Zombies().size(), 0u);
    Seconds(0.2f);
    EXPECT_EQ(Zombies().size(), 1u);
    ZombieBehaviour* fresh = Zombies()[0];
    auto* health = fresh->GetComponent<DestructableObject>();
    EXPECT_EQ(health->GetHp(), 105.0f) << "round 2 zombies carry the +5 hit point bonus";
}

TEST_F(Arena, ThePlayersDeathEndsTheRunShowsTheDefeatScreenAndStoresTheRecord) {
    SaveStatsRecord::SaveRoundRecord(2);
    levels->AumentaRound();
    levels->AumentaRound();
    ASSERT_EQ(levels->GetRound(), 3);
    EXPECT_FALSE(DoOnPlayerLost::lost);
    EXPECT_TRUE(Open("UIObjects"));

    auto* health = inventory->GetComponent<DestructableObject>();
    ASSERT_NE(health, nullptr);
    health->TakeDamage(1000.0f);
    EXPECT_TRUE(DoOnPlayerLost::lost);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(inventory->GetComponent<FirstPersonController>()->IsEnabled());
    EXPECT_EQ(SaveStatsRecord::GetRoundRecord(), 3);
    EXPECT_TRUE(Open("defeat"));
    EXPECT_FALSE(Open("UIObjects"));
    EXPECT_FALSE(Open("pauseMenu"));

    // The frozen game spawns nothing more, and the defeat screen shows the round and the record.
    Seconds(3.0f);
    EXPECT_EQ(Zombies().size(), 0u);
    std::vector<std::string> shown;
    for (engine::Text* t :
         Menu::Singleton()->GetMenu("defeat")->gameObject().GetComponentsInChildren<engine::Text>())
        shown.push_back(t->text);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Jogar de novo"), shown.end());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "3"), 2) << "round reached and best round";
}

// A new player caught by a few zombies has time to turn, shoot or run before the health bar
// is gone, and the regeneration gives a little of it back between fights.
TEST_F(Arena, ThreeZombiesAroundAStandingPlayerNeedSecondsNotAMomentToKillIt) {
    levels->SetEnabled(false);
    auto* health = inventory->GetComponent<DestructableObject>();
    ASSERT_NE(health, nullptr);
    const engine::Vector3 feet = PlayerPosition() - engine::Vector3(0.0f, 1.0f, 0.0f);
    for (const engine::Vector3 offset :
         {engine::Vector3(1.2f, 0, 0), engine::Vector3(-1.2f, 0, 0), engine::Vector3(0, 0, 1.2f)})
        ASSERT_NE(Spawn("templates/zombies/zombie.json", feet + offset), nullptr);
    int frames = 0;
    float lowest = health->GetHp();
    while (health->GetHp() > 0.0f && frames < 30 * FPS) {
        runtime->Step();
        ++frames;
        lowest = std::min(lowest, health->GetHp());
    }
    EXPECT_LT(lowest, 100.0f) << "the zombies never reached the player";
    EXPECT_GE(frames, CONTACT_SECONDS * FPS) << "dead after " << frames / FPS << " s";
}

}  // namespace
