#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Marks a file as a Horda settings database ("HRDA"); any other SQLite file is foreign.
constexpr long long kApplicationId = 0x48524441;
// Layout of the settings table; bump together with a migration when it changes.
constexpr long long kSchemaVersion = 1;

// Value kinds in the `type` column.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

std::string CreateSchemaSql() {
    return "BEGIN IMMEDIATE;"
           "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) +
           ";"
           "PRAGMA user_version = " +
           std::to_string(kSchemaVersion) +
           ";"
           "COMMIT;";
}

// The companions SQLite keeps beside a database file; they belong to it and move with it.
// A -wal or -journal left behind would be replayed into the fresh file.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// How long the flush at exit waits for another process to release the file.
constexpr int kExitWaitMilliseconds = 2000;

std::atomic<SettingsStore*> current{nullptr};

// The stand-in for Instance() when no store is set. Never destroyed, so code running during
// static destruction can still use it.
SettingsStore* Fallback() {
    static SettingsStore* const store = SettingsStore::CreateMemoryOnly().release();
    return store;
}

sqlite3_stmt* PrepareStatement(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

// Steps a statement that returns no rows and resets it for the next use.
int Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

// True only when SQLite itself finds the file not a database or corrupt. Anything else (an
// I/O error, a full disk, no permission, a lock, no memory) is about the circumstances, and
// the file, which may hold the player's records, stays where it is.
bool BlamesFile(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool SameFloat(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found &&
           !error;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// `<file>.corrupt-<unix time>`, with `-<n>` appended when that name (or a companion of it) is taken.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::string base =
        file.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        bool taken = Exists(candidate);
        for (const char* suffix : kCompanionSuffixes) taken = taken || Exists(WithSuffix(candidate, suffix));
        if (!taken) return candidate;
    }
}

// Renames the file and its companions to `aside`; an error names what could not be moved.
Status MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error)
        return Error{"could not move " + Quoted(file) + " to " + Quoted(aside) + ": " + error.message()};
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path from = WithSuffix(file, suffix);
        if (!Exists(from)) continue;
        const std::filesystem::path to = WithSuffix(aside, suffix);
        std::filesystem::rename(from, to, error);
        if (error)
            return Error{"could not move " + Quoted(from) + " to " + Quoted(to) + ": " + error.message()};
    }
    return {};
}

}  // namespace

// Prepared once per open store and reused by every flush.
struct SettingsStore::Statements {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* raise = nullptr;
    sqlite3_stmt* readInt = nullptr;

    Statements() = default;
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;
    ~Statements() {
        for (sqlite3_stmt* statement : {begin, commit, rollback, upsert, remove, raise, readInt})
            sqlite3_finalize(statement);
    }

    bool Prepare(sqlite3* db) {
        begin = PrepareStatement(db, "BEGIN IMMEDIATE");
        commit = PrepareStatement(db, "COMMIT");
        rollback = PrepareStatement(db, "ROLLBACK");
        upsert = PrepareStatement(db, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)");
        remove = PrepareStatement(db, "DELETE FROM settings WHERE key = ?1");
        raise = PrepareStatement(
            db,
            "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE SET "
            "type = excluded.type, value = excluded.value WHERE settings.type != excluded.type OR "
            "typeof(settings.value) != 'integer' OR settings.value < excluded.value");
        readInt = PrepareStatement(
            db, "SELECT value FROM settings WHERE key = ?1 AND type = 1 AND typeof(value) = 'integer'");
        return begin && commit && rollback && upsert && remove && raise && readInt;
    }
};

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
    SettingsStore* self = this;
    current.compare_exchange_strong(self, nullptr);
    // The last chance to save: here waiting a moment for another copy of the game to let go
    // of the file costs no frame.
    if (db) sqlite3_busy_timeout(db->Handle(), kExitWaitMilliseconds);
    if (Status status = Flush(); !status) Log::Error("Settings were not saved: " + status.ErrorText());
}

std::unique_ptr<SettingsStore> SettingsStore::CreateMemoryOnly() {
    return std::unique_ptr<SettingsStore>(new SettingsStore());
}

Result<std::unique_ptr<SettingsStore>> SettingsStore::Open(const std::filesystem::path& file) {
    if (file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            return Error{"could not create the settings folder " + Quoted(file.parent_path()) + ": " +
                         error.message()};
        }
    }

    bool damaged = false;
    auto opened = TryOpen(file, damaged);
    if (opened || !damaged) return opened;

    const std::filesystem::path aside = AsideName(file);
    if (Status moved = MoveAside(file, aside); !moved) {
        return Error{opened.ErrorText() + "; " + moved.ErrorText()};
    }
    Log::Warning("Settings file " + Quoted(file) + " is not a settings database (" + opened.ErrorText() +
                 "); moved it to " + Quoted(aside) + " and started with fresh settings");

    auto fresh = TryOpen(file, damaged);
    if (!fresh) return Error{"could not make a fresh settings database: " + fresh.ErrorText()};
    return fresh;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenOrRetry(const std::filesystem::path& file) {
    auto opened = Open(file);
    if (opened) return std::move(opened.Value());
    Log::Warning("Settings are not being saved for now (" + opened.ErrorText() + "); trying again later");
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->retryFile = file;
    return store;
}

Status SettingsStore::Reopen() {
    auto opened = Open(retryFile);
    if (!opened) return Error{opened.ErrorText()};
    SettingsStore& found = *opened.Value();
    db = std::move(found.db);
    statements = std::move(found.statements);
    // What was written meanwhile stays pending over what the file holds.
    for (auto& [key, entry] : found.values) {
        if (values.find(key) == values.end()) values.emplace(key, std::move(entry));
    }
    retryFile.clear();
    return {};
}

Result<std::unique_ptr<SettingsStore>> SettingsStore::TryOpen(const std::filesystem::path& file,
                                                              bool& damaged) {
    damaged = false;
    auto opened = SqliteDatabase::Open(file);
    if (!opened) {
        // SQLite reads nothing while opening, so a failure here says nothing about the contents.
        return Error{opened.ErrorText()};
    }

    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->db = std::move(opened.Value());
    SqliteDatabase& db = *store->db;

    // Closing the connection must not fold a -wal into a file about to be moved aside (or
    // truncate it): the damaged copy is kept as it was found.
    auto keepFilesAsFound = [&] {
        sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    };
    // Any failure of SQLite from here on: the error text, and whether the file is to blame.
    auto sqliteFailure = [&](const std::string& text) -> Error {
        damaged = BlamesFile(sqlite3_extended_errcode(db.Handle()));
        keepFilesAsFound();
        return Error{text};
    };
    // The file is a readable SQLite database but not a sound settings database.
    auto rejected = [&](const std::string& text) -> Error {
        damaged = true;
        keepFilesAsFound();
        return Error{file.string() + ": " + text};
    };

    // The first read of the file: fails with "file is not a database" for anything but SQLite.
    auto applicationId = db.QueryInt("PRAGMA application_id");
    if (!applicationId) return sqliteFailure(applicationId.ErrorText());
    auto version = db.QueryInt("PRAGMA user_version");
    if (!version) return sqliteFailure(version.ErrorText());
    auto objects = db.QueryInt("SELECT count(*) FROM sqlite_schema");
    if (!objects) return sqliteFailure(objects.ErrorText());

    const bool empty = applicationId.Value() == 0 && version.Value() == 0 && objects.Value() == 0;
    if (!empty) {
        if (applicationId.Value() != kApplicationId)
            return rejected("a foreign SQLite database (application_id " +
                            std::to_string(applicationId.Value()) + ")");
        if (version.Value() != kSchemaVersion)
            return rejected("unknown settings schema version " + std::to_string(version.Value()));
    }

    auto mode = db.QueryText("PRAGMA journal_mode = WAL");
    if (!mode) return sqliteFailure(mode.ErrorText());
    if (mode.Value() != "wal") {
        Log::Warning("Settings file " + Quoted(file) + " runs in journal mode '" + mode.Value() +
                     "' instead of WAL");
    }
    // In WAL mode NORMAL keeps every committed frame across a crash of the game and the file
    // consistent across a power cut (which may lose the last few frames), without an fsync per frame.
    if (Status status = db.Execute("PRAGMA synchronous = NORMAL"); !status)
        return sqliteFailure(status.ErrorText());

    if (empty) {
        if (Status status = db.Execute(CreateSchemaSql()); !status) {
            Error error = sqliteFailure(status.ErrorText());
            if (sqlite3_get_autocommit(db.Handle()) == 0) db.Execute("ROLLBACK");
            return error;
        }
    } else {
        auto columns = db.QueryInt(
            "SELECT count(*) FROM pragma_table_info('settings') WHERE name IN ('key', 'type', 'value')");
        if (!columns) return sqliteFailure(columns.ErrorText());
        if (columns.Value() != 3) return rejected("the settings table is missing or has other columns");

        auto check = db.QueryText("PRAGMA quick_check");
        if (!check) return sqliteFailure(check.ErrorText());
        if (check.Value() != "ok") return rejected("integrity check failed: " + check.Value());
    }

    if (Status loaded = store->Load(); !loaded) return sqliteFailure(loaded.ErrorText());

    store->statements = std::make_unique<Statements>();
    if (!store->statements->Prepare(db.Handle())) {
        return sqliteFailure(file.string() + ": " + db.LastError());
    }
    // Flushes run at the end of a frame: a file locked by another copy of the game fails the
    // flush at once, the changes stay pending, and a later flush tries again.
    sqlite3_busy_timeout(db.Handle(), 0);
    return store;
}

Status SettingsStore::Load() {
    sqlite3* handle = db->Handle();
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT key, type, value FROM settings", -1, &select, nullptr) !=
        SQLITE_OK) {
        return Error{db->File().string() + ": " + db->LastError()};
    }
    values.clear();
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        const int type = sqlite3_column_int(select, 1);
        const int storage = sqlite3_column_type(select, 2);
        Value value;
        if (type == kTypeInt && storage == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(select, 2);
            if (number >= INT_MIN && number <= INT_MAX) value = static_cast<int>(number);
        } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            // Stored as the exact double of the float, so the conversion back is exact too.
            value = static_cast<float>(sqlite3_column_double(select, 2));
        } else if (type == kTypeFloat && storage == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            value = std::numeric_limits<float>::quiet_NaN();
        } else if (type == kTypeString && storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            value = std::string(text != nullptr ? text : "",
                                static_cast<size_t>(sqlite3_column_bytes(select, 2)));
        }
        if (std::holds_alternative<std::monostate>(value)) {
            ++skipped;
            continue;
        }
        values.insert_or_assign(std::move(key), Entry{std::move(value), false});
    }
    if (rc != SQLITE_DONE) {
        std::string message = db->File().string() + ": " + db->LastError();
        sqlite3_finalize(select);
        values.clear();
        return Error{std::move(message)};
    }
    sqlite3_finalize(select);
    if (skipped > 0) {
        Log::Warning("Settings file " + Quoted(db->File()) + ": ignored " + std::to_string(skipped) +
                     " value(s) of an unknown type");
    }
    return {};
}

SettingsStore* SettingsStore::Instance() {
    SettingsStore* store = current.load(std::memory_order_acquire);
    return store != nullptr ? store : Fallback();
}

void SettingsStore::SetInstance(SettingsStore* store) {
    current.store(store, std::memory_order_release);
}

std::filesystem::path SettingsStore::DefaultDataDir() {
    auto variable = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0' ? value : nullptr;
    };
    if (const char* dir = variable("HORDA_DATA_DIR")) return dir;
    if (const char* dir = variable("XDG_DATA_HOME")) return std::filesystem::path(dir) / "horda";
    std::filesystem::path home;
    if (const char* dir = variable("HOME")) {
        home = dir;
    } else if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
        home = user->pw_dir;
    } else {
        home = std::filesystem::temp_directory_path();
    }
    return home / ".local" / "share" / "horda";
}

std::filesystem::path SettingsStore::File() const {
    return db ? db->File() : std::filesystem::path();
}

const SettingsStore::Value* SettingsStore::Find(std::string_view key) const {
    auto found = values.find(key);
    if (found == values.end() || std::holds_alternative<std::monostate>(found->second.value)) return nullptr;
    return &found->second.value;
}

SettingsStore::Entry& SettingsStore::Touch(std::string_view key, bool keepGreatest) {
    auto found = values.find(key);
    if (found == values.end()) found = values.emplace(std::string(key), Entry{}).first;
    found->second.keepGreatest = keepGreatest;
    if (!found->second.dirty) {
        found->second.dirty = true;
        dirty.push_back(&*found);
    }
    return found->second;
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    const Value* value = Find(key);
    const int* number = value != nullptr ? std::get_if<int>(value) : nullptr;
    return number != nullptr ? *number : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    const Value* value = Find(key);
    const float* number = value != nullptr ? std::get_if<float>(value) : nullptr;
    return number != nullptr ? *number : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    const Value* value = Find(key);
    const std::string* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return text != nullptr ? *text : std::string(fallback);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

// Writing the value a key already holds changes nothing and adds no pending write.
void SettingsStore::SetInt(std::string_view key, int value) {
    if (const Value* old = Find(key)) {
        if (const int* number = std::get_if<int>(old); number != nullptr && *number == value) return;
    }
    Touch(key).value = value;
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    if (const Value* old = Find(key)) {
        if (const float* number = std::get_if<float>(old); number != nullptr && SameFloat(*number, value))
            return;
    }
    Touch(key).value = value;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (const Value* old = Find(key)) {
        if (const std::string* text = std::get_if<std::string>(old); text != nullptr && *text == value)
            return;
    }
    Value& slot = Touch(key).value;
    if (std::string* text = std::get_if<std::string>(&slot)) {
        text->assign(value);  // reuses the string's buffer
    } else {
        slot.emplace<std::string>(value);
    }
}

std::optional<int> SettingsStore::ReadStoredInt(std::string_view key) {
    if (!db) return std::nullopt;
    sqlite3_stmt* statement = statements->readInt;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<int> stored;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const sqlite3_int64 number = sqlite3_column_int64(statement, 0);
        if (number >= INT_MIN && number <= INT_MAX) stored = static_cast<int>(number);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return stored;
}

int SettingsStore::RaiseInt(std::string_view key, int value) {
    const Value* old = Find(key);
    const int* held = old != nullptr ? std::get_if<int>(old) : nullptr;
    int greatest = held != nullptr ? std::max(*held, value) : value;
    const std::optional<int> stored = ReadStoredInt(key);
    if (stored) greatest = std::max(greatest, *stored);
    if (stored && *stored == greatest) {
        // The file holds it already; a pending write of the key must not lower it.
        auto found = values.find(key);
        if (found == values.end()) found = values.emplace(std::string(key), Entry{}).first;
        found->second.value = greatest;
        if (found->second.dirty) found->second.keepGreatest = true;
        return greatest;
    }
    Touch(key, true).value = greatest;
    return greatest;
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (Find(key) == nullptr) return;
    Touch(key).value = std::monostate{};
}

Status SettingsStore::Flush() {
    if (dirty.empty()) return {};
    if (!db && !retryFile.empty()) {
        if (Status reopened = Reopen(); !reopened) return reopened;
    }
    if (!db) {
        ForgetPending();
        return {};
    }

    sqlite3* handle = db->Handle();
    auto failure = [&](const char* step) -> Error {
        std::string message = db->File().string() + ": " + step + ": " + db->LastError();
        if (sqlite3_get_autocommit(handle) == 0) Run(statements->rollback);
        return Error{std::move(message)};
    };

    if (Run(statements->begin) != SQLITE_DONE) return failure("could not begin saving settings");
    for (Map::value_type* item : dirty) {
        const std::string& key = item->first;
        const Value& value = item->second.value;
        sqlite3_stmt* statement = statements->upsert;
        if (item->second.keepGreatest && std::holds_alternative<int>(value)) statement = statements->raise;
        if (std::holds_alternative<std::monostate>(value)) {
            statement = statements->remove;
        } else if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(statement, 2, kTypeInt);
            sqlite3_bind_int(statement, 3, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            sqlite3_bind_int(statement, 2, kTypeFloat);
            sqlite3_bind_double(statement, 3, static_cast<double>(*real));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(statement, 2, kTypeString);
            sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = Run(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE) return failure("could not save setting");
        if (statement == statements->raise) {
            // Another writer's greater value stays; memory follows the file.
            if (const std::optional<int> stored = ReadStoredInt(key)) item->second.value = *stored;
        }
    }
    if (Run(statements->commit) != SQLITE_DONE) return failure("could not commit settings");

    ForgetPending();
    return {};
}

void SettingsStore::ForgetPending() {
    for (Map::value_type* item : dirty) {
        item->second.dirty = false;
        if (std::holds_alternative<std::monostate>(item->second.value))
            values.erase(values.find(item->first));
    }
    dirty.clear();
}

}  // namespace engine
