#pragma once
// The local leaderboard screen's contents: fills a column of text labels with the rows of
// the best-round leaderboard, best first, and tells the menus when the games service asks
// for its leaderboard screen. Put it on an object that stays active (the menu root), so it
// hears the request while the panel itself is still hidden.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/platform/GamesService.h"
#include "engine/ui/Text.h"

class LeaderboardList : public engine::Component {
public:
    /// One label per row, best first. Rows beyond the labels are left out; labels beyond the
    /// rows are emptied.
    std::vector<engine::Ref<engine::Text>> rowLabels;
    /// What the first label says while nobody has a score.
    std::string emptyText = "Nenhum recorde ainda";
    /// Raised when the games service asks for the leaderboard screen: wire it to the menu
    /// operation that shows the leaderboard panel.
    engine::EventList<> onShowRequested;

    /// Listens to the games service and fills the labels.
    void OnEnable() override;
    void OnDisable() override;

    /// Reads the best-round leaderboard again and rewrites the labels.
    void Refresh();
    /// One row as shown: "1º Ana — Rodada 8 — 10/03/2024".
    static std::string FormatRow(const engine::LeaderboardEntry& entry);

private:
    void OnScreenRequested(const std::string& leaderboardId);
    void OnScoresChanged(const std::string& leaderboardId);
    std::string LeaderboardId() const;

    // The client listened to, so OnDisable leaves the same one even if another was installed since.
    engine::GamesService* listened = nullptr;
};
