#pragma once
// A whole headless run played by the ScriptedPlayer: load a scene, put the bot in the
// player's body, step at a fixed 1/60 s until a round begins, the player dies or a frame
// cap runs out. The executable (horda --bot) and the scenario tests share it.

#include <optional>
#include <string>

#include "game/bot/ScriptedPlayer.h"

namespace engine {
class Runtime;
}

struct BotOptions {
    /// The run succeeds when this round begins; 0 plays until the player dies or the frame cap.
    int untilRound = 3;
    /// Build index of the scene (assets/scenes/build.json); 2 is the arena.
    int scene = 2;
    /// Fixes the clock millisecond the game reseeds its generator from, so a run repeats exactly.
    std::optional<int> seed;
    /// Stop after this many frames even if the round has not begun.
    std::optional<int> frames;
    /// How well the bot plays.
    BotSkill skill = BotSkill::normal;
    /// Every this many frames, one line of the player's state on standard error (0: none).
    int traceEvery = 0;
};

struct BotResult {
    /// The round being played when the run stopped.
    int round = 0;
    /// Enemies destroyed that pay money (every zombie, special enemy and boss).
    int kills = 0;
    int money = 0;
    int frames = 0;
    /// Game time played, in seconds.
    double seconds = 0.0;
    bool reachedRound = false;
    bool died = false;
    /// Set when the run could not start (scene not loaded, no player in it).
    std::string error;

    /// "round 3 kills 15 money 150 frames 5400 time 90.0"
    std::string Line() const;
};

/// Plays the scene already loaded in `runtime`: finds the player (the object with the
/// PlayerInventory), adds a ScriptedPlayer to it, installs the scripted input device and
/// steps. `options.scene` is not used here.
BotResult PlayBot(engine::Runtime& runtime, const BotOptions& options);

/// A complete run in a runtime of its own, with settings kept in memory only (a run
/// never touches the player's saved record). Applies `options.seed` for the run and
/// restores the wall clock afterwards.
BotResult RunBot(const BotOptions& options);
