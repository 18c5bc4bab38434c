#pragma once
// Posts the stored best round to the games service's best-round leaderboard whenever a
// scene holding it starts, and opens the leaderboard screen from its button.

#include "engine/core/Component.h"

class Leaderboards : public engine::Component {
public:
    /// Posts the stored best round: a record set at defeat reaches the service at the next start.
    void Start() override;

    /// Reports `_score` through the active social platform to the configured best-round
    /// leaderboard. Round 0 or less (no game played) is not posted. Not signed in, not configured
    /// or failed: nothing changes, and there is no retry.
    void PostLeaderboard(int _score);
    /// Opens the active platform's screen for the best-round leaderboard.
    void ShowLeaderboardUI();
    /// Completion of a post; the game does nothing with it.
    void DoOnPostLeaderBoard(bool success);
};
