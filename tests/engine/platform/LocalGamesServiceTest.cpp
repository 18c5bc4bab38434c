/*
 * Checks sign-in and leaderboards of a games service that keeps its state in a SettingsStore. The
 * player's yes or no, the player name and the scores go through the store, so a new service on the
 * same store or file picks up where the last one stopped, and tests use this to play out later
 * runs of a game. Answers come through callbacks, which the SignIn and Report helpers turn into
 * return values. Scores are accepted after a sign-in, and a replaceable clock gives them fixed
 * dates. A service works on a plain pointer to its store, so the store is created first and
 * destroyed last.
 */
#include "engine/platform/LocalGamesService.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // Copied into a string before the change, since setenv and unsetenv may invalidate what
        // getenv returned.
        if (const char* old = std::getenv(name)) saved = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    // No value means the variable was not set before, so the destructor unsets it again.
    std::optional<std::string> saved;
};

// 2024-03-10T12:00:00Z and one day later.
constexpr std::int64_t kDay1 = 1710072000;
constexpr std::int64_t kDay2 = kDay1 + 86400;
constexpr std::int64_t kDay3 = kDay2 + 86400;

class LocalGamesServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs apart; the removal below clears what an
        // earlier run with the same id may have left.
        dir = fs::temp_directory_path() / ("horda-games-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir);
        file = dir / "settings.db";
    }
    // The error_code overload reports a failure through its argument instead of throwing, so a
    // folder that cannot be removed does not fail the test.
    void TearDown() override {
        std::error_code error;
        fs::remove_all(dir, error);
    }
    std::unique_ptr<SettingsStore> Open() {
        auto opened = SettingsStore::Open(file);
        EXPECT_TRUE(opened) << opened.ErrorText();
        return opened ? std::move(opened.Value()) : nullptr;
    }
    // Turns the callback into a return value, which needs the prompt to answer before Authenticate
    // returns: the callback writes to a local of this function. With no answer, the test fails and
    // INTERNAL_ERROR comes back.
    static SignInStatus SignIn(LocalGamesService& service, SignInInteractivity mode) {
        std::optional<SignInStatus> answer;
        service.Authenticate(mode, [&](SignInStatus status) { answer = status; });
        EXPECT_TRUE(answer.has_value()) << "the sign-in did not answer";
        return answer.value_or(SignInStatus::INTERNAL_ERROR);
    }
    // A false result can mean a refused score or no answer; the latter also fails the test.
    static bool Report(LocalGamesService& service, long long score, const std::string& board = "best") {
        std::optional<bool> answer;
        service.ReportScore(score, board, [&](bool ok) { answer = ok; });
        EXPECT_TRUE(answer.has_value());
        return answer.value_or(false);
    }

    fs::path dir;
    fs::path file;
};

// Tries the sign-in modes against a remembered choice and a player's reaction, checking both the
// status and whether the prompt was shown.
TEST_F(LocalGamesServiceTest, SignInHonoursTheInteractivityModes) {
    enum class Before { FRESH, AGREED, DECLINED };
    enum class Player { NO_PROMPT_INSTALLED, ACCEPTS, CANCELS };
    struct Case {
        const char* name;
        Before before;
        SignInInteractivity mode;
        Player player;
        SignInStatus expected;
        bool asked;
    };
    using M = SignInInteractivity;
    using S = SignInStatus;
    // A remembered yes succeeds without a prompt in the two modes tried with it. A remembered no
    // silences CAN_PROMPT_ONCE but not CAN_PROMPT_ALWAYS. With no prompt installed,
    // CAN_PROMPT_ONCE signs in without asking, while NO_PROMPT still needs an earlier yes.
    const Case cases[] = {
        {"silent, never agreed", Before::FRESH, M::NO_PROMPT, Player::ACCEPTS, S::UI_SIGN_IN_REQUIRED, false},
        {"silent, headless never agreed", Before::FRESH, M::NO_PROMPT, Player::NO_PROMPT_INSTALLED,
         S::UI_SIGN_IN_REQUIRED, false},
        {"silent, agreed before", Before::AGREED, M::NO_PROMPT, Player::CANCELS, S::SUCCESS, false},
        {"once, accepted", Before::FRESH, M::CAN_PROMPT_ONCE, Player::ACCEPTS, S::SUCCESS, true},
        {"once, cancelled", Before::FRESH, M::CAN_PROMPT_ONCE, Player::CANCELS, S::CANCELED, true},
        {"once, declined before", Before::DECLINED, M::CAN_PROMPT_ONCE, Player::ACCEPTS,
         S::UI_SIGN_IN_REQUIRED, false},
        {"once, headless", Before::FRESH, M::CAN_PROMPT_ONCE, Player::NO_PROMPT_INSTALLED, S::SUCCESS, false},
        {"always, declined before", Before::DECLINED, M::CAN_PROMPT_ALWAYS, Player::ACCEPTS, S::SUCCESS,
         true},
        {"always, cancelled", Before::FRESH, M::CAN_PROMPT_ALWAYS, Player::CANCELS, S::CANCELED, true},
        {"always, agreed before", Before::AGREED, M::CAN_PROMPT_ALWAYS, Player::CANCELS, S::SUCCESS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store per case, so a choice remembered in one row cannot decide the next.
        auto store = SettingsStore::CreateMemoryOnly();
        if (c.before == Before::AGREED) store->SetInt(LocalGamesService::AGREED_KEY, 1);
        if (c.before == Before::DECLINED) store->SetInt(LocalGamesService::DECLINED_KEY, 1);
        store->SetString(LocalGamesService::PLAYER_NAME_KEY, "Ana");
        LocalGamesService service(store.get());
        int asked = 0;
        if (c.player != Player::NO_PROMPT_INSTALLED) {
            const bool accept = c.player == Player::ACCEPTS;
            // accept is captured by value because it goes out of scope before SignIn runs the
            // prompt; asked lives long enough for a reference.
            service.SetPrompt([&asked, accept](const std::string& name, std::function<void(bool)> answer) {
                EXPECT_EQ(name, "Ana");
                ++asked;
                answer(accept);
            });
        }
        EXPECT_EQ(SignIn(service, c.mode), c.expected);
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(service.IsAuthenticated(), c.expected == S::SUCCESS);
        EXPECT_EQ(service.PlayerName(), c.expected == S::SUCCESS ? "Ana" : "");
    }
}

// Three services in turn share one store, each standing for one run of the game: in the first the
// player says no, in the second yes, and the third signs in silently.
TEST_F(LocalGamesServiceTest, AnAnswerRemembersTheChoiceForLaterSignIns) {
    auto store = SettingsStore::CreateMemoryOnly();
    std::function<void(bool)> answer;
    {
        LocalGamesService service(store.get());
        // Keeps the answer function instead of calling it, which leaves the sign-in pending until
        // the test answers.
        service.SetPrompt([&](const std::string&, std::function<void(bool)> a) { answer = std::move(a); });
        std::vector<SignInStatus> answers;
        service.Authenticate(SignInInteractivity::CAN_PROMPT_ONCE,
                             [&](SignInStatus s) { answers.push_back(s); });
        // The prompt waits for the player; a second sign-in meanwhile is turned away.
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(service.PromptPending());
        service.Authenticate(SignInInteractivity::CAN_PROMPT_ALWAYS,
                             [&](SignInStatus s) { answers.push_back(s); });
        // The refused sign-in gets its answer at once, though its mode may prompt, while the first
        // is still waiting.
        ASSERT_EQ(answers, std::vector{SignInStatus::ALREADY_IN_PROGRESS});
        answer(false);
        answer(true);  // a second answer to the same prompt is ignored
        EXPECT_EQ(answers, (std::vector{SignInStatus::ALREADY_IN_PROGRESS, SignInStatus::CANCELED}));
        EXPECT_FALSE(service.IsAuthenticated());
        EXPECT_FALSE(service.PromptPending());
    }
    answer(true);  // the service is gone: nothing happens
    {
        // The next run: prompt-once stays quiet; the button's prompt-always asks and the
        // player agrees, after which even a silent sign-in of a later run succeeds.
        LocalGamesService service(store.get());
        int asked = 0;
        service.SetPrompt([&](const std::string&, std::function<void(bool)> a) {
            ++asked;
            a(true);
        });
        // The no from the first service still stands, so neither the repeated yes nor the one
        // given after its end was stored.
        EXPECT_EQ(SignIn(service, SignInInteractivity::CAN_PROMPT_ONCE), SignInStatus::UI_SIGN_IN_REQUIRED);
        EXPECT_EQ(SignIn(service, SignInInteractivity::CAN_PROMPT_ALWAYS), SignInStatus::SUCCESS);
        EXPECT_EQ(asked, 1);
    }
    LocalGamesService later(store.get());
    EXPECT_EQ(SignIn(later, SignInInteractivity::NO_PROMPT), SignInStatus::SUCCESS);
    later.SignOut();
    EXPECT_FALSE(later.IsAuthenticated());
    // Signing out also drops the remembered yes; otherwise this would succeed as it did above.
    EXPECT_EQ(SignIn(later, SignInInteractivity::NO_PROMPT), SignInStatus::UI_SIGN_IN_REQUIRED);
}

TEST_F(LocalGamesServiceTest, PlayerNameComesFromTheSettingThenUserThenDefault) {
    auto store = SettingsStore::CreateMemoryOnly();
    LocalGamesService service(store.get());
    {
        ScopedEnv user("USER", "marta");
        store->SetString(LocalGamesService::PLAYER_NAME_KEY, "Zé");
        EXPECT_EQ(service.LocalPlayerName(), "Zé");
        // A name of blanks counts as no name, just as a missing key does below.
        store->SetString(LocalGamesService::PLAYER_NAME_KEY, "   ");
        EXPECT_EQ(service.LocalPlayerName(), "marta");
        store->DeleteKey(LocalGamesService::PLAYER_NAME_KEY);
        EXPECT_EQ(service.LocalPlayerName(), "marta");
    }
    // The block above has ended and put USER back, so this object saves the real value before
    // clearing it.
    ScopedEnv user("USER", nullptr);
    EXPECT_EQ(service.LocalPlayerName(), "Jogador");
    EXPECT_EQ(SignIn(service, SignInInteractivity::CAN_PROMPT_ONCE), SignInStatus::SUCCESS);
    EXPECT_EQ(service.PlayerName(), "Jogador");
}

TEST_F(LocalGamesServiceTest, LeaderboardKeepsEachPlayersBestWithItsDateAcrossReopen) {
    {
        auto store = Open();
        store->SetInt("roundRecord", 4);
        LocalGamesService service(store.get());
        std::int64_t now = kDay1;
        // The clock reads now by reference, so assigning to it later moves the service's time.
        service.SetClock([&] { return now; });
        std::vector<std::string> changed;
        service.onScoresChanged.Add(this, [&](const std::string& board) { changed.push_back(board); });

        EXPECT_FALSE(Report(service, 5)) << "nobody is signed in";
        store->SetString(LocalGamesService::PLAYER_NAME_KEY, "Ana");
        ASSERT_EQ(SignIn(service, SignInInteractivity::CAN_PROMPT_ONCE), SignInStatus::SUCCESS);
        EXPECT_TRUE(Report(service, 5));
        now = kDay2;
        // True means the score was accepted, not that it is a new best.
        EXPECT_TRUE(Report(service, 3));  // worse: kept 5 from day 1
        EXPECT_TRUE(Report(service, 5));  // equal: still the date it was first reached
        EXPECT_TRUE(Report(service, 2, "other"));
        // Four reports were accepted but two changed a board: the first 5 on best and the 2 on
        // other. The 3 and the second 5 raise no event.
        EXPECT_EQ(changed, (std::vector<std::string>{"best", "other"}));
        EXPECT_FALSE(Report(service, 9, "")) << "no leaderboard id";
        EXPECT_EQ(service.LoadScores("best"),
                  (std::vector<LeaderboardEntry>{{1, "Ana", 5, "2024-03-10T12:00:00Z"}}));
    }
    {
        // A second player on the same machine, in a later run.
        auto store = Open();
        EXPECT_EQ(store->GetInt("roundRecord"), 4) << "the settings table is untouched";
        store->SetString(LocalGamesService::PLAYER_NAME_KEY, "Bruno");
        LocalGamesService service(store.get());
        service.SetClock([] { return kDay3; });
        ASSERT_EQ(SignIn(service, SignInInteractivity::CAN_PROMPT_ONCE), SignInStatus::SUCCESS);
        EXPECT_TRUE(Report(service, 7));
        EXPECT_TRUE(Report(service, 4, "other"));
    }
    auto store = Open();
    LocalGamesService service(store.get());
    store->SetString(LocalGamesService::PLAYER_NAME_KEY, "Ana");
    service.SetClock([] { return kDay3 + 60; });
    // The name set after the service was made is the one used, so it is not fixed at construction.
    // No prompt is needed because the yes from an earlier run is in the file.
    ASSERT_EQ(SignIn(service, SignInInteractivity::NO_PROMPT), SignInStatus::SUCCESS);
    EXPECT_TRUE(Report(service, 7));  // ties Bruno, later: shares rank 1 and lists second
    EXPECT_EQ(service.LoadScores("best"), (std::vector<LeaderboardEntry>{
                                              {1, "Bruno", 7, "2024-03-12T12:00:00Z"},
                                              {1, "Ana", 7, "2024-03-12T12:01:00Z"},
                                          }));
    // The boards rank apart: here 4 beats 2, giving ranks 1 and 2, and the lower entry keeps its
    // date from the first run.
    EXPECT_EQ(service.LoadScores("other"), (std::vector<LeaderboardEntry>{
                                               {1, "Bruno", 4, "2024-03-12T12:00:00Z"},
                                               {2, "Ana", 2, "2024-03-11T12:00:00Z"},
                                           }));
    EXPECT_TRUE(service.LoadScores("nothing").empty());
}

TEST_F(LocalGamesServiceTest, ReadingAFreshFileMakesNoTableAndAMemoryStoreStillKeepsScores) {
    {
        auto store = Open();
        LocalGamesService service(store.get());
        EXPECT_TRUE(service.LoadScores("best").empty());
    }
    // Looks into the file with SQLite directly, after the store is closed, so the check does not
    // depend on the service.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'games_leaderboard'", -1, &query,
                       nullptr);
    // count(*) gives one row even when nothing matches, so the step must return a row and the 0 is
    // in its column.
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(query, 0), 0);
    // The statement must be finalized first, because sqlite3_close refuses to close a connection
    // with open statements.
    sqlite3_finalize(query);
    sqlite3_close(db);

    auto memory = SettingsStore::CreateMemoryOnly();
    LocalGamesService service(memory.get());
    service.SetClock([] { return kDay1; });
    ASSERT_EQ(SignIn(service, SignInInteractivity::CAN_PROMPT_ALWAYS), SignInStatus::SUCCESS);
    EXPECT_TRUE(Report(service, 3));
    EXPECT_TRUE(Report(service, 6));
    EXPECT_TRUE(Report(service, 1));
    ASSERT_EQ(service.LoadScores("best").size(), 1u);
    EXPECT_EQ(service.LoadScores("best")[0].score, 6);
}

TEST(GamesService, TheLeaderboardScreenIsAskedOfTheGameAndTheClientCanBeActivated) {
    auto store = SettingsStore::CreateMemoryOnly();
    LocalGamesService service(store.get());
    std::vector<std::string> asked;
    service.onLeaderboardScreenRequested.Add(&asked, [&](const std::string& id) { asked.push_back(id); });
    service.ShowLeaderboardUI("best");
    EXPECT_EQ(asked, std::vector<std::string>{"best"});

    EXPECT_EQ(GamesService::Active(), nullptr);
    // Kept to prove that a null client brings the same built-in service back.
    GamesService& builtIn = GamesService::Client();
    GamesService::SetClient(&service);
    EXPECT_EQ(&GamesService::Client(), &service);
    GamesService::Activate(&GamesService::Client());
    EXPECT_EQ(GamesService::Active(), &service);
    GamesService::SetClient(nullptr);  // replacing the active client deactivates it
    EXPECT_EQ(GamesService::Active(), nullptr);
    EXPECT_EQ(&GamesService::Client(), &builtIn);
}

// Two copies of the game on one data folder: the later, lower score leaves the best in place.
TEST_F(LocalGamesServiceTest, ASecondGameOnTheSameFileDoesNotLowerTheBest) {
    auto firstStore = Open();
    auto secondStore = Open();
    ASSERT_TRUE(firstStore && secondStore);
    // Same player and a stored yes on both sides, so the silent sign-ins succeed and the two
    // scores compete for one entry.
    for (SettingsStore* store : {firstStore.get(), secondStore.get()}) {
        store->SetString(LocalGamesService::PLAYER_NAME_KEY, "Ana");
        store->SetInt(LocalGamesService::AGREED_KEY, 1);
    }
    LocalGamesService first(firstStore.get());
    LocalGamesService second(secondStore.get());
    ASSERT_EQ(SignIn(first, SignInInteractivity::NO_PROMPT), SignInStatus::SUCCESS);
    ASSERT_EQ(SignIn(second, SignInInteractivity::NO_PROMPT), SignInStatus::SUCCESS);
    EXPECT_TRUE(Report(first, 5));
    EXPECT_TRUE(Report(second, 4));
    // The second service reads 5 too, though it reported 4, so it sees the score the first one
    // wrote to the file.
    for (LocalGamesService* service : {&first, &second}) {
        const auto scores = service->LoadScores("best");
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_EQ(scores[0].score, 5);
    }
}

}  // namespace
}  // namespace engine
