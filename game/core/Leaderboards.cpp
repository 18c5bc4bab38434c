/*
 * Sends the stored round record to the active games service and opens its leaderboard screen. A
 * post that cannot be sent reports false to DoOnPostLeaderBoard at once; one that is sent reports
 * when the service answers.
 */
#include "game/core/Leaderboards.h"

#include "engine/platform/GamesService.h"
#include "engine/reflect/Reflect.h"
#include "game/core/GamesConfig.h"
#include "game/core/SaveStatsRecord.h"

void Leaderboards::Start() {
    PostLeaderboard(SaveStatsRecord::GetRoundRecord());
}

void Leaderboards::PostLeaderboard(int _score) {
    // Round 0 is no game played (a first launch): listing it would show a record nobody made.
    if (_score <= 0) {
        DoOnPostLeaderBoard(false);
        return;
    }
    engine::GamesService* social = engine::GamesService::Active();
    const engine::AssetRef<GamesConfig> config = GamesConfig::Load();
    if (!social || !config || config->bestRoundLeaderboard.empty()) {
        DoOnPostLeaderBoard(false);
        return;
    }
    // The answer may arrive after this component is destroyed; the reference is then empty and the
    // result is dropped.
    engine::Ref<Leaderboards> self(this);
    social->ReportScore(_score, config->bestRoundLeaderboard, [self](bool success) {
        if (Leaderboards* leaderboards = self.Get()) leaderboards->DoOnPostLeaderBoard(success);
    });
}

// Does nothing without an active service or a loaded configuration, and unlike PostLeaderboard
// reports nothing.
void Leaderboards::ShowLeaderboardUI() {
    engine::GamesService* social = engine::GamesService::Active();
    const engine::AssetRef<GamesConfig> config = GamesConfig::Load();
    if (social && config) social->ShowLeaderboardUI(config->bestRoundLeaderboard);
}

void Leaderboards::DoOnPostLeaderBoard(bool /*success*/) {}

HORDA_REFLECT_COMPONENT(Leaderboards, "Leaderboards", engine::Component) {
    type.Method("PostLeaderboard", &Leaderboards::PostLeaderboard);
    type.Method("ShowLeaderboardUI", &Leaderboards::ShowLeaderboardUI);
    type.Method("DoOnPostLeaderBoard", &Leaderboards::DoOnPostLeaderBoard);
}
