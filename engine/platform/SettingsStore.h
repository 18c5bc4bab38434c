#pragma once
// The player's persistent settings: typed string keys kept in SQLite (WAL mode).
// Reads come from memory; writes change memory at once and reach the file when the
// runtime calls Flush at the end of the frame, all of a frame in one transaction, so a
// crash loses at most that frame and never leaves half of it behind.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Result.h"
#include "engine/platform/SqliteDatabase.h"

namespace engine {

class SettingsStore {
public:
    /// Opens the store in `file`, creating its parent folders and the file as needed.
    /// A file that is not a settings database (SQLite finds it not a database or corrupt,
    /// a foreign schema, failing its integrity check) is renamed to `<file>.corrupt-<time>` together with its
    /// -wal and -shm files, a warning naming both paths is logged, and a fresh store is made
    /// in its place. Any other failure (I/O error, full disk, no permission, a lock) leaves the
    /// file alone and fails.
    static Result<std::unique_ptr<SettingsStore>> Open(const std::filesystem::path& file);
    /// Like Open, but a file that cannot be opened for now (a full disk, no permission, a lock)
    /// gives a store that keeps the changes in memory and tries the file again at each flush.
    /// Says so once in the log.
    static std::unique_ptr<SettingsStore> OpenOrRetry(const std::filesystem::path& file);
    /// A store with no file: values live in memory for as long as the store does.
    static std::unique_ptr<SettingsStore> CreateMemoryOnly();

    /// The process-wide store used by the game's static settings class. Never null: when no
    /// store has been set (or it was cleared), a built-in memory-only store stands in.
    static SettingsStore* Instance();
    /// Sets the process-wide store; the caller keeps ownership. Null restores the built-in
    /// memory-only store. A store that is destroyed while installed clears itself.
    static void SetInstance(SettingsStore* store);

    /// Where player data lives: $HORDA_DATA_DIR if set, else $XDG_DATA_HOME/horda,
    /// else ~/.local/share/horda.
    static std::filesystem::path DefaultDataDir();

    /// Flushes pending writes (errors are logged), then closes the file.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The key's integer value; `fallback` when absent or stored with another type.
    int GetInt(std::string_view key, int fallback = 0) const;
    /// The key's float value; `fallback` when absent or stored with another type.
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    /// The key's string value; `fallback` when absent or stored with another type.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    /// True if the key holds a value of any type.
    bool HasKey(std::string_view key) const;

    /// Stores an integer (replacing a value of any type); visible to reads at once.
    void SetInt(std::string_view key, int value);
    /// Stores a float (replacing a value of any type); visible to reads at once.
    void SetFloat(std::string_view key, float value);
    /// Stores a string (replacing a value of any type); visible to reads at once.
    void SetString(std::string_view key, std::string_view value);
    /// Raises an integer that only ever grows, such as a record, to at least `value`, and returns
    /// the result. Compares with the value in the file now, not the one read at open, since
    /// another copy of the game may have raised it since; the flush writes it only while it
    /// is still greater than the file's, in the same transaction, so no writer lowers it.
    int RaiseInt(std::string_view key, int value);
    /// Removes the key; reads return their fallback from now on.
    void DeleteKey(std::string_view key);

    /// Writes every pending change in one transaction. On failure nothing is written and
    /// the changes stay pending for the next flush. A memory-only store just forgets them.
    Status Flush();
    /// Number of keys changed since the last successful flush (repeated writes to a key count once).
    size_t PendingWrites() const { return dirty.size(); }

    /// The database behind the store, for other engine/platform services that keep their
    /// own tables in the same file (they must not touch the settings table). Null for a
    /// memory-only store. Owned by the store.
    SqliteDatabase* Database() const { return db.get(); }
    /// The file the store was opened from; empty for a memory-only store.
    std::filesystem::path File() const;

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // monostate marks a key deleted in memory whose delete has not reached the file yet.
    using Value = std::variant<std::monostate, int, float, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;
        // The pending write keeps the greater of this value and the file's.
        bool keepGreatest = false;
    };
    using Map = std::unordered_map<std::string, Entry, StringHash, std::equal_to<>>;
    struct Statements;

    SettingsStore();
    // Opens an existing settings database or makes one in an empty/absent file. On failure
    // `damaged` tells whether the file itself is at fault (and may be moved aside) rather than
    // the circumstances (locked by another process, disk full, folder not writable).
    static Result<std::unique_ptr<SettingsStore>> TryOpen(const std::filesystem::path& file, bool& damaged);
    Status Load();
    // Opens retryFile and takes its connection, keeping the values written meanwhile.
    Status Reopen();
    // Clears the pending list after a successful flush, dropping the keys deleted in memory.
    void ForgetPending();
    const Value* Find(std::string_view key) const;
    Entry& Touch(std::string_view key, bool keepGreatest = false);
    // The key's integer in the file, or nullopt when it holds none (or cannot be read).
    std::optional<int> ReadStoredInt(std::string_view key);

    std::unique_ptr<SqliteDatabase> db;
    std::unique_ptr<Statements> statements;
    // The file to open at the next flush, when it could not be opened at first.
    std::filesystem::path retryFile;
    Map values;
    // Node pointers of an unordered_map stay valid across inserts, so this lists each
    // changed key once without copying it.
    std::vector<Map::value_type*> dirty;
};

}  // namespace engine
