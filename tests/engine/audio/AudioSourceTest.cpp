/*
 * Drives audio sources through a Runtime frame by frame and checks when they sound, how loud and
 * from where. A test sets up a source with a generated clip, starts it, steps the runtime, then
 * compares what the source reports with the voices the AudioWorld tracks and, in many tests, with
 * those its device is playing. The Sound fixture owns the runtime, so voices do not carry over
 * between tests. Position and volume changes are read back only after a further step.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Rounds the frame count to the nearest whole one, since a float product may land just under it:
// 0.13 s at 8000 Hz is 1040 frames. The 440 Hz sine peaks at 12000, well inside the 16-bit range.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 8000) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate))));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(
            12000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * static_cast<double>(i) / rate));
    return AudioClip::CreateFromSamples("tone", std::move(pcm), rate, 1).Value();
}

class Sound : public ::testing::Test {
protected:
    void SetUp() override { runtime.Step(); }
    // The time scale is global and outlives the runtime, so a test that sets it to 0 would
    // otherwise freeze the ones after it.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    AudioSource& MakeSource(const std::string& name = "speaker") {
        return runtime.CreateGameObject(name).AddComponent<AudioSource>();
    }
    AudioWorld& world() { return runtime.GetOrAddSubsystem<AudioWorld>(); }
    // Frames until the source falls silent, up to `limit`; -1 if it never does.
    int FramesUntilSilent(const AudioSource& source, int limit = 200) {
        for (int frame = 1; frame <= limit; ++frame) {
            runtime.Step();
            if (!source.isPlaying()) return frame;
        }
        return -1;
    }

    Runtime runtime;
};

struct LengthCase {
    float pitch;
    float timeScale;
    int silentAtFrame;  // with 1/60 s frames, 0.13 s of clip lasts 0.13 / pitch of real time
};

class ClipLength : public Sound, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(ClipLength, PlaysForItsLengthOverPitchInUnscaledTime) {
    const LengthCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    AudioSource& source = MakeSource();
    source.clip = Tone(0.13f);
    source.pitch = c.pitch;
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // 0.13 s is 7.8 frames of 1/60 s, so 8 counted frames plus the uncounted first give 9. Pitch 2
    // needs 3.9, giving 5, and pitch 0.5 needs 15.6, giving 17. A time scale of 0 still gives 9
    // because playback follows unscaled time.
    EXPECT_EQ(FramesUntilSilent(source), c.silentAtFrame);
    EXPECT_EQ(world().VoiceCount(), 0);
}

// The first frame after Play counts no time: the sound starts within it.
INSTANTIATE_TEST_SUITE_P(Pitches, ClipLength,
                         ::testing::Values(LengthCase{1.0f, 1.0f, 9}, LengthCase{2.0f, 1.0f, 5},
                                           LengthCase{0.5f, 1.0f, 17}, LengthCase{1.0f, 0.0f, 9}));

TEST_F(Sound, LoopsUntilStoppedAndRestartsOnPlay) {
    AudioSource& source = MakeSource();
    source.clip = Tone(0.05f);
    source.loop = true;
    source.Play();
    // -1 is the passing result: 30 frames are about half a second, roughly ten times the clip's
    // length.
    EXPECT_EQ(FramesUntilSilent(source, 30), -1);
    const auto before = world().VoicesOf(source);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_LT(before[0].elapsed, 0.05);  // wrapped, not growing without bound

    source.Play();  // from the top, still one voice
    ASSERT_EQ(world().VoiceCount(source), 1);
    EXPECT_EQ(world().VoicesOf(source)[0].elapsed, 0.0);

    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(world().DeviceVoicesPlaying(), 0);
}

TEST_F(Sound, OneShotsOverlapTheClipAndEachOther) {
    AudioSource& source = MakeSource();
    source.clip = Tone(1.0f);
    source.loop = true;
    const auto shot = Tone(0.1f);

    source.Play();
    source.PlayOneShot(shot);
    source.PlayOneShot(shot, 0.5f);
    EXPECT_EQ(source.voiceCount(), 3);
    ASSERT_TRUE(world().IsOpen());
    EXPECT_EQ(world().DeviceVoicesPlaying(), 3);

    // Play() replaces the main clip only.
    source.Play();
    EXPECT_EQ(source.voiceCount(), 3);

    // The one-shots end on their own; the looping clip goes on.
    runtime.Run(10);
    EXPECT_EQ(source.voiceCount(), 1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(world().DeviceVoicesPlaying(), 1);

    // One-shots alone keep the source playing; Stop() ends them too.
    source.Stop();
    source.PlayOneShot(shot);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(Sound, NullClipsAndDisabledSourcesPlayNothing) {
    AudioSource& source = MakeSource();
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());

    source.clip = Tone(1.0f);
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(source.clip);
    EXPECT_FALSE(source.isPlaying());
}

struct SilenceCase {
    const char* name;
    std::function<void(AudioSource&)> act;
};

class Silencing : public Sound, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(Silencing, StopsEveryVoiceOfTheSource) {
    AudioSource& source = MakeSource();
    AudioSource& other = MakeSource("other");
    // Both sources share one clip, so stopping voices by clip instead of by source would silence
    // the other one too.
    source.clip = other.clip = Tone(1.0f);
    source.Play();
    source.PlayOneShot(source.clip);
    other.Play();

    GetParam().act(source);
    // The step allows for ways that take effect only at the next frame. Of three voices, the two
    // of source must be gone.
    runtime.Step();
    EXPECT_EQ(world().VoiceCount(), 1);
    EXPECT_TRUE(other.isPlaying());
    EXPECT_EQ(world().DeviceVoicesPlaying(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Silencing,
    ::testing::Values(SilenceCase{"DisableComponent", [](AudioSource& s) { s.SetEnabled(false); }},
                      SilenceCase{"DeactivateObject",
                                  [](AudioSource& s) { s.gameObject().SetActive(false); }},
                      SilenceCase{"DestroyObject", [](AudioSource& s) { Destroy(s.gameObject()); }},
                      SilenceCase{"DestroyComponent", [](AudioSource& s) { Destroy(s); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sound, PlaysOnEnableWhenAsked) {
    GameObject& object = runtime.CreateGameObject("ambient");
    // The object is inactive while the component is added, so clip and playOnAwake are in place
    // before it is first enabled. Activation must start the sound at once, without a step.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = Tone(1.0f);
    source.playOnAwake = true;
    EXPECT_FALSE(source.isPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
}

struct SpatialCase {
    const char* name;
    Vector3 sourcePosition;
    float listenerYaw;  // degrees about +Y
    float spatialBlend;
    float expectedGain;
    // In the listener's own space, where +Z is ahead and +X is right: a source at +X lies at (0,
    // 0, 1) for a listener turned 90 degrees.
    Vector3 expectedDirection;
};

class Spatial : public Sound, public ::testing::WithParamInterface<SpatialCase> {};

TEST_P(Spatial, FadesAndPansFromTheListener) {
    const SpatialCase& c = GetParam();
    GameObject& ears = runtime.CreateGameObject("camera");
    ears.AddComponent<AudioListener>();
    ears.transform().SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    ears.transform().SetEulerAngles(Vector3(0.0f, c.listenerYaw, 0.0f));

    AudioSource& source = MakeSource();
    source.clip = Tone(1.0f);
    source.loop = true;
    source.volume = 0.8f;
    source.spatialBlend = c.spatialBlend;
    source.minDistance = 1.0f;
    source.maxDistance = 10.0f;
    source.transform().SetPosition(c.sourcePosition);
    source.Play();
    runtime.Step();

    const auto voices = world().VoicesOf(source);
    ASSERT_EQ(voices.size(), 1u);
    // The expected gain is volume times a mix of 1 and the attenuation, weighted by spatialBlend.
    // HalfFlat at distance 4 has attenuation 0.25, so 0.5 * 1 + 0.5 * 0.25 = 0.625, times 0.8 is
    // 0.5; its direction is the normalized midpoint of straight ahead and right.
    EXPECT_NEAR(voices[0].gain, c.expectedGain, 1e-4f);
    EXPECT_NEAR(voices[0].direction.x, c.expectedDirection.x, 1e-4f);
    EXPECT_NEAR(voices[0].direction.y, c.expectedDirection.y, 1e-4f);
    EXPECT_NEAR(voices[0].direction.z, c.expectedDirection.z, 1e-4f);

    // Volumes set later reach the playing voice at the next update.
    world().SetEffectsVolume(0.5f);
    runtime.Step();
    EXPECT_NEAR(world().VoicesOf(source)[0].gain, c.expectedGain * 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, Spatial,
    ::testing::Values(
        SpatialCase{"RightOfListener", {4.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 0.8f / 4.0f, {1.0f, 0.0f, 0.0f}},
        SpatialCase{"AheadOfTurnedListener", {4.0f, 0.0f, 0.0f}, 90.0f, 1.0f, 0.2f, {0.0f, 0.0f, 1.0f}},
        SpatialCase{"InsideMinDistance", {0.0f, 0.5f, 0.0f}, 0.0f, 1.0f, 0.8f, {0.0f, 1.0f, 0.0f}},
        SpatialCase{"BeyondMaxDistance", {0.0f, 0.0f, -40.0f}, 0.0f, 1.0f, 0.08f, {0.0f, 0.0f, -1.0f}},
        SpatialCase{"Flat", {4.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.8f, {0.0f, 0.0f, 1.0f}},
        SpatialCase{
            "HalfFlat", {4.0f, 0.0f, 0.0f}, 0.0f, 0.5f, 0.8f * 0.625f, {0.70710678f, 0.0f, 0.70710678f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Gain is minDist over distance, with distance held between the two limits: 2 / 10 = 0.2 at 10 and
// still at 50. A minimum of 0 gives full gain instead of 0 / 5, and so does a maximum below the
// minimum.
TEST(AudioAttenuation, InverseDistanceClampedAtBothEnds) {
    struct Case {
        float distance, minDist, maxDist, gain;
    };
    for (const Case& c :
         {Case{0.0f, 1.0f, 10.0f, 1.0f}, Case{2.0f, 1.0f, 10.0f, 0.5f}, Case{10.0f, 2.0f, 10.0f, 0.2f},
          Case{50.0f, 2.0f, 10.0f, 0.2f}, Case{5.0f, 0.0f, 10.0f, 1.0f}, Case{5.0f, 4.0f, 1.0f, 1.0f}})
        EXPECT_FLOAT_EQ(AudioSource::Attenuation(c.distance, c.minDist, c.maxDist), c.gain)
            << c.distance << " " << c.minDist << " " << c.maxDist;
}

TEST_F(Sound, AFullPoolGivesTheOldestOneShotsVoiceAway) {
    AudioSource& music = MakeSource("music");
    music.clip = Tone(1.0f);
    music.loop = true;
    music.Play();
    AudioSource& source = MakeSource();
    const auto shot = Tone(1.0f);
    // No frame runs in between, so no shot ends by itself. With the music there are MAX_VOICES + 6
    // requests, and the six surplus ones must displace one-shots, not the looping clip, though it
    // is the oldest voice.
    for (int i = 0; i < AudioWorld::MAX_VOICES + 5; ++i) source.PlayOneShot(shot);
    EXPECT_EQ(world().VoiceCount(), AudioWorld::MAX_VOICES);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(world().DeviceVoicesPlaying(), AudioWorld::MAX_VOICES);
}

TEST_F(Sound, WithoutADeviceSoundsAreTrackedSilentlyAfterOneWarning) {
    LogCapture log;
    world().SetDeviceName("no such device");
    AudioSource& source = MakeSource();
    source.clip = Tone(0.13f);
    source.Play();
    source.PlayOneShot(source.clip);
    EXPECT_FALSE(world().IsOpen());
    EXPECT_EQ(log.Count(LogLevel::WARNING, "No audio device could be opened; the game runs without sound."),
              1);
    // Two sounds were started and only one entry exists, so the failed opening is not reported for
    // each; the explicit Open() at the end must not add another.
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(source.voiceCount(), 2);
    // The same 9 frames ClipLength expects for this clip, so timing does not depend on a device.
    EXPECT_EQ(FramesUntilSilent(source), 9);
    EXPECT_FALSE(world().Open());
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(Sound, SceneUnloadSilencesEverything) {
    AudioSource& source = MakeSource();
    source.clip = Tone(1.0f);
    source.Play();
    // Called directly with no step after it, so the voices must be gone by the time it returns.
    world().OnSceneUnload();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(world().DeviceVoicesPlaying(), 0);
}

}  // namespace
}  // namespace engine
