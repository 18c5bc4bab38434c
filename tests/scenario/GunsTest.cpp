// Each of the first level's six guns in the arena, as a player uses it: walk onto its pickup,
// aim at a zombie through the centre of the view and pull the trigger with the mouse. The
// zombie must lose health: bullets, the bazooka's splash, the laser's pulses and the poison
// all reach it through the real physics queries.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ShippedScene.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "game/core/DestructableObject.h"
#include "game/core/LevelManager.h"
#include "game/weapons/GunShooter.h"
#include "game/weapons/PlayerInventory.h"

namespace {

using scenario::FPS;

struct GunCase {
    const char* name;
    const char* drop;
};

class ArenaGun : public scenario::ShippedScene, public ::testing::WithParamInterface<GunCase> {
protected:
    void SetUp() override {
        ShippedScene::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadQuietArena());
        inventory = PlayerInventory::Singleton();
        ASSERT_NE(inventory, nullptr);
    }

    PlayerInventory* inventory = nullptr;
};

TEST_P(ArenaGun, PickedUpAimedAndFiredItHurtsAZombie) {
    const GunCase& gun = GetParam();
    // Every reserve full, so each gun has rounds whatever its bullet type.
    for (int type = 0; type < inventory->AmmoSlots(); ++type) inventory->GetAmmo(type, 50);

    // A drop waits a moment before it can be taken, then the player walks onto it.
    const engine::Vector3 start = inventory->transform().position();
    const engine::Vector3 spot = start + engine::Vector3(2.5f, 0.0f, 0.0f);
    ASSERT_NE(Spawn(std::string("templates/weapons/drops/") + gun.drop, spot), nullptr);
    runtime->Run(FPS * 3 / 2);
    // The pistol the run starts with is in hand until the pickup selects the new gun.
    const GunShooterData* held = inventory->GetActiveGun();
    inventory->transform().SetPosition(engine::Vector3(spot.x, start.y, spot.z));
    for (int i = 0; i < 2 * FPS && inventory->GetActiveGun() == held; ++i) runtime->Step();
    ASSERT_NE(inventory->GetActiveGun(), held) << "the player did not pick the " << gun.name << " up";
    ASSERT_NE(inventory->GetActiveGun(), nullptr);
    runtime->Run(FPS / 2);  // the gun comes up

    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    engine::Vector3 forward = camera->transform().forward();
    forward.y = 0;
    forward = glm::normalize(forward);
    engine::Vector3 at = inventory->transform().position() + forward * 7.0f;
    at.y = 0;
    engine::GameObject* zombie = Spawn("templates/zombies/zombie.json", at);
    ASSERT_NE(zombie, nullptr);
    engine::Ref<DestructableObject> health(zombie->GetComponent<DestructableObject>());
    const float before = health->hp;
    runtime->Step();

    const bool automatic = static_cast<GunShooter*>(inventory->GetActiveGun())->isAuto;
    for (int frame = 0; frame < 2 * FPS && health && health->hp >= before; ++frame) {
        // Automatic guns are held down; the others are clicked every few frames, held long
        // enough for a beam to reach its first damage tick.
        if (automatic || frame % 20 == 0)
            backend->PressMouseButton(engine::MouseButton::LEFT);
        else if (frame % 20 == 16)
            backend->ReleaseMouseButton(engine::MouseButton::LEFT);
        runtime->Step();
    }
    backend->ReleaseMouseButton(engine::MouseButton::LEFT);
    runtime->Run(2 * FPS);  // flight, splash and poison ticks
    EXPECT_TRUE(!health || health->hp < before) << "the " << gun.name << " never hurt the zombie";
}

INSTANTIATE_TEST_SUITE_P(
    FirstLevelGuns, ArenaGun,
    ::testing::Values(GunCase{"pistol", "pistol_drop.json"}, GunCase{"assault", "assault_drop.json"},
                      GunCase{"bazooka", "bazooka_drop.json"}, GunCase{"laser", "laser_drop.json"},
                      GunCase{"poison", "poison_drop.json"}, GunCase{"chinelo", "chinelo_drop.json"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
