#pragma once
// GamesService: the games-service client behind the player's sign-in and the leaderboards.
// The game talks to whichever client is the engine's active social platform; a client
// becomes active once the game has initialised it and asked for it (see Activate). On the
// desktop the client is LocalGamesService, which keeps its leaderboards in the settings
// database; another platform installs its own client with SetClient.
//
// Completions are delivered on the main thread, either before the call returns or on a
// later frame (a sign-in prompt waits for the player); callers must not assume either.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

/// How far a sign-in may go to get the player signed in.
enum class SignInInteractivity {
    /// Silent: succeeds only when the player agreed before; never asks.
    NO_PROMPT = 0,
    /// May ask the player every time it is needed, even after the player declined.
    CAN_PROMPT_ALWAYS = 1,
    /// May ask once: after the player declined, it answers without asking again.
    CAN_PROMPT_ONCE = 2,
};

/// What a sign-in answered. SUCCESS is 0; every other value is a failure.
enum class SignInStatus {
    SUCCESS = 0,
    /// Signing in needs the player's answer, and the call was not allowed to ask.
    UI_SIGN_IN_REQUIRED = 1,
    DEVELOPER_ERROR = 2,
    NETWORK_ERROR = 3,
    INTERNAL_ERROR = 4,
    /// The player cancelled the prompt.
    CANCELED = 5,
    /// Another sign-in is waiting for its answer.
    ALREADY_IN_PROGRESS = 6,
    FAILED = 7,
    NOT_AUTHENTICATED = 8,
};

/// Words for a status in logs ("Success", "Canceled", ...).
const char* SignInStatusName(SignInStatus status);

/// The client's options. A default-constructed record holds the client's default options.
struct GamesClientConfiguration {
    /// Ask for access to cloud saves (unused by the local client).
    bool enableSavedGames = false;
    /// Ask for the player's e-mail address (unused by the local client).
    bool requestEmail = false;
    /// Ask for a server authorisation code (unused by the local client).
    bool requestServerAuthCode = false;
    /// Hide the client's own "welcome back" pop-ups.
    bool hidePopups = false;

    bool operator==(const GamesClientConfiguration&) const = default;
};

/// One row of a leaderboard, as the leaderboard screen lists it.
struct LeaderboardEntry {
    /// 1 for the best; equal scores share a rank (1, 2, 2, 4).
    int rank = 0;
    /// The player's display name.
    std::string player;
    long long score = 0;
    /// When the score was reached, UTC, "YYYY-MM-DDTHH:MM:SSZ".
    std::string date;

    bool operator==(const LeaderboardEntry&) const = default;
};

class GamesService {
public:
    using SignInCallback = std::function<void(SignInStatus status)>;
    using ReportCallback = std::function<void(bool success)>;

    virtual ~GamesService() = default;

    /// Takes the options for the sign-ins that follow. Calling it again replaces them.
    virtual void Initialize(const GamesClientConfiguration& configuration) = 0;
    /// Signs the player in, asking only as far as `interactivity` allows; `done` gets the answer once.
    virtual void Authenticate(SignInInteractivity interactivity, SignInCallback done) = 0;
    /// Whether the last sign-in succeeded (and the player has not signed out since).
    virtual bool IsAuthenticated() const = 0;
    /// The signed-in player's display name; empty when nobody is signed in.
    virtual std::string PlayerName() const = 0;
    /// Forgets the sign-in of this run and the player's earlier agreement.
    virtual void SignOut() = 0;

    /// Reports `score` to the leaderboard `leaderboardId` for the signed-in player; a
    /// leaderboard keeps each player's best. `done` gets false when nothing was reported
    /// (not signed in, no such leaderboard id, storage failure). It may be left empty.
    virtual void ReportScore(long long score, std::string_view leaderboardId, ReportCallback done) = 0;
    /// Opens the leaderboard screen for `leaderboardId` (all leaderboards when empty).
    virtual void ShowLeaderboardUI(std::string_view leaderboardId) = 0;
    /// The rows of a leaderboard, best first.
    virtual std::vector<LeaderboardEntry> LoadScores(std::string_view leaderboardId) const = 0;

    /// Raised by a client without a screen of its own when the game asks for its leaderboard
    /// screen; the game's menus open their leaderboard panel. Carries the leaderboard id.
    Event<const std::string&> onLeaderboardScreenRequested;
    /// Raised after a report changed a leaderboard; carries the leaderboard id.
    Event<const std::string&> onScoresChanged;

    /// The platform's client: the built-in local one unless SetClient installed another.
    static GamesService& Client();
    /// Installs the platform's client (the caller keeps ownership); null restores the local one.
    /// The active platform is cleared when it was the client being replaced.
    static void SetClient(GamesService* client);

    /// The engine's active social platform, or null when no client was activated.
    static GamesService* Active();
    /// Makes `service` the active social platform (null: none).
    static void Activate(GamesService* service);
};

}  // namespace engine
