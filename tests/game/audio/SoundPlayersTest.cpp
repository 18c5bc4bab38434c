// The event-driven players, the chance player, the ambient random player and the numbered
// random sound, all decided by the clock's millisecond.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AudioScene.h"
#include "engine/core/Log.h"
#include "game/audio/PlayRandomSound.h"
#include "game/audio/PlaySoundOnEvent.h"
#include "game/audio/RandomPlaySoundOnEvent.h"
#include "game/audio/RandomSoundPlayer.h"
#include "game/audio/SoundPlayer.h"

namespace {

using audiotest::AudioScene;
using engine::AudioSource;
using engine::Clock;
using Clips = std::vector<const engine::AudioClip*>;

using EventPlayers = AudioScene;

TEST_F(EventPlayers, PlayTheGivenNameOnTheSharedSource) {
    CreateManagerWithLongClips();
    auto& object = runtime.CreateGameObject("wired");
    auto& own = object.AddComponent<AudioSource>();  // ignored: these players always use the shared one
    object.AddComponent<SoundPlayer>().PlayAudio("cashRegister");
    object.AddComponent<PlaySoundOnEvent>().PlaySound("explosao1");
    object.GetComponent<PlaySoundOnEvent>()->PlaySound("Explosao1");
    EXPECT_EQ(OneShots(Shared()), (Clips{SoundManager::cashRegister.get(), SoundManager::explosao1.get()}));
    EXPECT_EQ(own.voiceCount(), 0);
}

class ChanceCase : public AudioScene, public ::testing::WithParamInterface<float> {};

// For every millisecond of the clock the decision is soundPct > r, r being the first draw
// after reseeding from that millisecond; so 0 never plays, 100 always does.
TEST_P(ChanceCase, PlaysWhenThePercentBeatsTheDrawOfThatMillisecond) {
    const float pct = GetParam();
    CreateManagerWithLongClips();
    auto& chance = runtime.CreateGameObject("chance").AddComponent<RandomPlaySoundOnEvent>();
    chance.soundPct = pct;
    int plays = 0;
    for (int ms = 0; ms < 1000; ++ms) {
        Clock::SetFixedMillisecond(ms);
        const bool expected = pct > static_cast<float>(PercentDrawAt(ms));
        for (int call = 0; call < 2; ++call) {  // two calls in one millisecond decide alike
            Shared().Stop();
            chance.PlaySoundAtRandom("zAttack3");
            ASSERT_EQ(Shared().voiceCount(), expected ? 1 : 0) << "ms " << ms << " call " << call;
        }
        plays += expected ? 1 : 0;
    }
    if (pct == 0.0f) {
        EXPECT_EQ(plays, 0);
    }
    if (pct == 100.0f) {
        EXPECT_EQ(plays, 1000);
    }
    if (pct == 30.0f) {
        EXPECT_GT(plays, 200);
        EXPECT_LT(plays, 400);
    }
}

INSTANTIATE_TEST_SUITE_P(Percents, ChanceCase, ::testing::Values(0.0f, 30.0f, 100.0f));

class NumberedSound : public AudioScene {
protected:
    const SoundManager::Clip* zAttack[6] = {nullptr,
                                            &SoundManager::zAttack1,
                                            &SoundManager::zAttack2,
                                            &SoundManager::zAttack3,
                                            &SoundManager::zAttack4,
                                            &SoundManager::zAttack5};
};

TEST_F(NumberedSound, AppendsADrawFromMinToBelowMax) {
    CreateManagerWithLongClips();
    AudioSource& mouth = CreateSource("zombie");
    auto& random = runtime.CreateGameObject("r").AddComponent<PlayRandomSound>();
    random.minIndex = 1;
    random.maxIndex = 6;
    random.src = mouth;
    std::set<int> seen;
    for (int ms = 0; ms < 1000; ++ms) {
        Clock::SetFixedMillisecond(ms);
        engine::Random::InitState(ms);
        const int n = engine::Random::Range(1, 6);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 5);
        seen.insert(n);
        mouth.Stop();
        random.PlaySound("zAttack");
        ASSERT_EQ(OneShots(mouth), Clips{zAttack[n]->get()}) << "ms " << ms;
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Shared().voiceCount(), 0);
}

TEST_F(NumberedSound, NoSourceMeansTheSharedOneAndBigNumbersAreWrittenInFull) {
    CreateManagerWithLongClips();
    auto& random = runtime.CreateGameObject("r").AddComponent<PlayRandomSound>();
    random.minIndex = 10;
    random.maxIndex = 11;
    random.PlaySound("zPersegue");
    EXPECT_EQ(OneShots(Shared()), Clips{SoundManager::zPersegue10.get()});

    random.minIndex = 6;  // "step6" is not a sound
    random.maxIndex = 7;
    Shared().Stop();
    random.PlaySound("step");
    EXPECT_EQ(Shared().voiceCount(), 0);
    random.PlaySound(std::string(200, 'x'));  // far past any name: nothing, and no overflow
    EXPECT_EQ(Shared().voiceCount(), 0);
}

class AmbientVoice : public AudioScene {
protected:
    AudioSource* mouth = nullptr;

    /// A zombie with its own source and an ambient player over two names, created at `ms`.
    RandomSoundPlayer& CreateZombie(float chance, int ms) {
        Clock::SetFixedMillisecond(ms);
        engine::GameObject& zombie = runtime.CreateGameObject("zombie");
        zombie.SetActive(false);  // configure before it wakes, as scene data does
        mouth = &zombie.AddComponent<AudioSource>();
        mouth->playOnAwake = false;
        auto& player = zombie.AddComponent<RandomSoundPlayer>();
        player.audioChance = chance;
        player.checkEvery = 1.0f;
        player.audioNames = {"zPersegue1", "zPersegue2", "zPersegue3"};
        zombie.SetActive(true);
        return player;
    }
    /// What the check at millisecond `ms` picks (index, r).
    static std::pair<int, int> DrawsAt(int ms) {
        engine::Random::InitState(ms);
        const int index = engine::Random::Range(0, 3);
        return {index, engine::Random::Range(0, 100)};
    }
    const SoundManager::Clip* Names(int index) const {
        const SoundManager::Clip* clips[] = {&SoundManager::zPersegue1, &SoundManager::zPersegue2,
                                             &SoundManager::zPersegue3};
        return clips[index];
    }
};

TEST_F(AmbientVoice, ChecksAtOnceThenEveryIntervalOnItsOwnSource) {
    CreateManagerWithLongClips();
    const int ms = 417;
    const auto [index, r] = DrawsAt(ms);
    RandomSoundPlayer& player = CreateZombie(100.0f, ms);
    EXPECT_EQ(player.src.Get(), mouth);
    EXPECT_EQ(OneShots(*mouth), Clips{Names(index)->get()});  // the frame it is created
    EXPECT_EQ(Shared().voiceCount(), 0);
    (void)r;

    for (int i = 0; i < 3; ++i) runtime.Step(0.25f);
    EXPECT_EQ(mouth->voiceCount(), 1);
    runtime.Step(0.25f);  // 1 s of game time
    runtime.Step(0.25f);
    EXPECT_EQ(mouth->voiceCount(), 2);
}

TEST_F(AmbientVoice, PlaysWhenTheChanceIsAtLeastTheDraw) {
    CreateManagerWithLongClips();
    // Two clock readings: one whose draw is 0 (even a chance of 0 plays) and one above 50.
    int zeroAt = -1;
    int highAt = -1;
    for (int ms = 0; ms < 1000 && (zeroAt < 0 || highAt < 0); ++ms) {
        const int r = DrawsAt(ms).second;
        if (r == 0 && zeroAt < 0) zeroAt = ms;
        if (r > 50 && highAt < 0) highAt = ms;
    }
    ASSERT_GE(zeroAt, 0);
    ASSERT_GE(highAt, 0);
    CreateZombie(0.0f, zeroAt);
    EXPECT_EQ(mouth->voiceCount(), 1);
    CreateZombie(50.0f, highAt);
    EXPECT_EQ(mouth->voiceCount(), 0);
    CreateZombie(static_cast<float>(DrawsAt(highAt).second), highAt);  // equal plays
    EXPECT_EQ(mouth->voiceCount(), 1);
}

TEST_F(AmbientVoice, DeactivationEndsTheChecksForGood) {
    CreateManagerWithLongClips();
    RandomSoundPlayer& player = CreateZombie(100.0f, 3);
    runtime.Step(0.5f);
    player.gameObject().SetActive(false);
    player.gameObject().SetActive(true);
    for (int i = 0; i < 12; ++i) runtime.Step(0.5f);
    EXPECT_EQ(mouth->voiceCount(), 0);  // its voices stopped with it, and none came after
}

TEST_F(AmbientVoice, AnEmptyListIsReportedOnceAndStaysQuiet) {
    CreateManagerWithLongClips();
    engine::LogCapture log;
    engine::GameObject& zombie = runtime.CreateGameObject("mute");
    zombie.SetActive(false);
    zombie.AddComponent<AudioSource>().playOnAwake = false;
    zombie.AddComponent<RandomSoundPlayer>().audioChance = 100.0f;
    zombie.SetActive(true);
    for (int i = 0; i < 10; ++i) runtime.Step(0.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR, "RandomSoundPlayer on 'mute' has no audio names"), 1);
    EXPECT_EQ(world.VoiceCount(), 0);
}

}  // namespace
