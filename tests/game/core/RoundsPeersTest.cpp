// The round manager and the zombies with the game's own HUD and player inventory.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/LevelManager.h"
#include "game/core/ZombieBehaviour.h"
#include "game/ui/hud/GameUIManager.h"
#include "game/weapons/PlayerInventory.h"

namespace {

TEST(RoundsWithPeers, TheHudShowsTheRoundAtStartAndWhenARoundEnds) {
    engine::Runtime runtime;
    auto& label = runtime.CreateGameObject("round label").AddComponent<engine::Text>();
    auto& hudObject = runtime.CreateGameObject("hud");
    // The HUD stays switched off until it has its label, so it does not wake without one.
    hudObject.SetActive(false);
    hudObject.AddComponent<GameUIManager>().roundText = &label;
    hudObject.SetActive(true);
    auto& level = runtime.CreateGameObject("level").AddComponent<LevelManager>();
    runtime.Step();
    EXPECT_EQ(label.text, "1");
    // Copied before the loop because the last kill raises quantiaZumbis; a loop testing the live
    // value would keep on killing.
    const int quota = level.quantiaZumbis;
    for (int kill = 0; kill < quota; ++kill) level.KilledZombie();
    // No frame is stepped after the last kill, so the label must change within that KilledZombie
    // call.
    EXPECT_EQ(label.text, "2");
}

TEST(RoundsWithPeers, AZombieChasesTheObjectCarryingThePlayerInventory) {
    engine::Runtime runtime;
    auto& player = runtime.CreateGameObject("player");
    // The object has no tag, so the component is what identifies it. It must exist before the
    // zombie, whose target is checked without stepping a frame.
    player.AddComponent<PlayerInventory>();
    auto& zombie = runtime.CreateGameObject("zombie").AddComponent<ZombieBehaviour>();
    EXPECT_EQ(zombie.target.Get(), &player.transform());
}

}  // namespace
