/*
 * Follows sound from a playing source to the samples that leave the mixer. The parameterised test
 * puts a tone on one side of a turned listener, has the helpers mix it into a wave file, then
 * reads the file back and compares the energy of the two channels. The plain tests look at the
 * audio world's state instead: volumes are held to their range, and a source still plays while the
 * output is switched off.
 */
#include "engine/audio/AudioWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioTestOutput.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// A 330 Hz mono tone peaking at 16000, about half the 16-bit range. Its length is seconds times
// rate: 0.5 s at 22050 Hz gives 11025 samples.
std::shared_ptr<AudioClip> Sine(float seconds, int rate) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(
            16000.0 * std::sin(2.0 * 3.14159265358979 * 330.0 * static_cast<double>(i) / rate));
    return AudioClip::CreateFromSamples("sine", std::move(pcm), rate, 1).Value();
}

struct PanCase {
    const char* name;
    float x;  // source position on the listener's right (+) or left (-)
    bool rightLouder;
};

class WaveOutput : public ::testing::TestWithParam<PanCase> {};

// The whole path, device included: a tone played on a spatial source comes out of the
// mixer, and on the side of the listener where the source stands.
TEST_P(WaveOutput, WritesTheToneOnTheSourcesSide) {
    const PanCase& c = GetParam();
    {
        Runtime runtime;
        GameObject& camera = runtime.CreateGameObject("camera");
        camera.AddComponent<AudioListener>();
        // Turned round, so a mistake in handedness or in the listener's rotation shows.
        camera.transform().SetEulerAngles(Vector3(0.0f, 180.0f, 0.0f));
        // Away from the origin on purpose: the cases put the source at world x 7 and 13, both
        // positive, so ignoring the listener's position would put both on one side and fail one
        // case.
        camera.transform().SetPosition(Vector3(10.0f, 0.0f, 10.0f));

        AudioSource& source = runtime.CreateGameObject("speaker").AddComponent<AudioSource>();
        source.clip = Sine(0.5f, 22050);
        // Looping keeps the tone going however long the mixing takes.
        source.loop = true;
        source.spatialBlend = 1.0f;
        // The listener faces -Z, so its right is world -X.
        source.transform().SetPosition(Vector3(10.0f - c.x, 0.0f, 10.0f));
        source.Play();
        ASSERT_TRUE(horda::test::MixIntoWaveOutput(runtime)) << "the audio device did not open";
    }

    auto written = horda::test::ReadWaveOutput();
    ASSERT_TRUE(written) << written.ErrorText();
    const AudioClip& out = *written.Value();
    ASSERT_EQ(out.channels(), 2);
    ASSERT_GT(out.samples(), 0);
    const horda::test::WaveLevels e = horda::test::MeasureStereo(out);
    EXPECT_GT(e.peak, 1000) << "the output is silent";
    // The levels are sums of squares, so a factor of 2 in energy is about 1.41 in amplitude.
    if (c.rightLouder)
        EXPECT_GT(e.right, 2.0 * e.left);
    else
        EXPECT_GT(e.left, 2.0 * e.right);
}

INSTANTIATE_TEST_SUITE_P(Sides, WaveOutput,
                         ::testing::Values(PanCase{"Right", 3.0f, true}, PanCase{"Left", -3.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioWorldVolume, MasterAndEffectsStayWithinRange) {
    Runtime runtime;
    AudioWorld& world = runtime.GetOrAddSubsystem<AudioWorld>();
    world.SetMasterVolume(1.5f);
    world.SetEffectsVolume(-1.0f);
    EXPECT_EQ(world.masterVolume(), 1.0f);
    EXPECT_EQ(world.effectsVolume(), 0.0f);
    AudioSource& source = runtime.CreateGameObject("s").AddComponent<AudioSource>();
    source.clip = Sine(0.5f, 8000);
    source.Play();
    // The source must still own a voice here; the effects volume, raised from -1 to 0, silences
    // it.
    EXPECT_EQ(world.VoicesOf(source).at(0).gain, 0.0f);
    EXPECT_TRUE(source.isPlaying());  // silent is not stopped
}

TEST(AudioWorldOutput, DisabledOutputNeverOpensAndStaysQuiet) {
    // Made before the runtime, so messages from its creation are captured too.
    LogCapture log;
    Runtime runtime;
    AudioWorld& world = runtime.GetOrAddSubsystem<AudioWorld>();
    world.SetOutputEnabled(false);
    AudioSource& source = runtime.CreateGameObject("s").AddComponent<AudioSource>();
    source.clip = Sine(0.5f, 8000);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(world.IsOpen());
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace engine
