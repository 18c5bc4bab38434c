// The scripted player in the shipped arena: it survives the first rounds by playing through
// the input layer alone, and a fixed clock millisecond replays a run frame for frame.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/ResourcePath.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/BotRun.h"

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

}  // namespace
