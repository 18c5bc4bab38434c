/*
 * Keeps the labels in step with the games service while the component is enabled. Enabling, a
 * screen request and a score change all lead to Refresh, which reads the rows again and rewrites
 * the labels.
 */
#include "game/core/LeaderboardList.h"

#include "engine/reflect/Reflect.h"
#include "game/core/GamesConfig.h"

void LeaderboardList::OnEnable() {
    listened = &engine::GamesService::Client();
    listened->onLeaderboardScreenRequested.Add(this, &LeaderboardList::OnScreenRequested);
    listened->onScoresChanged.Add(this, &LeaderboardList::OnScoresChanged);
    // Needs `listened` set already: without it Refresh takes the board as empty.
    Refresh();
}

void LeaderboardList::OnDisable() {
    // Nothing was subscribed, or it has been removed already.
    if (!listened) return;
    listened->onLeaderboardScreenRequested.Remove(this, &LeaderboardList::OnScreenRequested);
    listened->onScoresChanged.Remove(this, &LeaderboardList::OnScoresChanged);
    listened = nullptr;
}

std::string LeaderboardList::LeaderboardId() const {
    const engine::AssetRef<GamesConfig> config = GamesConfig::Load();
    return config ? config->bestRoundLeaderboard : std::string();
}

void LeaderboardList::Refresh() {
    const std::string id = LeaderboardId();
    // A missing configuration gives an empty id, which shows the same as a board without scores.
    const std::vector<engine::LeaderboardEntry> rows =
        id.empty() || !listened ? std::vector<engine::LeaderboardEntry>{} : listened->LoadScores(id);
    for (std::size_t i = 0; i < rowLabels.size(); ++i) {
        engine::Text* label = rowLabels[i].Get();
        // An unset label still uses up its index, so the row of that rank is not shown.
        if (!label) continue;
        if (i < rows.size())
            label->text = FormatRow(rows[i]);
        else
            label->text = i == 0 && rows.empty() ? emptyText : std::string();
    }
}

std::string LeaderboardList::FormatRow(const engine::LeaderboardEntry& entry) {
    // The service dates rows "YYYY-MM-DDTHH:MM:SSZ"; players here read dates day first.
    std::string date;
    // "2024-03-10T12:00:00Z" becomes "10/03/2024". The length check keeps substr within the
    // string; a shorter date is left out of the row.
    if (entry.date.size() >= 10)
        date = entry.date.substr(8, 2) + "/" + entry.date.substr(5, 2) + "/" + entry.date.substr(0, 4);
    std::string row =
        std::to_string(entry.rank) + "º " + entry.player + " — Rodada " + std::to_string(entry.score);
    if (!date.empty()) row += " — " + date;
    return row;
}

void LeaderboardList::OnScreenRequested(const std::string& /*leaderboardId*/) {
    // The labels are rewritten before the event, so the panel opens with current rows.
    Refresh();
    onShowRequested.Invoke();
}

void LeaderboardList::OnScoresChanged(const std::string& leaderboardId) {
    if (leaderboardId == LeaderboardId()) Refresh();
}

HORDA_REFLECT_COMPONENT(LeaderboardList, "LeaderboardList", engine::Component) {
    type.Field("rowLabels", &LeaderboardList::rowLabels);
    type.Field("emptyText", &LeaderboardList::emptyText);
    type.Field("onShowRequested", &LeaderboardList::onShowRequested);
    type.Method("Refresh", &LeaderboardList::Refresh);
}
