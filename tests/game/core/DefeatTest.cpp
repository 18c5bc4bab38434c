// Defeat, sign-in and the best-round leaderboard, on the local games service.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"
#include "engine/platform/LocalGamesService.h"
#include "engine/platform/SettingsStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/Defeat.h"
#include "game/core/DoOnPlayerLost.h"
#include "game/core/GPGSManager.h"
#include "game/core/GamesConfig.h"
#include "game/core/LeaderboardList.h"
#include "game/core/Leaderboards.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveStatsRecord.h"
#include "game/core/TimeManager.h"
#include "game/player/FirstPersonController.h"
#include "game/player/InputManager.h"

namespace {

constexpr std::int64_t kMarch10 = 1710072000;  // 2024-03-10T12:00:00Z

// A fresh settings store and local games service for each test, in place of the player's.
class DefeatTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::CreateMemoryOnly();
    std::unique_ptr<engine::LocalGamesService> games;
    std::unique_ptr<engine::Runtime> runtime;

    // The store goes in first because the service is built on it, and the name is written before
    // anything signs in. The fixed clock makes the dates on the board predictable.
    void SetUp() override {
        engine::SettingsStore::SetInstance(store.get());
        store->SetString(engine::LocalGamesService::PLAYER_NAME_KEY, "Ana");
        games = std::make_unique<engine::LocalGamesService>(store.get());
        games->SetClock([] { return kMarch10; });
        engine::GamesService::SetClient(games.get());
        NewScene();
    }
    // The scene goes first, while the service and store its objects may use are still installed.
    // The time scale is global and a defeat leaves it at 0, so it is put back for the next test.
    void TearDown() override {
        runtime.reset();
        engine::GamesService::SetClient(nullptr);
        engine::SettingsStore::SetInstance(nullptr);
        engine::Time::SetTimeScale(1.0f);
    }
    // A scene load: the old objects go, the new ones are made by the caller.
    void NewScene() {
        // Reset before the new runtime is built: a plain assignment would construct the new one
        // while the old one and its objects still existed.
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        runtime->GetOrAddSubsystem<engine::InputSystem>().UseTestBackend();
    }
    // Gives an empty name when the config can't be loaded, so a test relying on an empty board has
    // to know that the name itself isn't empty.
    std::string Board() const {
        auto config = GamesConfig::Load();
        return config ? config->bestRoundLeaderboard : std::string();
    }
    // The menu scene: sign-in buttons, the GPGSManager and the Leaderboards poster.
    struct Menu {
        engine::GameObject* logIn;
        engine::GameObject* leaderboards;
        GPGSManager* manager;
    };
    Menu MenuScene() {
        Menu menu{};
        menu.logIn = &runtime->CreateGameObject("LogIn");
        menu.leaderboards = &runtime->CreateGameObject("LeaderboardsBt");
        engine::GameObject& holder = runtime->CreateGameObject("GPGS");
        holder.SetActive(false);  // fields first, as a scene load sets them before Awake
        menu.manager = &holder.AddComponent<GPGSManager>();
        menu.manager->logInButton = menu.logIn;
        menu.manager->leaderboardsBt = menu.leaderboards;
        holder.AddComponent<Leaderboards>();
        // Waking the manager starts the sign-in, so when the answer comes at once the buttons are
        // already switched on return, with no Step. Posting the record waits for the first Step.
        holder.SetActive(true);
        return menu;
    }
    // The game scene: a round manager at `round`, and the player with its defeat handler.
    DoOnPlayerLost& GameScene(int round, bool withTimeManager = true) {
        if (withTimeManager) runtime->CreateGameObject("Time").AddComponent<TimeManager>();
        runtime->CreateGameObject("Level").AddComponent<LevelManager>().round = round;
        runtime->CreateGameObject("Input").AddComponent<InputManager>();
        engine::GameObject& player = runtime->CreateGameObject("Player");
        player.AddComponent<FirstPersonController>();
        return player.AddComponent<DoOnPlayerLost>();
    }
};

TEST_F(DefeatTest, RecordIsTheRoundBeingPlayedWhenItBeatsTheStoredOne) {
    struct Case {
        int stored;  // -1: nothing stored yet
        int round;
        int expected;
    };
    // A stored 7 survives a defeat in round 5 and gives way to round 8; with nothing stored, round
    // 1 becomes the record, and an equal 3 stays 3.
    for (const Case c : {Case{7, 5, 7}, Case{7, 8, 8}, Case{-1, 1, 1}, Case{3, 3, 3}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", round " + std::to_string(c.round));
        // The store is shared by the cases: without this, the one that expects nothing stored
        // would still find the 8 of the case before it.
        store->DeleteKey("roundRecord");
        if (c.stored >= 0) SaveStatsRecord::SaveRoundRecord(c.stored);
        NewScene();
        Defeat::Lose(GameScene(c.round));
        EXPECT_EQ(SaveStatsRecord::GetRoundRecord(), c.expected);
        // The defeat has just stopped time through the scene's TimeManager, and the next case must
        // not start with it stopped.
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(DefeatTest, LosingStopsTimeTakesTheControlsFreesTheMouseAndIgnoresPause) {
    DoOnPlayerLost& defeat = GameScene(4);
    runtime->Step();
    EXPECT_FALSE(DoOnPlayerLost::lost);
    InputManager& input = *InputManager::Singleton();
    // Locked first, so that finding the cursor free below shows that the defeat released it.
    input.LockMouse();
    auto* controller = defeat.GetComponent<FirstPersonController>();

    // Through the scene wiring's name, as the player's destroyed event calls it.
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("DoOnPlayerLost");
    // Type and method are looked up by their reflected names, so renaming either one fails here
    // and not only in the scene data.
    ASSERT_NE(type, nullptr);
    const engine::MethodInfo* lose = type->FindMethod("Lose");
    ASSERT_NE(lose, nullptr);
    ASSERT_TRUE(lose->Invoke(defeat, {}));

    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(controller->IsEnabled());
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::NONE);
    EXPECT_TRUE(engine::Cursor::visible());
    EXPECT_TRUE(DoOnPlayerLost::lost);

    engine::TestInputBackend& backend = runtime->GetSubsystem<engine::InputSystem>()->UseTestBackend();
    backend.PressKey(engine::Key::ESCAPE);
    runtime->Step();
    // Escape is down in this very frame, yet a lost game must not report a pause.
    EXPECT_FALSE(input.GetPauseDown());
    EXPECT_EQ(SaveStatsRecord::GetRoundRecord(), 4);

    // A new load of the game scene starts a run that is not lost.
    NewScene();
    // The flag is static and outlives the runtime, so replacing the scene has to clear it, and
    // does so before any Step.
    GameScene(1);
    EXPECT_FALSE(DoOnPlayerLost::lost);
}

TEST_F(DefeatTest, WithoutTimeManagerOrRoundManagerTheRestStillHappens) {
    engine::GameObject& player = runtime->CreateGameObject("Player");
    auto& controller = player.AddComponent<FirstPersonController>();
    auto& defeat = player.AddComponent<DoOnPlayerLost>();
    // With no LevelManager there is no round to compare, so this stored 2 must come through
    // unchanged.
    SaveStatsRecord::SaveRoundRecord(2);
    Defeat::Lose(defeat);
    // Only the time scale depends on the TimeManager; the controls and the lost flag below change
    // without it.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(SaveStatsRecord::GetRoundRecord(), 2);
    EXPECT_FALSE(controller.IsEnabled());
    EXPECT_TRUE(DoOnPlayerLost::lost);
}

TEST_F(DefeatTest, SignInAnswerPicksTheButton) {
    // Headless: no prompt, the local player signs in.
    Menu menu = MenuScene();
    EXPECT_FALSE(menu.logIn->activeSelf());
    EXPECT_TRUE(menu.leaderboards->activeSelf());
    EXPECT_EQ(engine::GamesService::Active(), games.get());

    // A player who cancels the prompt sees the sign-in button; the button asks again.
    games->SignOut();
    // The first answer goes to the menu waking up, the second to the explicit SignIn; `asked`
    // picks between them and must end at 2.
    std::vector<bool> answers{false, true};
    int asked = 0;
    games->SetPrompt([&](const std::string& name, std::function<void(bool)> answer) {
        EXPECT_EQ(name, "Ana");
        answer(answers[asked++]);
    });
    NewScene();
    menu = MenuScene();
    EXPECT_TRUE(menu.logIn->activeSelf());
    EXPECT_FALSE(menu.leaderboards->activeSelf());
    menu.manager->SignIn();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(menu.logIn->activeSelf());
    EXPECT_TRUE(menu.leaderboards->activeSelf());
}

TEST_F(DefeatTest, APromptAnsweredAfterTheSceneWentIsHarmless) {
    // Keeps the answer callback instead of calling it, so the test decides when the player
    // replies.
    std::function<void(bool)> later;
    games->SetPrompt(
        [&](const std::string&, std::function<void(bool)> answer) { later = std::move(answer); });
    Menu menu = MenuScene();
    EXPECT_TRUE(menu.logIn->activeSelf()) << "the buttons stay as they were until the answer";
    EXPECT_TRUE(menu.leaderboards->activeSelf());
    NewScene();
    ASSERT_TRUE(later);
    // The manager and buttons that asked are gone by now. The callback must not touch them, but
    // the service still records the sign-in.
    later(true);
    EXPECT_TRUE(games->IsAuthenticated());
}

TEST_F(DefeatTest, TheRecordOfADefeatIsPostedAtTheNextStart) {
    ASSERT_FALSE(Board().empty()) << "assets/config/games.json names the leaderboard";
    // The defeat only writes 8 to the settings store, which survives the change of scene and
    // carries the record to the menu.
    Defeat::Lose(GameScene(8));
    EXPECT_TRUE(games->LoadScores(Board()).empty()) << "nothing is posted at the moment of defeat";

    NewScene();
    MenuScene();
    runtime->Step();  // Start posts the stored best round
    EXPECT_EQ(games->LoadScores(Board()),
              (std::vector<engine::LeaderboardEntry>{{1, "Ana", 8, "2024-03-10T12:00:00Z"}}));

    // A worse run later leaves the best alone.
    NewScene();
    // The first defeat left time stopped, and the second run should begin with it moving.
    engine::Time::SetTimeScale(1.0f);
    // Round 3 doesn't beat the stored 8, so the next menu has only the 8 to offer and the board
    // keeps its single entry.
    Defeat::Lose(GameScene(3));
    NewScene();
    MenuScene();
    runtime->Step();
    ASSERT_EQ(games->LoadScores(Board()).size(), 1u);
    EXPECT_EQ(games->LoadScores(Board())[0].score, 8);
}

TEST_F(DefeatTest, APostWithoutSignInChangesNothing) {
    SaveStatsRecord::SaveRoundRecord(6);
    // The prompt refuses at once, so the menu starts with a record of 6 and nobody signed in.
    games->SetPrompt([](const std::string&, std::function<void(bool)> answer) { answer(false); });
    MenuScene();
    runtime->Step();
    EXPECT_TRUE(games->LoadScores(Board()).empty());
}

TEST_F(DefeatTest, BeforeAnyGameTheMenuPostsNoRoundZero) {
    MenuScene();
    runtime->Step();
    EXPECT_TRUE(games->LoadScores(Board()).empty());
    store->DeleteKey("roundRecord");
    // Covers the second way to have no record: first the key is missing, now it exists and holds
    // 0. Neither may reach the board.
    SaveStatsRecord::SaveRoundRecord(0);
    NewScene();
    MenuScene();
    runtime->Step();
    EXPECT_TRUE(games->LoadScores(Board()).empty());
}

TEST_F(DefeatTest, LeaderboardListFillsItsLabelsBestFirstAndOpensOnRequest) {
    engine::GameObject& panel = runtime->CreateGameObject("LeaderboardPanel");
    std::vector<engine::Text*> labels;
    for (int i = 0; i < 3; ++i)
        labels.push_back(&runtime->CreateGameObject("Row").AddComponent<engine::Text>());
    // Old text in a row that no score will fill shows that the list clears unused labels.
    labels[2]->text = "stale";
    // Inactive while its labels are attached, so the list already has all three when it wakes and
    // fills them.
    panel.SetActive(false);
    auto& list = panel.AddComponent<LeaderboardList>();
    for (engine::Text* label : labels) list.rowLabels.emplace_back(label);
    int opened = 0;
    list.onShowRequested.AddListener(this, [&] { ++opened; });
    panel.SetActive(true);
    // With an empty board the first label carries the message and the others are blank.
    EXPECT_EQ(labels[0]->text, "Nenhum recorde ainda");
    EXPECT_EQ(labels[2]->text, "");

    SaveStatsRecord::SaveRoundRecord(4);
    Menu menu = MenuScene();
    runtime->Step();  // posts the stored record
    // The new name counts from the next sign-in, hence the SignOut and SignIn. Ana's 4 stays on
    // the board and the 9 goes in as Bruno's.
    store->SetString(engine::LocalGamesService::PLAYER_NAME_KEY, "Bruno");
    games->SignOut();
    menu.manager->SignIn();
    games->ReportScore(9, Board(), {});  // the list follows new scores by itself
    // 9 ranks above 4, and both dates come from the fixed clock, written day first. Two scores for
    // three labels leave the last one empty.
    EXPECT_EQ(labels[0]->text, "1º Bruno — Rodada 9 — 10/03/2024");
    EXPECT_EQ(labels[1]->text, "2º Ana — Rodada 4 — 10/03/2024");
    EXPECT_EQ(labels[2]->text, "");

    // The poster sits on the menu's object and is never handed the panel here, yet its request
    // must reach the list's event exactly once.
    menu.manager->gameObject().GetComponent<Leaderboards>()->ShowLeaderboardUI();
    EXPECT_EQ(opened, 1);
}

}  // namespace
