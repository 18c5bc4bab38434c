#pragma once
// LocalGamesService: the games service of a desktop player, with no account and no network.
// Signing in names the local player (setting "playerName", else $USER, else "Jogador");
// leaderboards keep each player's best score with its date in a table of the settings
// database, so they survive restarts next to the other settings. A memory-only settings
// store keeps them in memory for the life of the service.
//
// Sign-ins that may ask show the prompt the UI installed with SetPrompt; without one (a
// headless run) they complete without asking, as if the player had agreed. The answer is
// remembered in the settings store: a later silent sign-in succeeds once the player agreed,
// and a "prompt once" sign-in stops asking after the player declined.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/GamesService.h"

namespace engine {

class SettingsStore;

class LocalGamesService final : public GamesService {
public:
    /// Asks the player whether to sign in as `playerName`. The UI calls `answer` once, at
    /// once or on a later frame: true signs in, false cancels. Calls after the first, or
    /// after the service is gone, are ignored.
    using Prompt =
        std::function<void(const std::string& playerName, std::function<void(bool accepted)> answer)>;
    /// Seconds since the Unix epoch; dates new records.
    using Clock = std::function<std::int64_t()>;

    /// Settings read and written by the service.
    static constexpr const char* PLAYER_NAME_KEY = "playerName";
    static constexpr const char* AGREED_KEY = "games.signedIn";
    static constexpr const char* DECLINED_KEY = "games.declinedPrompt";
    /// The name when neither the setting nor $USER gives one.
    static constexpr const char* DEFAULT_PLAYER_NAME = "Jogador";
    /// The table the leaderboards live in.
    static constexpr const char* TABLE = "games_leaderboard";

    /// `store` keeps the flags and, through its database, the leaderboards; null follows
    /// SettingsStore::Instance() at every call. The store must outlive the service.
    explicit LocalGamesService(SettingsStore* store = nullptr);
    ~LocalGamesService() override;
    LocalGamesService(const LocalGamesService&) = delete;
    LocalGamesService& operator=(const LocalGamesService&) = delete;

    /// The UI's sign-in prompt; an empty one makes sign-ins complete without asking.
    void SetPrompt(Prompt value) { prompt = std::move(value); }
    /// Replaces the wall clock (tests).
    void SetClock(Clock value);
    /// True while a sign-in waits for the player's answer.
    bool PromptPending() const { return pending != nullptr; }
    /// The name a sign-in would use now.
    std::string LocalPlayerName() const;
    /// The options given to the last Initialize.
    const GamesClientConfiguration& Configuration() const { return configuration; }

    void Initialize(const GamesClientConfiguration& value) override { configuration = value; }
    void Authenticate(SignInInteractivity interactivity, SignInCallback done) override;
    bool IsAuthenticated() const override { return authenticated; }
    std::string PlayerName() const override { return authenticated ? playerName : std::string(); }
    void SignOut() override;

    void ReportScore(long long score, std::string_view leaderboardId, ReportCallback done) override;
    /// Has no screen of its own: raises onLeaderboardScreenRequested.
    void ShowLeaderboardUI(std::string_view leaderboardId) override;
    std::vector<LeaderboardEntry> LoadScores(std::string_view leaderboardId) const override;

private:
    struct Row {
        std::string leaderboard;
        std::string player;
        long long score = 0;
        std::string date;
    };
    struct PendingSignIn {
        SignInCallback done;
    };

    SettingsStore& Store() const;
    void Ask(SignInCallback done);
    void Finish(bool accepted);
    // Keeps `score` if it beats the stored one; false on a storage failure. `changed` tells
    // whether a row was written.
    bool StoreBest(const Row& row, bool& changed);
    std::string Now() const;

    SettingsStore* store;
    GamesClientConfiguration configuration;
    Prompt prompt;
    Clock clock;
    bool authenticated = false;
    std::string playerName;
    std::unique_ptr<PendingSignIn> pending;
    // Prompt answers hold a weak view of this, so an answer after the service is gone is a no-op.
    std::shared_ptr<LocalGamesService*> self;
    std::vector<Row> memoryRows;  // for a store without a database
};

}  // namespace engine
