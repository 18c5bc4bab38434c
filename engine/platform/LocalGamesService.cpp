/*
 * Signs in a local player and keeps best scores without an account or a network. A sign-in is
 * settled from flags in the settings store or passed to the prompt, and both ways of asking end in
 * the same step that records the answer and calls back. Reporting a score needs a completed
 * sign-in, because the row carries the name taken then; reading a board does not. Scores go
 * straight to a table through the store's database, while the sign-in flags wait for the store's
 * next flush. With no database, an in-memory list follows the same best-score rule.
 */
#include "engine/platform/LocalGamesService.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SqliteDatabase.h"

namespace engine {
namespace {

// Each leaderboard keeps one row per player: the best score and when it was reached.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS games_leaderboard("
    "leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, achieved_at TEXT NOT NULL,"
    "PRIMARY KEY(leaderboard, player)) WITHOUT ROWID";
// A lower or equal score leaves the row (and the date of the first time it was reached) alone.
constexpr const char* kUpsertBest =
    "INSERT INTO games_leaderboard(leaderboard, player, score, achieved_at) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(leaderboard, player) DO UPDATE SET score = excluded.score, achieved_at = "
    "excluded.achieved_at "
    "WHERE excluded.score > games_leaderboard.score";
// No ORDER BY here: Sort orders and ranks the rows, so database and in-memory boards come out
// alike.
constexpr const char* kSelectBoard =
    "SELECT player, score, achieved_at FROM games_leaderboard WHERE leaderboard = ?1";

// A prepared statement that finalises itself.
class Statement {
public:
    // A failed prepare leaves the statement null, which callers must test through operator bool
    // before binding or stepping.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return statement != nullptr; }
    sqlite3_stmt* get() const { return statement; }
    // Parameter indices start at 1. The length is passed because a string_view need not end in a
    // null byte, and SQLITE_TRANSIENT makes SQLite copy the text, so the view may die before the
    // step.
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* statement = nullptr;
};

// The text is fetched before its byte count, since fetching may convert the value and change its
// length. A NULL column gives an empty string.
std::string ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column)))
                           : std::string();
}

std::int64_t WallClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Sort(std::vector<LeaderboardEntry>& entries) {
    // Best first; of equal scores, whoever got there first; then by name, so the order is stable.
    std::sort(entries.begin(), entries.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
        // Dates compare as plain text, which is chronological because Now() writes fixed-width UTC
        // fields from year down to second.
        if (a.score != b.score) return a.score > b.score;
        if (a.date != b.date) return a.date < b.date;
        return a.player < b.player;
    });
    // Equal scores share a rank and the next lower score skips ahead: 90, 80, 80, 70 get ranks 1,
    // 2, 2, 4. The entries must already be sorted, as each is compared just with the one before
    // it.
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool tie = i > 0 && entries[i].score == entries[i - 1].score;
        entries[i].rank = tie ? entries[i - 1].rank : static_cast<int>(i) + 1;
    }
}

}  // namespace

LocalGamesService::LocalGamesService(SettingsStore* store)
    : store(store), clock(&WallClock), self(std::make_shared<LocalGamesService*>(this)) {}

LocalGamesService::~LocalGamesService() = default;

// An empty function restores the wall clock, so Now() can call the clock without checking it.
void LocalGamesService::SetClock(Clock value) {
    clock = value ? std::move(value) : Clock(&WallClock);
}

SettingsStore& LocalGamesService::Store() const {
    return store != nullptr ? *store : *SettingsStore::Instance();
}

std::string LocalGamesService::LocalPlayerName() const {
    std::string name = Store().GetString(PLAYER_NAME_KEY);
    // A setting of nothing but spaces and tabs counts as unset; any other name is returned as it
    // is, untrimmed.
    if (name.find_first_not_of(" \t") != std::string::npos) return name;
    const char* user = std::getenv("USER");
    if (user != nullptr && user[0] != '\0') return user;
    return DEFAULT_PLAYER_NAME;
}

void LocalGamesService::Authenticate(SignInInteractivity interactivity, SignInCallback done) {
    auto answer = [&done](SignInStatus status) {
        if (done) done(status);
    };
    // Tested first so that a second request cannot replace the pending one and lose its callback.
    if (pending) return answer(SignInStatus::ALREADY_IN_PROGRESS);
    if (authenticated) return answer(SignInStatus::SUCCESS);

    // An earlier agreement signs the player in whatever the interactivity, with the name looked up
    // afresh.
    if (Store().GetInt(AGREED_KEY, 0) == 1) {
        playerName = LocalPlayerName();
        authenticated = true;
        return answer(SignInStatus::SUCCESS);
    }
    switch (interactivity) {
        case SignInInteractivity::NO_PROMPT:
            return answer(SignInStatus::UI_SIGN_IN_REQUIRED);
        case SignInInteractivity::CAN_PROMPT_ONCE:
            if (Store().GetInt(DECLINED_KEY, 0) == 1) return answer(SignInStatus::UI_SIGN_IN_REQUIRED);
            return Ask(std::move(done));
        // Asks even when an earlier decline is on record, unlike the case above.
        case SignInInteractivity::CAN_PROMPT_ALWAYS:
            return Ask(std::move(done));
    }
    answer(SignInStatus::DEVELOPER_ERROR);
}

void LocalGamesService::Ask(SignInCallback done) {
    // Must be set before the prompt runs: the prompt may answer at once, and Finish takes the
    // callback from here.
    pending = std::make_unique<PendingSignIn>(PendingSignIn{std::move(done)});
    if (!prompt) {
        // Nobody to ask (a headless run): the local player is simply signed in.
        Finish(true);
        return;
    }
    // One answer per prompt: a second call, or a call after the service is gone, does nothing.
    auto answered = std::make_shared<bool>(false);
    std::weak_ptr<LocalGamesService*> service = self;
    prompt(LocalPlayerName(), [service, answered](bool accepted) {
        auto alive = service.lock();
        if (!alive || *answered) return;
        *answered = true;
        (*alive)->Finish(accepted);
    });
}

void LocalGamesService::Finish(bool accepted) {
    // Taken out of the member first, so PromptPending() is already false when the callback runs
    // and the callback may start another sign-in.
    std::unique_ptr<PendingSignIn> finished = std::move(pending);
    SettingsStore& settings = Store();
    if (accepted) {
        settings.SetInt(AGREED_KEY, 1);
        // Forgetting the old decline lets a "prompt once" sign-in ask again if the player later
        // signs out.
        settings.DeleteKey(DECLINED_KEY);
        playerName = LocalPlayerName();
        authenticated = true;
    } else {
        settings.SetInt(DECLINED_KEY, 1);
    }
    if (finished && finished->done) finished->done(accepted ? SignInStatus::SUCCESS : SignInStatus::CANCELED);
}

void LocalGamesService::SignOut() {
    authenticated = false;
    playerName.clear();
    // Without this the next silent sign-in would succeed again. The stored scores stay.
    Store().DeleteKey(AGREED_KEY);
}

// Formats the clock's seconds as UTC text; 0 becomes "1970-01-01T00:00:00Z".
std::string LocalGamesService::Now() const {
    const std::time_t seconds = static_cast<std::time_t>(clock());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// True means storage worked, even if the score was not a new best; `changed` tells the two apart.
// With 50 stored, reporting 40 or 50 returns true with `changed` false, and 60 replaces both score
// and date.
bool LocalGamesService::StoreBest(const Row& row, bool& changed) {
    changed = false;
    SqliteDatabase* db = Store().Database();
    if (db == nullptr) {
        auto found = std::find_if(memoryRows.begin(), memoryRows.end(), [&](const Row& kept) {
            return kept.leaderboard == row.leaderboard && kept.player == row.player;
        });
        if (found == memoryRows.end()) {
            memoryRows.push_back(row);
            changed = true;
        } else if (row.score > found->score) {
            *found = row;
            changed = true;
        }
        return true;
    }
    // Runs on every report; IF NOT EXISTS makes it a no-op once the table is there.
    if (Status created = db->Execute(kCreateTable); !created) {
        Log::Error("Could not keep the leaderboard: " + created.ErrorText());
        return false;
    }
    Statement upsert(db->Handle(), kUpsertBest);
    if (!upsert) {
        Log::Error("Could not keep the leaderboard: " + db->File().string() + ": " + db->LastError());
        return false;
    }
    upsert.BindText(1, row.leaderboard);
    upsert.BindText(2, row.player);
    sqlite3_bind_int64(upsert.get(), 3, row.score);
    upsert.BindText(4, row.date);
    if (sqlite3_step(upsert.get()) != SQLITE_DONE) {
        Log::Error("Could not save the leaderboard score: " + db->File().string() + ": " + db->LastError());
        return false;
    }
    // The upsert also ends in SQLITE_DONE when its WHERE clause skips the update, so the count of
    // changed rows is what reveals a new best.
    changed = sqlite3_changes(db->Handle()) > 0;
    return true;
}

void LocalGamesService::ReportScore(long long score, std::string_view leaderboardId, ReportCallback done) {
    auto answer = [&done](bool success) {
        if (done) done(success);
    };
    // Zero is a valid score; negative ones are refused before anything is stored.
    if (!authenticated || leaderboardId.empty() || score < 0) return answer(false);
    const Row row{std::string(leaderboardId), playerName, score, Now()};
    bool changed = false;
    if (!StoreBest(row, changed)) return answer(false);
    // Listeners hear of new bests only, and before the caller gets its answer. A score that beats
    // nothing still answers true.
    if (changed) onScoresChanged.Invoke(row.leaderboard);
    answer(true);
}

void LocalGamesService::ShowLeaderboardUI(std::string_view leaderboardId) {
    onLeaderboardScreenRequested.Invoke(std::string(leaderboardId));
}

std::vector<LeaderboardEntry> LocalGamesService::LoadScores(std::string_view leaderboardId) const {
    std::vector<LeaderboardEntry> entries;
    SqliteDatabase* db = Store().Database();
    if (db == nullptr) {
        for (const Row& row : memoryRows)
            if (row.leaderboard == leaderboardId) entries.push_back({0, row.player, row.score, row.date});
        Sort(entries);
        return entries;
    }
    // Nothing reported yet in this file means no table yet; reading makes none.
    auto tables = db->QueryInt(
        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'games_leaderboard'");
    // A failed query is logged and gives an empty board, so callers cannot tell it from a board
    // without scores.
    if (!tables) {
        Log::Error("Could not read the leaderboard: " + tables.ErrorText());
        return entries;
    }
    if (tables.Value() == 0) return entries;
    Statement select(db->Handle(), kSelectBoard);
    if (!select) {
        Log::Error("Could not read the leaderboard: " + db->File().string() + ": " + db->LastError());
        return entries;
    }
    select.BindText(1, leaderboardId);
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        // Rank 0 is a placeholder until Sort assigns the real one.
        entries.push_back({0, ColumnText(select.get(), 0), sqlite3_column_int64(select.get(), 1),
                           ColumnText(select.get(), 2)});
    }
    // The loop also ends on an error. Rows read so far are dropped, since ranks worked out from
    // part of a board would be wrong.
    if (rc != SQLITE_DONE) {
        Log::Error("Could not read the leaderboard: " + db->File().string() + ": " + db->LastError());
        entries.clear();
    }
    Sort(entries);
    return entries;
}

}  // namespace engine
