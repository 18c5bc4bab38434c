/*
 * Checks how the level manager counts kills, raises rounds, times its spawns and picks which
 * zombie comes next. Timing is exact because every frame lasts 1/64 s, and picks are repeatable
 * because the clock's millisecond, which seeds the random draws, is held at a value searched for
 * beforehand. Most tests share a fixture that builds a small level in code and either step the
 * runtime or call the manager's counters directly. The last test loads a level from scene data
 * instead. Clock, template cache and asset root are global state, so they are set before a level
 * is built and reset afterwards.
 */
#include "game/core/LevelManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "game/core/DestructableObject.h"
#include "game/core/GeneralDictionary.h"
#include "game/core/ZombieBehaviour.h"
#include "game/economy/GetMoneyOnDestroy.h"

namespace {

// 1/64 s adds up exactly in binary, so interval boundaries never wobble by a frame.
constexpr float FRAME = 1.0f / 64.0f;
// ceil(1.2 / FRAME): the spawn timer ends in the 77th frame it runs.
constexpr int SPAWN_FRAMES = 77;
// 3 / FRAME exactly.
constexpr int PAUSE_FRAMES = 192;

// A failed load is recorded as a test failure and yields an empty reference. EXPECT is used
// because a gtest ASSERT cannot return from a function that gives back a value.
engine::TemplateRef Load(const char* path) {
    auto loaded = engine::Templates::Load(path);
    EXPECT_TRUE(loaded) << loaded.ErrorText();
    return loaded ? loaded.Value() : engine::TemplateRef{};
}

/// A millisecond whose first draw after reseeding satisfies `first`, and whose +1 reseed's
/// first draw satisfies `second` (the two reseeds GetRandomZombie makes).
std::optional<int> FindMillisecond(const std::function<bool(int)>& first,
                                   const std::function<bool(int)>& second) {
    // Stopping at 998 keeps ms + 1 within 999, the highest millisecond there is.
    for (int ms = 0; ms < 999; ++ms) {
        engine::Random::InitState(ms);
        // `first` may draw on from the same seed, as the ordinary pick does.
        if (!first(engine::Random::Range(0, 100))) continue;
        // Seeding again discards whatever `first` drew, so `second` sees the opening draw of ms +
        // 1 however many values were taken before.
        engine::Random::InitState(ms + 1);
        if (second(engine::Random::Range(0, 100))) return ms;
    }
    return std::nullopt;
}

// This reseeds the shared generator, so any later draw continues from ms unless something seeds it
// again.
int FirstRoll(int ms) {
    engine::Random::InitState(ms);
    return engine::Random::Range(0, 100);
}

// Each test starts in round 1 with a player, two spawn points, one ordinary template, two special
// ones and a boss, and with no zombie alive yet.
class Rounds : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetAssetRoot(std::string(HORDA_SOURCE_DIR) + "/tests/game/core/data/rounds");
        engine::Templates::ClearCache();
        // Every spawn in these scenes is an ordinary one unless a test says otherwise.
        ordinaryMs = *FindMillisecond([](int r) { return r > 20; }, [](int) { return true; });
        // With the millisecond held, each pick reseeds to the same value, so its first roll stays
        // above 20 and gives an ordinary zombie.
        engine::Clock::SetFixedMillisecond(ordinaryMs);

        player = &runtime.CreateGameObject("Player");
        player->SetTag("Player");
        player->transform().SetPosition(engine::Vector3(0, 0, 10));

        auto& go = runtime.CreateGameObject("Level");
        // The level stays switched off until its points, templates and weights are filled in, so
        // the manager wakes with complete data.
        go.SetActive(false);
        manager = &go.AddComponent<LevelManager>();
        for (const engine::Vector3& p : {engine::Vector3(-5, 0, 0), engine::Vector3(5, 0, 0)}) {
            auto& point = runtime.CreateGameObject("spawn");
            point.transform().SetPosition(p);
            manager->spawnPoints.emplace_back(&point.transform());
        }
        manager->zombieTemplates = {Load("templates/walker.json")};
        manager->specialZombies = {Load("templates/extra_a.json"), Load("templates/extra_b.json")};
        // Weights are used up in order: a roll up to 30 takes the first template, 31 to 80 the
        // second (80 - 30 = 50), and a higher one is covered by neither.
        manager->specialZombiesChance = {30, 50};
        manager->boss = Load("templates/boss.json");
        go.SetActive(true);
        // Hooked up after the level woke, so the list holds just the round changes a test itself
        // causes.
        manager->onChangedRound.Add(this, [this](int r) { changedTo.push_back(r); });
    }

    void TearDown() override {
        engine::Clock::SetFixedMillisecond(-1);
        engine::Templates::ClearCache();
        engine::SetAssetRoot({});
    }

    /// Steps until the next spawn (the living count grows); the number of frames it took, or -1.
    int FramesToNextSpawn(int limit = 2000) {
        // The count is compared with its value at the start, so a zombie lost during the wait
        // would cancel out a spawn. Callers should not kill anything while this runs.
        const int before = manager->qtdZumbisVivos;
        for (int i = 1; i <= limit; ++i) {
            runtime.Step();
            if (manager->qtdZumbisVivos > before) return i;
        }
        return -1;
    }

    /// The zombies alive in the scene, in creation order.
    std::vector<DestructableObject*> Zombies() {
        std::vector<DestructableObject*> found;
        // The tag check keeps out other destructible objects, such as the stray one a test below
        // creates.
        for (auto* d : engine::FindObjectsOfType<DestructableObject>())
            if (d->gameObject().CompareTag("Zombie")) found.push_back(d);
        return found;
    }

    void KillAll() {
        // The list is complete before the first hit, so deaths cannot disturb the search. The
        // damage is far above any health used here, boss included.
        for (DestructableObject* z : Zombies()) z->TakeDamage(100000);
    }

    engine::Runtime runtime{engine::RuntimeSettings{FRAME}};
    // Both pointers are borrowed from the runtime, which owns the objects; they are no longer
    // usable once a test destroys what they point to.
    engine::GameObject* player = nullptr;
    LevelManager* manager = nullptr;
    std::vector<int> changedTo;
    int ordinaryMs = 0;
};

TEST_F(Rounds, QuotaAndBonusGrowFiveAtATimeAndEachQuotaOfKillsEndsItsRound) {
    struct Row {
        int round, quota;
        float bonus;
    };
    // In round n the quota is 5 * n and the bonus 5 * (n - 1), so round 10 needs 50 kills and adds
    // 45 health.
    const Row table[] = {{1, 5, 0},   {2, 10, 5},  {3, 15, 10}, {4, 20, 15}, {5, 25, 20},
                         {6, 30, 25}, {7, 35, 30}, {8, 40, 35}, {9, 45, 40}, {10, 50, 45}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.round);
        ASSERT_EQ(manager->GetRound(), row.round);
        EXPECT_EQ(manager->quantiaZumbis, row.quota);
        EXPECT_EQ(manager->hpBonus, row.bonus);
        // Every kill short of the quota leaves the round running.
        for (int kill = 1; kill < row.quota; ++kill) manager->KilledZombie();
        EXPECT_FALSE(manager->changingRound);
        EXPECT_EQ(manager->GetRound(), row.round);
        // The last kill raises the round and announces it at once, while the kill count waits for
        // FinishChangingRound. Calling that by hand stands in for the 3 s pause.
        manager->KilledZombie();
        EXPECT_TRUE(manager->changingRound);
        EXPECT_EQ(changedTo.back(), row.round + 1);
        manager->FinishChangingRound();
        EXPECT_EQ(manager->zombiesKilledInRound, 0);
    }
    EXPECT_EQ(changedTo.size(), 10u);

    // AumentaRound moves the counters the same way, silently and without a pause.
    manager->AumentaRound();
    // The table ended in round 11, so one more step gives round 12: quota 12 * 5 = 60, bonus 11 *
    // 5 = 55.
    EXPECT_EQ(manager->GetRound(), 12);
    EXPECT_EQ(manager->quantiaZumbis, 60);
    EXPECT_EQ(manager->hpBonus, 55);
    EXPECT_FALSE(manager->changingRound);
    EXPECT_EQ(changedTo.size(), 10u);
}

TEST_F(Rounds, SpawnsOneZombieEveryIntervalUntilTheQuotaIsOut) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(FramesToNextSpawn(), SPAWN_FRAMES);
        EXPECT_EQ(manager->qtdZumbisVivos, n);
    }
    // 500 frames would hold six more intervals of 77 (462 frames), so the silence comes from the
    // quota and not from a short wait.
    EXPECT_EQ(FramesToNextSpawn(500), -1) << "the quota of round 1 is 5";
    const auto zombies = Zombies();
    ASSERT_EQ(zombies.size(), 5u);
    for (DestructableObject* z : zombies) {
        EXPECT_EQ(z->gameObject().GetName(), "Walker");
        // Round 1 has a bonus of 0, so this is the template's own health.
        EXPECT_EQ(z->GetHp(), 50);
        EXPECT_EQ(z->GetStartHp(), 50);
        const engine::Vector3 at = z->transform().position();
        EXPECT_TRUE(at == engine::Vector3(-5, 0, 0) || at == engine::Vector3(5, 0, 0));
        EXPECT_EQ(z->GetComponent<ZombieBehaviour>()->target.Get(), &player->transform());
    }
}

TEST_F(Rounds, SpawnIntervalsSpaceEachRoundAndTheLastHoldsForTheRoundsAfter) {
    // Set after the level woke, yet it already governs the first spawn. Round r uses entry r - 1,
    // and round 3, past the end of the list, stays on the last entry.
    manager->spawnIntervals = {3.0f, 2.0f};
    // 3 s and 2 s in whole frames of 1/64 s.
    const int frames[] = {192, 128, 128};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r + 1);
        ASSERT_EQ(manager->GetRound(), r + 1);
        EXPECT_EQ(FramesToNextSpawn(), frames[r]);
        // Measured twice, so that both the first interval of a round and the one following a spawn
        // are covered.
        EXPECT_EQ(FramesToNextSpawn(), frames[r]);
        while (!manager->changingRound) manager->KilledZombie();
        // Ending the pause by hand keeps its 192 frames out of the next measurement.
        manager->FinishChangingRound();
    }
}

TEST_F(Rounds, TheLastKillPausesThreeSecondsThenTheBiggerRoundSpawns) {
    // The full quota has to be out first, so that the kills below add up to exactly 5 and end the
    // round.
    for (int n = 0; n < 5; ++n) ASSERT_GT(FramesToNextSpawn(), 0);
    KillAll();
    EXPECT_EQ(changedTo, std::vector<int>{2});
    EXPECT_TRUE(manager->changingRound);
    EXPECT_EQ(manager->qtdZumbisVivos, 0) << "each zombie that went away was uncounted once";

    // A kill in the pause counts, then is dropped with the old round.
    auto& stray = runtime.CreateGameObject("stray");
    // Switched off so that its health and its second component are in place before it wakes.
    stray.SetActive(false);
    stray.AddComponent<DestructableObject>().hp = 1;
    stray.AddComponent<GetMoneyOnDestroy>();
    stray.SetActive(true);
    runtime.Run(10);
    stray.GetComponent<DestructableObject>()->TakeDamage(5);
    EXPECT_EQ(manager->zombiesKilledInRound, 6);

    // 10 frames of the pause are gone: its remainder, then a full spawn interval.
    EXPECT_EQ(FramesToNextSpawn(), PAUSE_FRAMES - 10 + SPAWN_FRAMES);
    EXPECT_FALSE(manager->changingRound);
    EXPECT_EQ(manager->zombiesKilledInRound, 0);
    // Still the quota of round 2: the sixth kill, made during the pause, did not raise the round a
    // second time.
    EXPECT_EQ(manager->quantiaZumbis, 10);
    const auto zombies = Zombies();
    ASSERT_EQ(zombies.size(), 1u);
    // The walker's 50 plus the bonus of 5 for round 2; the maximum is raised along with the
    // current health.
    EXPECT_EQ(zombies[0]->GetHp(), 55);
    EXPECT_EQ(zombies[0]->GetStartHp(), 55);
}

TEST_F(Rounds, FortyAliveFreezeBothTimersUntilOneGoes) {
    for (int i = 0; i < 8; ++i) manager->AumentaRound();  // round 9: a quota of 45
    // The quota of 45 lies above the limit of 40, so it is the limit that stops the spawning here.
    for (int n = 0; n < LevelManager::MAXZOMBIES; ++n) ASSERT_EQ(FramesToNextSpawn(), SPAWN_FRAMES);
    ASSERT_EQ(manager->qtdZumbisVivos, 40);
    const float held = manager->spawnTimer.tempoRestante;
    // 300 frames would be enough for three spawns (231 frames) if the timer were running.
    EXPECT_EQ(FramesToNextSpawn(300), -1);
    EXPECT_EQ(manager->spawnTimer.tempoRestante, held);

    // One goes away: the interval runs on from where it stood.
    Zombies().front()->TakeDamage(1000);
    EXPECT_EQ(manager->qtdZumbisVivos, 39);
    // The timer was frozen right after the 40th spawn had restarted it, so what is left is a whole
    // interval.
    EXPECT_EQ(FramesToNextSpawn(), SPAWN_FRAMES);

    // The pause freezes too.
    manager->changingRound = true;
    manager->qtdZumbisVivos = 40;
    // Longer than the 192 frames of the pause, which would therefore have ended had its timer
    // moved. The count was set to 40 by hand, with no new zombie in the scene.
    runtime.Run(300);
    EXPECT_TRUE(manager->changingRound);
    EXPECT_EQ(manager->changeRoundTimer.tempoRestante, 3.0f);
    // Brings the count to 39, below the limit, so the pause can run its full length in the next
    // 192 frames.
    manager->LoseZombie();
    runtime.Run(PAUSE_FRAMES);
    EXPECT_FALSE(manager->changingRound);
}

TEST_F(Rounds, RoundTenOpensWithTheBossWithTheRoundsBonus) {
    for (int i = 0; i < 9; ++i) manager->AumentaRound();
    ASSERT_EQ(manager->GetRound(), 10);
    ASSERT_EQ(manager->quantiaZumbis, 50);
    for (int n = 0; n < 4; ++n) ASSERT_EQ(FramesToNextSpawn(), SPAWN_FRAMES);
    const auto zombies = Zombies();
    ASSERT_EQ(zombies.size(), 4u);
    // The list is in creation order, so the first entry is the round's first spawn.
    EXPECT_EQ(zombies[0]->gameObject().GetName(), "Boss");
    // The bonus of round 10 is 45: 1000 + 45 for the boss, and 50 + 45 = 95 for each walker after
    // it.
    EXPECT_EQ(zombies[0]->GetHp(), 1045);
    EXPECT_EQ(zombies[0]->GetStartHp(), 1045);
    for (std::size_t i = 1; i < zombies.size(); ++i) {
        EXPECT_EQ(zombies[i]->gameObject().GetName(), "Walker");
        EXPECT_EQ(zombies[i]->GetHp(), 95);
    }
    EXPECT_TRUE(manager->finishedSpawningBosses);

    // No other round has a boss.
    manager->round = 11;
    // The clock still forces ordinary picks and there is a single ordinary template, so a result
    // other than it would have to be the boss.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->GetZombie(), manager->zombieTemplates[0]);
}

TEST_F(Rounds, OrdinaryDrawTakesTheNextValueOfTheSameSeed) {
    manager->zombieTemplates = {Load("templates/walker.json"), Load("templates/runner.json")};
    for (int wanted = 0; wanted < 2; ++wanted) {
        const auto ms = FindMillisecond(
            [&](int r) {
                if (r <= 20) return false;
                // Draws a second value without reseeding, just as the pick does to choose between
                // the two ordinary templates.
                return engine::Random::Range(0, 2) == wanted;
            },
            [](int) { return true; });
        ASSERT_TRUE(ms);
        engine::Clock::SetFixedMillisecond(*ms);
        EXPECT_EQ(manager->GetRandomZombie(), manager->zombieTemplates[static_cast<std::size_t>(wanted)]);
    }
}

TEST_F(Rounds, SpecialWeightsAreCumulativeRangesAndAnUncoveredRollLogsNenhum) {
    // A special spawn (first roll 0..20) whose weight roll is at least 4.
    const auto ms = FindMillisecond([](int r) { return r <= 20; }, [](int a) { return a >= 4; });
    ASSERT_TRUE(ms);
    engine::Clock::SetFixedMillisecond(*ms);
    // Repeats the pick's second reseed, so a is the very roll the weights below will meet.
    engine::Random::InitState(*ms + 1);
    const float a = static_cast<float>(engine::Random::Range(0, 100));
    ASSERT_LE(FirstRoll(*ms), 20);

    struct Case {
        std::vector<float> weights;
        int expected;
        bool nenhum;
    };
    // Taking a as 40: {40, 50} gives the first entry and {39, 50} the second. {10, 10} covers
    // neither, since 40 - 10 = 30 is still above 10, so the pick logs the error and falls back to
    // the first entry. Empty weights end the same way.
    const Case cases[] = {
        {{a, 50}, 0, false},        // exactly on the first boundary: the earlier entry
        {{a - 1, 50}, 1, false},    // one past it: a - (a - 1) = 1 <= 50
        {{a - 1, 1}, 1, false},     // the rest exactly on the second boundary
        {{a / 4, a / 4}, 0, true},  // the weights do not reach the roll
        {{}, 0, true},              // no weights at all
    };
    // The errors are expected here, so they are kept off the console; the capture still counts
    // them.
    engine::Log::SetConsoleEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        manager->specialZombiesChance = c.weights;
        // A new capture for each case keeps errors of earlier cases out of the count.
        engine::LogCapture log;
        EXPECT_EQ(manager->GetRandomZombie(), manager->specialZombies[static_cast<std::size_t>(c.expected)]);
        EXPECT_EQ(log.Count(engine::LogLevel::ERROR, "NENHUM"), c.nenhum ? 1 : 0);
    }
    engine::Log::SetConsoleEnabled(true);

    // A roll of 0 goes to the first entry even when its weight is 0.
    if (const auto zero = FindMillisecond([](int r) { return r <= 20; }, [](int a) { return a == 0; })) {
        engine::Clock::SetFixedMillisecond(*zero);
        // The comparison includes the boundary, and 0 <= 0 holds, so the second entry's weight of
        // 100 is not reached.
        manager->specialZombiesChance = {0, 100};
        EXPECT_EQ(manager->GetRandomZombie(), manager->specialZombies[0]);
    }
}

TEST_F(Rounds, SingletonsFindTheSceneInstanceAgainAfterItIsGone) {
    EXPECT_EQ(LevelManager::Singleton(), manager);
    engine::Destroy(manager->gameObject());
    // The destroyed object is gone after this step, and the lookup must then give null and not the
    // old pointer.
    runtime.Step();
    EXPECT_EQ(LevelManager::Singleton(), nullptr);

    auto& dictionary = runtime.CreateGameObject("dict").AddComponent<GeneralDictionary>();
    EXPECT_EQ(GeneralDictionary::Singleton(), &dictionary);
    EXPECT_EQ(dictionary.GetPlayer(), player);
    engine::Destroy(player);
    runtime.Step();
    // The name differs from the first player's, so the tag is what leads to it. The dictionary has
    // to search again once its earlier player is gone.
    auto& other = runtime.CreateGameObject("Player 2");
    other.SetTag("Player");
    EXPECT_EQ(dictionary.GetPlayer(), &other);
}

TEST(RoundsFromData, ALevelAuthoredInDataRunsItsRounds) {
    engine::SetAssetRoot(std::string(HORDA_SOURCE_DIR) + "/tests/game/core/data/rounds");
    engine::Templates::ClearCache();
    engine::Clock::SetFixedMillisecond(
        *FindMillisecond([](int r) { return r > 20; }, [](int) { return true; }));
    engine::Runtime runtime{engine::RuntimeSettings{FRAME}};
    const auto loaded = engine::SceneManager::LoadScenePath("scenes/level.json");
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    LevelManager* manager = LevelManager::Singleton();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->specialZombiesChance, (std::vector<float>{30, 50}));

    // Exactly one spawn interval, so the first zombie appears in the last of these frames.
    runtime.Run(SPAWN_FRAMES);
    auto* zombie = engine::FindObjectOfType<ZombieBehaviour>();
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->transform().position(), engine::Vector3(-5, 0, 0));
    EXPECT_EQ(zombie->target.Get(), &engine::GameObject::FindWithTag("Player")->transform());

    for (int kill = 0; kill < 5; ++kill) manager->KilledZombie();
    EXPECT_EQ(manager->GetRound(), 2);
    // The scene brings its own growth: a quota of 8 and a bonus of 7.5 in round 2, where the
    // fixture's level has 10 and 5.
    EXPECT_EQ(manager->quantiaZumbis, 8);
    EXPECT_EQ(manager->hpBonus, 7.5f);

    // There is no fixture to tear down here, so the global settings are reset by hand.
    engine::Clock::SetFixedMillisecond(-1);
    engine::Templates::ClearCache();
    engine::SetAssetRoot({});
}

}  // namespace
