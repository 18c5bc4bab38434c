#pragma once
// One open SQLite database file. The settings store owns one; other services in
// engine/platform (the local leaderboard) keep their tables in the same file through it.
// Only engine/platform sources may include <sqlite3.h> and use Handle().

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Result.h"

struct sqlite3;

namespace engine {

class SqliteDatabase {
public:
    /// Opens (creating if absent) the database file. Opening is lazy in SQLite, so a file
    /// that is not a database only fails at the first statement.
    static Result<std::unique_ptr<SqliteDatabase>> Open(const std::filesystem::path& file);

    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    /// Runs one or more SQL statements that return no rows of interest.
    Status Execute(const std::string& sql);
    /// Runs a query and returns the first column of its first row as text;
    /// an empty string when there is no row or the value is NULL.
    Result<std::string> QueryText(const std::string& sql);
    /// Runs a query and returns the first column of its first row as an integer; 0 when there is no row.
    Result<long long> QueryInt(const std::string& sql);

    /// The text of the most recent SQLite error on this connection.
    std::string LastError() const;
    /// The file this database was opened from.
    const std::filesystem::path& File() const { return file; }
    /// The raw connection, for engine/platform sources that prepare their own statements.
    /// Owned by this object; valid while it lives.
    sqlite3* Handle() const { return db; }

private:
    SqliteDatabase(sqlite3* db, std::filesystem::path file) : db(db), file(std::move(file)) {}

    sqlite3* db;
    std::filesystem::path file;
};

}  // namespace engine
