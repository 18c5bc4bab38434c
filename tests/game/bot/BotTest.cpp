// The scripted player in the shipped arena: it survives the first rounds by playing through
// the input layer alone, and a fixed clock millisecond replays a run frame for frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ShippedScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/ResourcePath.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/BotRun.h"
#include "game/bot/ScriptedPlayer.h"
#include "game/core/DestructableObject.h"
#include "game/core/LevelManager.h"
#include "game/player/FirstPersonController.h"
#include "game/weapons/PlayerInventory.h"

namespace {

class BotRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetAssetRoot(std::string(HORDA_SOURCE_DIR) + "/assets");
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    }
    void TearDown() override { engine::SetAssetRoot({}); }
};

TEST_F(BotRunTest, ReachesRoundThreeInTheArena) {
    BotOptions options;
    options.untilRound = 3;
    options.seed = 42;
    options.frames = 60 * 60 * 4;  // four minutes of game time is far more than it needs
    const BotResult result = RunBot(options);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.reachedRound) << result.Line();
    EXPECT_FALSE(result.died) << result.Line();
    EXPECT_EQ(result.round, 3) << result.Line();
    // Rounds 1 and 2 are 5 and 10 zombies: all of them were shot, and each one paid.
    EXPECT_GE(result.kills, 15) << result.Line();
    EXPECT_GT(result.money, 0) << result.Line();
}

TEST_F(BotRunTest, AFixedSeedReplaysTheSameRun) {
    BotOptions options;
    options.untilRound = 99;
    options.seed = 7;
    options.frames = 900;
    const BotResult first = RunBot(options);
    const BotResult second = RunBot(options);
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_EQ(first.frames, 900);
    EXPECT_GT(first.kills, 0) << "the run is too short to show anything: " << first.Line();
    EXPECT_EQ(first.Line(), second.Line());
}

TEST_F(BotRunTest, ASceneWithoutAPlayerIsReportedNotPlayed) {
    BotOptions options;
    options.scene = 0;  // the menu
    options.frames = 10;
    const BotResult result = RunBot(options);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(result.reachedRound);
    EXPECT_EQ(result.frames, 0);
}

TEST_F(BotRunTest, ANovatoRunWithAFixedSeedReplaysTheSameRunToo) {
    BotOptions options;
    options.untilRound = 0;
    options.seed = 11;
    options.frames = 900;
    options.skill = BotSkill::novato;
    const BotResult first = RunBot(options);
    const BotResult second = RunBot(options);
    EXPECT_EQ(first.frames, 900);
    EXPECT_EQ(first.Line(), second.Line());
}

// A zombie appears beside the bot in the arena, the round manager stopped: how soon and how
// fast the view turns to it, and how close the aim settles.
struct SkillCase {
    BotSkill skill;
    int earliestTurn;  // frames after the zombie appears
    int latestTurn;
    float largestStep;    // degrees in one frame
    float settledWithin;  // degrees off the zombie at its best in two seconds
};

class BotSkillTest : public scenario::ShippedScene, public ::testing::WithParamInterface<SkillCase> {
protected:
    void TearDown() override {
        engine::Clock::SetFixedMillisecond(-1);
        ShippedScene::TearDown();
    }
};

float Heading(const engine::Vector3& v) {
    return std::atan2(v.x, v.z) * 57.29578f;
}

float Between(float a, float b) {
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return std::abs(d);
}

TEST_P(BotSkillTest, TurnsToANewZombieAsSoonAndAsFastAsItsSkillAllows) {
    const SkillCase c = GetParam();
    engine::Clock::SetFixedMillisecond(5);
    Load("scenes/arena.json");
    LevelManager::Singleton()->SetEnabled(false);
    PlayerInventory* inventory = PlayerInventory::Singleton();
    ASSERT_NE(inventory, nullptr);
    engine::GameObject& body = inventory->gameObject();
    body.AddComponent<ScriptedPlayer>().ApplySkill(c.skill);
    const engine::Transform& eye = body.GetComponent<FirstPersonController>()->playerCamera->transform();
    runtime->Step();

    const engine::Vector3 at = body.transform().position() + body.transform().right() * 12.0f;
    engine::GameObject* zombie =
        Spawn("templates/zombies/zombie.json", at - engine::Vector3(0.0f, 1.0f, 0.0f));
    ASSERT_NE(zombie, nullptr);
    auto* agent = zombie->GetComponent<engine::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    // It stands its ground and takes every shot.
    zombie->GetComponent<DestructableObject>()->hp = 1e9f;

    float heading = Heading(eye.forward());
    int firstTurn = -1;
    float largestStep = 0.0f;
    float closest = 180.0f;
    for (int frame = 1; frame <= 2 * scenario::FPS; ++frame) {
        agent->speed = 0.0f;  // it stands where it appeared
        runtime->Step();
        const float now = Heading(eye.forward());
        const float step = Between(heading, now);
        if (step > 0.01f && firstTurn < 0) firstTurn = frame;
        largestStep = std::max(largestStep, step);
        heading = now;
        const engine::Vector3 toZombie = zombie->transform().position() - eye.position();
        closest = std::min(closest, Between(now, Heading(toZombie)));
    }
    EXPECT_GE(firstTurn, c.earliestTurn);
    EXPECT_LE(firstTurn, c.latestTurn);
    EXPECT_LE(largestStep, c.largestStep);
    EXPECT_LE(closest, c.settledWithin);
}

INSTANTIATE_TEST_SUITE_P(Skills, BotSkillTest,
                         ::testing::Values(SkillCase{BotSkill::normal, 1, 3, 9.01f, 0.5f},
                                           SkillCase{BotSkill::novato, 18, 21, 240.0f / 60.0f + 0.01f,
                                                     4.0f}));

}  // namespace
