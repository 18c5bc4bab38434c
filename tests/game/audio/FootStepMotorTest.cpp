// Footstep timing at a fixed frame time: which frames step while walking, running,
// stopping and jumping.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "AudioScene.h"
#include "engine/core/Time.h"
#include "game/audio/FootStepMotor.h"

namespace {

using audiotest::AudioScene;

// A motor whose legs the test moves.
class ScriptedLegs : public FootStepMotor {
public:
    bool walking = false;
    bool running = false;
    bool grounded = true;
    bool IsWalking() override { return walking; }
    bool IsRunning() override { return running; }
    bool IsGrounded() override { return grounded; }
};

class FootSteps : public AudioScene {
protected:
    ScriptedLegs* legs = nullptr;
    int frame = 0;
    std::vector<int> stepFrames;

    FootSteps() {
        CreateManagerWithLongClips();
        Make(0.5f);
    }
    ~FootSteps() override { engine::Time::SetTimeScale(1.0f); }

    /// A fresh motor walking in steps of `stepTime`, configured before it wakes.
    void Make(float stepTime) {
        if (legs) legs->gameObject().SetActive(false);
        engine::GameObject& player = runtime.CreateGameObject("player");
        player.SetActive(false);
        legs = &player.AddComponent<ScriptedLegs>();
        legs->stepTime = stepTime;
        legs->soundName = "step";
        legs->minIndex = 1;
        legs->maxIndex = 6;
        player.SetActive(true);
    }

    /// Runs `n` frames of `dt`, noting each frame in which a step sounded (a new voice).
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            const int before = Shared().voiceCount();
            runtime.Step(dt);
            ++frame;
            const int after = Shared().voiceCount();
            ASSERT_LE(after - before, 1) << "frame " << frame;
            if (after > before) stepFrames.push_back(frame);
        }
    }
};

TEST_F(FootSteps, StandingIsSilentAndWalkingStepsAtOnceThenTwiceEachInterval) {
    Frames(6, 0.125f);
    EXPECT_TRUE(stepFrames.empty());
    frame = 0;  // number from the first walking frame
    legs->walking = true;
    Frames(13, 0.125f);
    EXPECT_EQ(stepFrames, (std::vector<int>{1, 4, 5, 8, 9, 12, 13}));
}

TEST_F(FootSteps, RunningHalvesTheStepTimeAndStoppingRestoresIt) {
    Make(1.0f);
    ScriptedLegs& motor = *legs;
    motor.walking = true;
    EXPECT_FLOAT_EQ(motor.startStepTime, 1.0f);

    Frames(9, 0.125f);  // walking: 1, then 8 and 9
    EXPECT_EQ(stepFrames, (std::vector<int>{1, 8, 9}));

    stepFrames.clear();
    motor.running = true;
    Frames(1, 0.125f);  // frame 10: at once, on a fresh half-length countdown
    EXPECT_FLOAT_EQ(motor.stepTime, 0.5f);
    EXPECT_FLOAT_EQ(motor.GetPlaySoundTimer()->tempoInicial(), 0.5f);
    Frames(4, 0.125f);  // then every 0.5 s: 13 and 14
    EXPECT_EQ(stepFrames, (std::vector<int>{10, 13, 14}));

    stepFrames.clear();
    motor.running = false;
    Frames(1, 0.125f);  // frame 15: back to walking, at once
    EXPECT_FLOAT_EQ(motor.stepTime, 1.0f);
    EXPECT_FLOAT_EQ(motor.GetPlaySoundTimer()->tempoInicial(), 1.0f);
    Frames(8, 0.125f);
    EXPECT_EQ(stepFrames, (std::vector<int>{15, 22, 23}));
}

TEST_F(FootSteps, InTheAirStepsStopAndLandingStepsAtOnce) {
    legs->walking = true;
    Frames(2, 0.125f);  // 1 steps; countdown part-way
    legs->grounded = false;
    Frames(6, 0.125f);
    EXPECT_EQ(stepFrames, std::vector<int>{1});
    EXPECT_FLOAT_EQ(legs->GetPlaySoundTimer()->tempoRestante, 0.5f);  // held full
    legs->grounded = true;
    Frames(1, 0.125f);
    EXPECT_EQ(stepFrames, (std::vector<int>{1, 9}));
}

TEST_F(FootSteps, NoStepsWhileTimeStandsStillAndOneAtOnceWhenItMovesAgain) {
    Frames(2, 0.125f);  // standing: the countdown is full
    engine::Time::SetTimeScale(0.0f);
    legs->walking = true;  // a move key held in the pause
    Frames(4, 0.125f);
    legs->running = true;
    Frames(4, 0.125f);
    EXPECT_TRUE(stepFrames.empty());
    engine::Time::SetTimeScale(1.0f);
    Frames(1, 0.125f);
    EXPECT_EQ(stepFrames, std::vector<int>{11});
}

TEST_F(FootSteps, StepsAreTheNumberedSoundsOnTheConfiguredSource) {
    auto& boots = CreateSource("boots");
    legs->src = boots;
    legs->walking = true;
    std::set<const engine::AudioClip*> allowed = {SoundManager::step1.get(), SoundManager::step2.get(),
                                                  SoundManager::step3.get(), SoundManager::step4.get(),
                                                  SoundManager::step5.get()};
    for (int i = 0; i < 40; ++i) {
        engine::Clock::SetFixedMillisecond(i * 37 % 1000);
        runtime.Step(0.125f);
    }
    const auto steps = OneShots(boots);
    EXPECT_EQ(steps.size(), 20u);  // 1, then two per 0.5 s
    for (const auto* clip : steps) EXPECT_TRUE(allowed.count(clip));
    EXPECT_EQ(Shared().voiceCount(), 0);
}

TEST_F(FootSteps, DisablingUnsubscribesFromTheCountdown) {
    legs->walking = true;
    Frames(1, 0.125f);
    EXPECT_EQ(legs->GetPlaySoundTimer()->OnTimerEnd.Count(), 1);
    legs->SetEnabled(false);
    EXPECT_EQ(legs->GetPlaySoundTimer()->OnTimerEnd.Count(), 0);
    legs->SetEnabled(true);
    legs->SetEnabled(false);
    legs->SetEnabled(true);
    EXPECT_EQ(legs->GetPlaySoundTimer()->OnTimerEnd.Count(), 1);
}

}  // namespace
