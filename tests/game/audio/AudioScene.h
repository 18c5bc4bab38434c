#pragma once
// A runtime whose audio plays silently (voices are tracked, no device opens), with the
// generated sound clips as the asset root, a memory-only settings store and a fixed clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/XrRuntime.h"
#include "game/audio/SoundManager.h"
#include "game/player/InputManager.h"

namespace audiotest {

/// A clip of silence long enough to outlast any test, so voice counts only grow.
inline std::shared_ptr<engine::AudioClip> LongClip(const std::string& name, float seconds = 10.0f) {
    const int rate = 1000;
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0);
    return engine::AudioClip::CreateFromSamples(name, std::move(pcm), rate, 1).Value();
}

class AudioScene : public ::testing::Test {
protected:
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::CreateMemoryOnly();
    engine::Runtime runtime;
    engine::AudioWorld& world = runtime.GetOrAddSubsystem<engine::AudioWorld>();

    AudioScene() {
        world.SetOutputEnabled(false);
        engine::SettingsStore::SetInstance(store.get());
        engine::SetAssetRoot(HORDA_TEST_ASSET_ROOT);
    }
    ~AudioScene() override {
        engine::Clock::SetFixedMillisecond(-1);
        engine::SetAssetRoot({});
        engine::SettingsStore::SetInstance(nullptr);
    }

    /// A sound manager on an object with its shared source.
    SoundManager& CreateManager() {
        engine::GameObject& object = runtime.CreateGameObject("sounds");
        object.AddComponent<engine::AudioSource>().playOnAwake = false;
        return object.AddComponent<SoundManager>();
    }

    /// A manager whose clips are all long silent clips, one distinct clip per name, so tests
    /// do not depend on the generated sounds (nor pay for decoding them in every process).
    SoundManager& CreateManagerWithLongClips() {
        engine::SetAssetRoot(std::filesystem::path(HORDA_TEST_ASSET_ROOT) / "not-here");
        engine::Log::SetConsoleEnabled(false);  // its one "could not be loaded" line is expected
        SoundManager& manager = CreateManager();
        engine::Log::SetConsoleEnabled(true);
        engine::SetAssetRoot(HORDA_TEST_ASSET_ROOT);
        for (const SoundManager::Entry& e : SoundManager::Table()) *e.clip = LongClip(std::string(e.name));
        return manager;
    }

    /// A free-standing source, not playing anything of its own.
    engine::AudioSource& CreateSource(const std::string& name = "speaker") {
        auto& source = runtime.CreateGameObject(name).AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        return source;
    }

    engine::AudioSource& Shared() { return *SoundManager::audioSrc; }

    /// The one-shot clips of `source`, in no particular order.
    std::vector<const engine::AudioClip*> OneShots(const engine::AudioSource& source) const {
        std::vector<const engine::AudioClip*> clips;
        for (const auto& v : world.VoicesOf(source))
            if (v.oneShot) clips.push_back(v.clip.get());
        return clips;
    }

    /// The draw r (0..99) the game makes right after reseeding from millisecond `ms`.
    static int PercentDrawAt(int ms) {
        engine::Random::InitState(ms);
        return engine::Random::Range(0, 100);
    }
};

/// A VR facility that finds no headset, so the input manager stays in flat mode.
class NoHeadset : public engine::XrRuntime {
public:
    void InitializeLoader() override {}
    bool IsInitializationComplete() const override { return true; }
    bool HasActiveLoader() const override { return false; }
    std::string ActiveLoaderName() const override { return {}; }
    void StartSubsystems() override {}
    void StopSubsystems() override {}
    void DeinitializeLoader() override {}
};

/// An audio scene played from the keyboard: a manager with long silent clips, the real input
/// manager on the test input backend, and no headset.
class KeyboardAudioScene : public AudioScene {
protected:
    engine::InputSystem& input = runtime.GetOrAddSubsystem<engine::InputSystem>();
    engine::TestInputBackend& backend = input.UseTestBackend();

    KeyboardAudioScene() {
        CreateManagerWithLongClips();
        engine::XrRuntime::SetInstance(std::make_unique<NoHeadset>());
        engine::Log::SetConsoleEnabled(false);
        runtime.CreateGameObject("input").AddComponent<InputManager>();
    }
    ~KeyboardAudioScene() override {
        engine::XrRuntime::SetInstance(nullptr);
        engine::Log::SetConsoleEnabled(true);
        InputManager::Instance = nullptr;
    }
};

}  // namespace audiotest
