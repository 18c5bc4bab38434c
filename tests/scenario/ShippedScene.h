#pragma once
// The ground every whole-scene test stands on: the shipped assets, settings kept in memory,
// a navigation cache of the test's own, a headless runtime at 1/60 s on the scripted input
// backend, and everything put back afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "game/core/LevelManager.h"

namespace scenario {

constexpr int FPS = 60;

class ShippedScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetAssetRoot(std::filesystem::path(HORDA_SOURCE_DIR) / "assets");
        engine::SettingsStore::SetInstance(store.get());
        cacheDir =
            std::filesystem::temp_directory_path() / ("horda_scenario_nav_" + std::to_string(::getpid()));
        engine::NavMeshSurface::SetCacheDir(cacheDir);
        engine::Time::SetTimeScale(1.0f);
        engine::Templates::ClearCache();
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeSettings{1.0f / FPS});
        backend = &runtime->GetOrAddSubsystem<engine::InputSystem>().UseTestBackend();
    }
    void TearDown() override {
        runtime.reset();
        engine::Templates::ClearCache();
        engine::NavMeshSurface::SetCacheDir({});
        std::error_code ignored;
        std::filesystem::remove_all(cacheDir, ignored);
        engine::SettingsStore::SetInstance(nullptr);
        engine::Time::SetTimeScale(1.0f);
    }

    /// Loads a scene by its asset path and runs its first frame; fails the test if it does not load.
    void Load(std::string_view path) {
        engine::Status loaded = engine::SceneManager::LoadScenePath(path);
        ASSERT_TRUE(loaded) << loaded.ErrorText();
        runtime->Step();
    }
    /// Loads the arena with its rounds switched off, so only what the test places is in play.
    void LoadQuietArena() {
        ASSERT_NO_FATAL_FAILURE(Load("scenes/arena.json"));
        ASSERT_NE(LevelManager::Singleton(), nullptr);
        LevelManager::Singleton()->SetEnabled(false);
    }
    /// An instance of the template at `path`, or null (the test fails) when it does not load.
    engine::GameObject* Spawn(std::string_view path, engine::Vector3 at) {
        auto templ = engine::Templates::Load(path);
        EXPECT_TRUE(templ) << templ.ErrorText();
        return templ ? engine::Instantiate(templ.Value(), at, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f))
                     : nullptr;
    }
    void Seconds(float s) { runtime->Run(static_cast<int>(s * FPS + 0.5f)); }

    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::CreateMemoryOnly();
    std::filesystem::path cacheDir;
    std::unique_ptr<engine::Runtime> runtime;
    engine::TestInputBackend* backend = nullptr;
};

}  // namespace scenario
