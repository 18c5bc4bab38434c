#pragma once
// A player on the scripted input backend, with the inventory, an item picker, a camera
// to hold guns and a HUD whose ammunition text and slot pictures can be read back.
// Data comes from the fixtures in data/; every frame holds exactly one fixed step.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/InputManager.h"
#include "game/ui/hud/GameUIManager.h"
#include "game/weapons/GunInfo.h"
#include "game/weapons/GunShooterData.h"
#include "game/weapons/ItemPicker.h"
#include "game/weapons/PlayerInventory.h"

namespace weapontest {

inline const std::filesystem::path FIXTURES =
    std::filesystem::path(HORDA_SOURCE_DIR) / "tests/game/weapons/data";

class InventoryScene : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::InputSystem& input = runtime.GetOrAddSubsystem<engine::InputSystem>();
    engine::TestInputBackend& backend = input.UseTestBackend();
    engine::GameObject* player = nullptr;
    engine::GameObject* camera = nullptr;
    PlayerInventory* inventory = nullptr;
    engine::Text* ammoText = nullptr;
    std::vector<engine::Image*> slotImages;

    void SetUp() override {
        engine::SetAssetRoot(FIXTURES);
        engine::Templates::ClearCache();

        runtime.CreateGameObject("Input").AddComponent<InputManager>();

        auto& hudObject = runtime.CreateGameObject("HUD");
        hudObject.SetActive(false);
        auto& hud = hudObject.AddComponent<GameUIManager>();
        ammoText = &runtime.CreateGameObject("AmmoText").AddComponent<engine::Text>();
        hud.ammoText = ammoText;
        hud.defaultInventoryIcon = "emptySlot";
        for (int i = 0; i < 3; i++) {
            auto& image = runtime.CreateGameObject("Slot" + std::to_string(i)).AddComponent<engine::Image>();
            image.sprite = "emptySlot";
            slotImages.push_back(&image);
            hud.inventorySlots.emplace_back(&image);
        }
        hud.inventorySelect = &runtime.CreateGameObject("SlotFrame");
        hudObject.SetActive(true);

        player = &runtime.CreateGameObject("Player");
        player->SetTag("Player");
        auto& body = player->AddComponent<engine::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        player->AddComponent<engine::SphereCollider>().radius = 0.4f;
        inventory = &player->AddComponent<PlayerInventory>();
        player->AddComponent<ItemPicker>();
        camera = &runtime.CreateGameObject("Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetParent(&player->transform(), false);
        camera->transform().SetLocalPosition({0.0f, 1.6f, 0.0f});
        Frame();
    }

    void TearDown() override {
        engine::Clock::SetFixedMillisecond(-1);
        engine::SetAssetRoot({});
        engine::Templates::ClearCache();
    }

    /// One frame holding one fixed step.
    void Frame() { runtime.Step(engine::Time::fixedDeltaTime()); }
    void Frames(int n) {
        for (int i = 0; i < n; i++) Frame();
    }
    /// Seconds of frames, rounded to whole frames.
    void Seconds(float s) { Frames(static_cast<int>(s / engine::Time::fixedDeltaTime() + 0.5f)); }

    /// Presses and releases the drop key; the drop happens in the frame after the press.
    void PressDrop() {
        backend.PressKey(engine::Key::G);
        Frame();
        backend.ReleaseKey(engine::Key::G);
        Frame();
    }

    static engine::AssetRef<GunInfo> Info(const std::string& name) {
        auto loaded = engine::Assets::Load<GunInfo>("data/guns/" + name + ".json");
        EXPECT_TRUE(loaded) << loaded.ErrorText();
        return loaded ? loaded.Value() : engine::AssetRef<GunInfo>{};
    }
    static engine::TemplateRef Template(const std::string& name) {
        auto loaded = engine::Templates::Load("templates/" + name + ".json");
        EXPECT_TRUE(loaded) << loaded.ErrorText();
        return loaded ? loaded.Value() : engine::TemplateRef{};
    }

    /// A gun object as a pickup would create it, not yet in the inventory.
    GunShooterData& Gun(const std::string& info, int magazine = 0) {
        auto& go = runtime.CreateGameObject(info);
        go.SetTag("Gun");
        auto& gun = go.AddComponent<GunShooterData>();
        gun.gunInfo = Info(info);
        gun.ammoAmount = magazine;
        return gun;
    }
    /// A gun put straight into the inventory.
    GunShooterData& Carry(const std::string& info, int magazine = 0) {
        GunShooterData& gun = Gun(info, magazine);
        inventory->AllocateGunSlot(gun.gameObject());
        return gun;
    }

    /// Moves the player, so its collider leaves or enters trigger volumes at the next fixed step.
    void MovePlayer(const engine::Vector3& position) { player->transform().SetPosition(position); }

    std::vector<std::string> SlotSprites() const {
        std::vector<std::string> sprites;
        for (const auto* image : slotImages) sprites.push_back(image->sprite);
        return sprites;
    }
    std::vector<int> Reserves() const {
        const auto& r = inventory->GetAmmoAmount();
        return {r.begin(), r.end()};
    }
};

}  // namespace weapontest
