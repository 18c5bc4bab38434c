#pragma once
// Deployment settings of the games service, read from the data asset "config/games.json":
// the application identifier and the leaderboard the best round is posted to. They differ
// between builds (a test account, the store release), so they live in data, not in code.

#include <string>

#include "engine/scene/AssetRef.h"

struct GamesConfig {
    /// Where the game's settings are, relative to the assets folder.
    static constexpr const char* PATH = "config/games.json";

    /// The games-service application identifier (for clients that need one).
    std::string applicationId;
    /// The leaderboard of the best round reached.
    std::string bestRoundLeaderboard;

    /// The game's settings, loaded once and shared; null, after logging why, when the file
    /// is missing or wrong.
    static engine::AssetRef<GamesConfig> Load();
};
