// The sound table's per-call cost. PlaySound runs on every shot, step and groan, so it
// must stay a hash lookup plus a one-shot: no loading and no heap allocation. Each
// benchmark reports allocs_per_call; after the warm-up it must read 0.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cstdlib>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "game/audio/PlayRandomSound.h"
#include "game/audio/SoundManager.h"

namespace {

// The device variants use OpenAL Soft's null backend: real mixing state, no sound card.
// It must be chosen before the library's first call.
[[maybe_unused]] const bool nullDevice = [] {
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    return true;
}();

// A scene with the sound manager and its generated clips; the source given to PlaySound
// is the manager's own or a separate speaker.
struct Scene {
    engine::Runtime runtime;
    engine::AudioWorld& world = runtime.GetOrAddSubsystem<engine::AudioWorld>();
    engine::AudioSource* speaker = nullptr;

    explicit Scene(bool device) {
        world.SetOutputEnabled(device);
        engine::SetAssetRoot(HORDA_BENCH_ASSET_ROOT);
        engine::GameObject& sounds = runtime.CreateGameObject("sounds");
        sounds.AddComponent<engine::AudioSource>().playOnAwake = false;
        sounds.AddComponent<SoundManager>();
        speaker = &runtime.CreateGameObject("speaker").AddComponent<engine::AudioSource>();
        speaker->playOnAwake = false;
        runtime.Step();
    }
    ~Scene() { engine::SetAssetRoot({}); }

    /// Fills the voice table, so each call from now on takes over the oldest voice, and every
    /// clip has had its device buffer made.
    void WarmUp(const char* name) {
        for (int i = 0; i < 2 * engine::AudioWorld::MAX_VOICES; ++i) SoundManager::PlaySound(name, speaker);
    }
};

// Without its clip a name plays nothing and the numbers would flatter the hit path.
bool Loaded(benchmark::State& state, const SoundManager::Clip& clip, const char* resource) {
    if (clip) return true;
    state.SkipWithError((std::string("clip \"") + resource + "\" was not generated").c_str());
    return false;
}

void Report(benchmark::State& state, long long before) {
    state.counters["allocs_per_call"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void PlaySoundHit(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    if (!Loaded(state, SoundManager::tiroAssault1, "tiro assault 1")) return;
    scene.WarmUp("tiroAssault1");
    const long long before = bench::AllocationCount();
    for (auto _ : state) SoundManager::PlaySound("tiroAssault1", scene.speaker);
    Report(state, before);
}
BENCHMARK(PlaySoundHit)->ArgName("device")->Arg(0)->Arg(1);

void PlaySoundSharedSource(benchmark::State& state) {
    Scene scene(false);
    if (!Loaded(state, SoundManager::zPersegue7, "zombie-persegue-7")) return;
    scene.WarmUp("zPersegue7");
    const long long before = bench::AllocationCount();
    for (auto _ : state) SoundManager::PlaySound("zPersegue7", nullptr);
    Report(state, before);
}
BENCHMARK(PlaySoundSharedSource);

void PlaySoundMiss(benchmark::State& state) {
    Scene scene(false);
    const long long before = bench::AllocationCount();
    for (auto _ : state) SoundManager::PlaySound("ZPersegue7", scene.speaker);
    Report(state, before);
}
BENCHMARK(PlaySoundMiss);

// Footsteps: the name is put together per call ("step" + a draw).
void PlayRandomStep(benchmark::State& state) {
    Scene scene(false);
    auto& steps = scene.runtime.CreateGameObject("feet").AddComponent<PlayRandomSound>();
    steps.minIndex = 1;
    steps.maxIndex = 6;
    steps.src = scene.speaker;
    if (!Loaded(state, SoundManager::step3, "step-3")) return;
    for (int i = 0; i < 2 * engine::AudioWorld::MAX_VOICES; ++i) steps.PlaySound("step");
    const long long before = bench::AllocationCount();
    for (auto _ : state) steps.PlaySound("step");
    Report(state, before);
}
BENCHMARK(PlayRandomStep);

}  // namespace

BENCHMARK_MAIN();
