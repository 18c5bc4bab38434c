// The whole path to the speakers: a table sound played through the sound manager comes out
// of OpenAL Soft's mixer, which writes a wave file here instead of using a device (the
// engine's audio tests' set-up, linked in, routes it there before the library's first call).

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "game/audio/SoundManager.h"
#include "tests/engine/audio/AudioTestOutput.h"

namespace {

TEST(SoundOutput, APlayedTableSoundIsMixedIntoTheOutput) {
    auto memory = engine::SettingsStore::CreateMemoryOnly();
    engine::SettingsStore::SetInstance(memory.get());
    engine::SetAssetRoot(HORDA_TEST_ASSET_ROOT);
    {
        engine::Runtime runtime;
        runtime.CreateGameObject("camera").AddComponent<engine::AudioListener>();
        engine::GameObject& sounds = runtime.CreateGameObject("sounds");
        sounds.AddComponent<engine::AudioSource>().playOnAwake = false;
        sounds.AddComponent<SoundManager>();
        ASSERT_NE(SoundManager::tiroPistola1, nullptr) << "the clip \"tiro pistola 1\" was not generated";

        SoundManager::PlaySound("tiroPistola1", nullptr);
        ASSERT_TRUE(horda::test::MixIntoWaveOutput(runtime)) << "the audio device did not open";
    }
    engine::SetAssetRoot({});
    engine::SettingsStore::SetInstance(nullptr);

    auto written = horda::test::ReadWaveOutput();
    ASSERT_TRUE(written) << written.ErrorText();
    ASSERT_FALSE(written.Value()->pcm().empty());
    const horda::test::WaveLevels levels = horda::test::MeasureStereo(*written.Value());
    EXPECT_GT(levels.peak, 1000) << "the output is silent";
    EXPECT_GT(levels.MeanSquare(), 1.0e4);
}

}  // namespace
