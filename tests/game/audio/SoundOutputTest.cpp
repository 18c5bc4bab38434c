// The whole path to the speakers: a table sound played through the sound manager comes out
// of OpenAL Soft's mixer. The mixer writes a wave file here instead of using a device; its
// configuration must be in place before the library's first call, hence the static set-up.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "game/audio/SoundManager.h"

namespace {

struct WaveOutput {
    std::filesystem::path folder;
    std::filesystem::path wave;

    WaveOutput() {
        folder = std::filesystem::temp_directory_path() / ("horda_game_audio_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        wave = folder / "out.wav";
        const auto conf = folder / "alsoft.conf";
        std::ofstream out(conf);
        out << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 22050\n"
               "hrtf = false\n[wave]\nfile = "
            << wave.string() << "\n";
        out.close();
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_LOGLEVEL", "0", 1);
    }
    ~WaveOutput() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

WaveOutput& Output() {
    static WaveOutput output;
    return output;
}
[[maybe_unused]] const bool prepared = (Output(), true);

TEST(SoundOutput, APlayedTableSoundIsMixedIntoTheOutput) {
    auto memory = engine::SettingsStore::CreateMemoryOnly();
    engine::SettingsStore::SetCurrent(memory.get());
    engine::SetAssetRoot(HORDA_TEST_ASSET_ROOT);
    {
        engine::Runtime runtime;
        runtime.CreateGameObject("camera").AddComponent<engine::AudioListener>();
        engine::GameObject& sounds = runtime.CreateGameObject("sounds");
        sounds.AddComponent<engine::AudioSource>().playOnAwake = false;
        sounds.AddComponent<SoundManager>();
        ASSERT_NE(SoundManager::tiroPistola1, nullptr) << "the clip \"tiro pistola 1\" was not generated";

        SoundManager::PlaySound("tiroPistola1", nullptr);
        runtime.Step();
        engine::AudioWorld& world = runtime.GetOrAddSubsystem<engine::AudioWorld>();
        ASSERT_TRUE(world.IsOpen());
        // The writer mixes at the device's real rate; give it a few of its periods.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        runtime.Step();
        world.Close();  // the writer completes the file's header when the device closes
    }
    engine::SetAssetRoot({});
    engine::SettingsStore::SetCurrent(nullptr);

    auto written = engine::AudioClip::LoadFile(Output().wave, "out");
    ASSERT_TRUE(written) << written.ErrorText();
    const auto& pcm = written.Value()->pcm();
    ASSERT_FALSE(pcm.empty());
    int peak = 0;
    double energy = 0.0;
    for (const std::int16_t s : pcm) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        energy += static_cast<double>(s) * s;
    }
    EXPECT_GT(peak, 1000) << "the output is silent";
    EXPECT_GT(energy / static_cast<double>(pcm.size()), 1.0e4);
}

}  // namespace
