/*
 * Opens a SQLite connection, runs SQL on it and turns SQLite's return codes into Result and Status
 * values whose errors begin with the file's path. Both query methods go through one helper that
 * prepares, steps once and finalizes, so no statement outlives its call. Error text is read from
 * the connection, so it must be taken before another call on it replaces it.
 */
#include "engine/platform/SqliteDatabase.h"

#include <sqlite3.h>

namespace engine {

Result<std::unique_ptr<SqliteDatabase>> SqliteDatabase::Open(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it holds the error
        // text. The text is copied before the close frees it; a null connection is harmless to
        // close.
        std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return Error{file.string() + ": " + message};
    }
    sqlite3_extended_result_codes(db, 1);
    // Another process holding the file briefly (a second copy of the game) should wait, not fail.
    sqlite3_busy_timeout(db, 1000);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db, file));
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close_v2(db);
}

Status SqliteDatabase::Execute(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message != nullptr ? message : LastError();
        sqlite3_free(message);
        return Error{file.string() + ": " + text};
    }
    return {};
}

namespace {

// Runs `sql` and hands its first row (if any) to `read`; returns false on an SQLite error.
template <class Read>
bool QueryFirstRow(sqlite3* db, const std::string& sql, Read read) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    // Only the first row is stepped to. No row at all ends in SQLITE_DONE, which counts as success
    // and leaves the caller's default value in place.
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) read(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

}  // namespace

Result<std::string> SqliteDatabase::QueryText(const std::string& sql) {
    std::string value;
    if (!QueryFirstRow(db, sql, [&](sqlite3_stmt* row) {
            if (const unsigned char* text = sqlite3_column_text(row, 0)) {
                // The byte count is asked for after the text, since fetching the text may convert
                // the value and change its length.
                value.assign(reinterpret_cast<const char*>(text),
                             static_cast<size_t>(sqlite3_column_bytes(row, 0)));
            }
        })) {
        return Error{file.string() + ": " + LastError()};
    }
    return value;
}

Result<long long> SqliteDatabase::QueryInt(const std::string& sql) {
    long long value = 0;
    if (!QueryFirstRow(db, sql, [&](sqlite3_stmt* row) { value = sqlite3_column_int64(row, 0); })) {
        return Error{file.string() + ": " + LastError()};
    }
    return value;
}

std::string SqliteDatabase::LastError() const {
    return sqlite3_errmsg(db);
}

}  // namespace engine
