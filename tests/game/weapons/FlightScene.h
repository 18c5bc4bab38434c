#pragma once
// A small playable scene for the firing and flight tests: the scripted input backend, the
// input manager, a player carrying the inventory, a main camera looking down +Z, and
// helpers to place targets and guns. Assets come from the flightdata/ fixtures.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Templates.h"
#include "game/core/DestructableObject.h"
#include "game/player/InputManager.h"
#include "game/weapons/GunShooter.h"
#include "game/weapons/PlayerInventory.h"

namespace flighttest {

inline const std::filesystem::path FIXTURES =
    std::filesystem::path(HORDA_SOURCE_DIR) / "tests/game/weapons/flightdata";

class FlightScene : public ::testing::Test {
protected:
    FlightScene() : fixedStep(engine::Time::fixedDeltaTime()), maxDelta(engine::Time::maximumDeltaTime()) {
        engine::SetAssetRoot(FIXTURES);
        engine::Templates::ClearCache();
        engine::Time::SetTimeScale(1.0f);
    }
    ~FlightScene() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Time::SetFixedDeltaTime(fixedStep);
        engine::Time::SetMaximumDeltaTime(maxDelta);
        engine::SetAssetRoot({});
        engine::Templates::ClearCache();
    }

    const float fixedStep;
    const float maxDelta;
    engine::Runtime runtime;
    engine::InputSystem& input = runtime.GetOrAddSubsystem<engine::InputSystem>();
    engine::TestInputBackend& backend = input.UseTestBackend();

    /// One frame of `dt` seconds.
    void Frame(float dt = 1.0f / 60.0f) { runtime.Step(dt); }
    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }

    engine::GameObject& Object(const std::string& name, const engine::Vector3& position,
                               const std::string& tag = "", int layer = 0) {
        engine::GameObject& go = runtime.CreateGameObject(name);
        go.transform().SetPosition(position);
        if (!tag.empty()) go.SetTag(tag);
        go.SetLayer(layer);
        return go;
    }
    /// A damageable box of `size`, with `hp` hit points.
    DestructableObject& Target(const std::string& name, const engine::Vector3& position, float hp = 100.0f,
                               int layer = 0, const std::string& tag = "", float size = 1.0f) {
        engine::GameObject& go = Object(name, position, tag, layer);
        go.AddComponent<engine::BoxCollider>().size = engine::Vector3(size);
        auto& health = go.AddComponent<DestructableObject>();
        health.hp = health.startHp = hp;
        return health;
    }
    engine::GameObject& Wall(const std::string& name, const engine::Vector3& position,
                             const engine::Vector3& size) {
        engine::GameObject& go = Object(name, position);
        go.AddComponent<engine::BoxCollider>().size = size;
        return go;
    }

    /// The input manager, the player (tagged "Player", with the inventory, a body and health)
    /// and the main camera at the origin looking down +Z.
    void Player(const engine::Vector3& position = engine::Vector3(0.0f, 0.0f, -100.0f)) {
        runtime.CreateGameObject("Input").AddComponent<InputManager>();
        engine::GameObject& player = Object("Player", position, "Player");
        inventory = &player.AddComponent<PlayerInventory>();
        body = &player.AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        playerHealth = &player.AddComponent<DestructableObject>();
        Object("Camera", engine::Vector3(0.0f), "MainCamera").AddComponent<engine::Camera>();
    }

    /// A gun held at the origin (muzzle at the origin, facing +Z) with `ammo` rounds, data
    /// asset at `asset`, added to the inventory's first slot and selected.
    GunShooter& Gun(const std::string& asset, int ammo, bool isAuto = true) {
        engine::GameObject& go = Object("Gun", engine::Vector3(0.0f), "Gun");
        go.SetActive(false);
        auto& gun = go.AddComponent<GunShooter>();
        auto info = engine::Assets::Load<GunInfo>(asset);
        EXPECT_TRUE(info) << info.ErrorText();
        if (info) gun.gunInfo = info.Value();
        gun.ammoAmount = ammo;
        gun.isAuto = isAuto;
        engine::GameObject& muzzle = runtime.CreateGameObject("Muzzle");
        muzzle.transform().SetParent(&go.transform(), false);
        gun.spawnPoint = &muzzle.transform();
        inventory->AllocateGunSlot(go);
        return gun;
    }

    void Press() { backend.PressMouseButton(engine::MouseButton::LEFT); }
    void Release() { backend.ReleaseMouseButton(engine::MouseButton::LEFT); }
    void PressReload() { backend.PressKey(engine::Key::R); }
    void ReleaseReload() { backend.ReleaseKey(engine::Key::R); }

    /// Live objects with this name.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& o : runtime.Objects())
            if (o->GetName() == name && !o->IsDestroyRequested()) ++n;
        return n;
    }

    PlayerInventory* inventory = nullptr;
    engine::Rigidbody* body = nullptr;
    DestructableObject* playerHealth = nullptr;
};

}  // namespace flighttest
