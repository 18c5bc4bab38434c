// The player's footsteps with the real input manager and first-person controller: keys
// walk and run, the controller's ground ray decides whether the feet touch anything.

#include <gtest/gtest.h>

#include "AudioScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/PlayerFootStepMotor.h"
#include "game/player/FirstPersonController.h"

namespace {

using audiotest::KeyboardAudioScene;
using engine::Key;
using engine::Vector3;

class PlayerSteps : public KeyboardAudioScene {
protected:
    engine::GameObject* player = nullptr;
    PlayerFootStepMotor* feet = nullptr;

    ~PlayerSteps() override { FirstPersonController::Instance = nullptr; }

    /// A floor under the origin and a player standing on it (its ray reaches the floor).
    void BuildPlayer(bool withController) {
        auto& floor = runtime.CreateGameObject("floor").AddComponent<engine::BoxCollider>();
        floor.size = Vector3(40.0f, 1.0f, 40.0f);
        floor.transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));

        player = &runtime.CreateGameObject("player");
        player->SetActive(false);
        player->transform().SetPosition(Vector3(0.0f, 1.0f, 0.0f));
        if (withController) {
            auto& body = player->AddComponent<engine::Rigidbody>();
            body.isKinematic = true;  // the test places the player itself
            body.useGravity = false;
            player->AddComponent<FirstPersonController>();
        }
        feet = &player->AddComponent<PlayerFootStepMotor>();
        feet->stepTime = 0.5f;
        feet->soundName = "step";
        feet->minIndex = 1;
        feet->maxIndex = 6;
        player->SetActive(true);
    }

    /// Frames of 0.125 s; returns how many steps sounded.
    int Steps(int frames) {
        const int before = Shared().voiceCount();
        for (int i = 0; i < frames; ++i) runtime.Step(0.125f);
        return Shared().voiceCount() - before;
    }
};

TEST_F(PlayerSteps, WalkingKeysOnTheGroundStepAndRunningDoublesThePace) {
    BuildPlayer(true);
    EXPECT_EQ(Steps(4), 0);  // standing still
    backend.PressKey(Key::W);
    EXPECT_EQ(Steps(4), 2);  // frames 1 and 4
    EXPECT_TRUE(feet->IsWalking());
    EXPECT_TRUE(feet->IsGrounded());
    EXPECT_FALSE(feet->IsRunning());

    backend.PressKey(Key::LEFT_SHIFT);
    runtime.Step(0.125f);
    EXPECT_TRUE(feet->IsRunning());
    EXPECT_FLOAT_EQ(feet->stepTime, 0.25f);
    backend.ReleaseKey(Key::LEFT_SHIFT);
    runtime.Step(0.125f);
    EXPECT_FLOAT_EQ(feet->stepTime, 0.5f);
}

TEST_F(PlayerSteps, OffTheGroundTheFeetAreSilent) {
    BuildPlayer(true);
    player->transform().SetPosition(Vector3(0.0f, 5.0f, 0.0f));
    backend.PressKey(Key::D);
    EXPECT_EQ(Steps(8), 0);
    EXPECT_TRUE(feet->IsWalking());
    EXPECT_FALSE(feet->IsGrounded());

    player->transform().SetPosition(Vector3(0.0f, 1.0f, 0.0f));  // landing while still walking
    EXPECT_EQ(Steps(2), 1);
}

TEST_F(PlayerSteps, WithoutAControllerThereIsNoGroundToStepOn) {
    BuildPlayer(false);
    backend.PressKey(Key::W);
    EXPECT_EQ(Steps(8), 0);
    EXPECT_FALSE(feet->IsGrounded());
}

}  // namespace
