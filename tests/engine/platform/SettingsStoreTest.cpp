/*
 * Checks a key-value settings store that answers from memory and saves to an SQLite file. Setters
 * change the memory copy and mark the key as pending; Flush writes the pending keys in one
 * transaction, and the destructor flushes what is left. Many tests therefore write, close and
 * reopen the same file, or end a child process without destructors, to separate memory from disk.
 * Others first bring the file into trouble, by damage, locks, blocked paths or a page limit, and
 * check that damaged or foreign files are moved aside while other faults leave the file in place.
 */
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SettingsFlush.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads the exact bytes; a file that cannot be opened yields an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. A missing folder is not created, so it has to exist first; the stream
// closes on return, so a store opened next sees the bytes.
void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fixed start value makes the same bytes in each run. The state wraps at 32 bits, and its top
// byte is used because the low bits of such a generator repeat after short cycles.
std::string Garbage(size_t size) {
    std::string bytes;
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes.push_back(static_cast<char>(state >> 24));
    }
    return bytes;
}

// Runs `body` in a forked child, which must end with _exit (so no destructor runs and
// nothing is flushed on the way out); returns its exit code, or 128 + the signal that ended it.
int RunInChild(const std::function<void()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(100);  // body forgot to _exit
    }
    int status = 0;
    // A failed fork or wait gives -1, which matches neither an exit code nor a signal.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    // For example, a child ended by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) saved = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // A copy would restore the old value a second time, at a moment of its own.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    // No value means the variable did not exist, so the destructor removes it again.
    std::optional<std::string> saved;
};

// Gives a test its own folder and file name, and helpers to open the store and to list files that
// were moved aside.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("horda-settings-" + std::to_string(getpid()) + "-" +
                                           info->test_suite_name() + "-" + info->name());
        fs::remove_all(dir);
        // The store's folder does not exist yet: Open must make it.
        file = dir / "data" / "settings.db";
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(dir, error);
    }

    std::unique_ptr<SettingsStore> OpenStore() {
        auto opened = SettingsStore::Open(file);
        EXPECT_TRUE(opened) << opened.ErrorText();
        return opened ? std::move(opened.Value()) : nullptr;
    }

    // Files moved aside (not their -wal/-shm/-journal companions).
    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> found;
        // With the error code, a folder that does not exist gives an empty list instead of an
        // exception.
        std::error_code error;
        for (const auto& item : fs::directory_iterator(file.parent_path(), error)) {
            const std::string name = item.path().filename().string();
            if (name.find(".corrupt-") == std::string::npos) continue;
            // Companions carry the same marker in their names, so one moved store would otherwise
            // count several times.
            if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
            found.push_back(item.path());
        }
        return found;
    }

    fs::path dir;
    fs::path file;
};

TEST_F(SettingsStoreTest, ReadsBackTypedValuesAndFallsBackForMissingKeys) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->File(), file);
    ASSERT_NE(store->Database(), nullptr);
    EXPECT_EQ(store->Database()->QueryText("PRAGMA journal_mode").Value(), "wal");

    EXPECT_FALSE(store->HasKey("volume"));
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("missing", "none"), "none");
    EXPECT_EQ(store->GetString("missing"), "");

    store->SetInt("kills", 42);
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    store->SetFloat("volume", 0.75f);
    store->SetString("name", "Ivan");
    store->SetString("empty", "");
    // The explicit length keeps the zero byte in the middle; 0xff is not valid UTF-8, so the text
    // has to be stored byte for byte.
    store->SetString("binary", std::string("a\0b\xff", 4));
    store->SetString("unicode", "Привет, 世界");

    // Run twice, on memory and on a reopened file, so that a failure in the second run alone
    // points at saving or loading.
    auto check = [](const SettingsStore& s) {
        EXPECT_EQ(s.GetInt("kills"), 42);
        EXPECT_EQ(s.GetInt("min"), INT_MIN);
        EXPECT_EQ(s.GetInt("max"), INT_MAX);
        EXPECT_EQ(s.GetFloat("volume"), 0.75f);
        EXPECT_EQ(s.GetString("name"), "Ivan");
        EXPECT_TRUE(s.HasKey("empty"));
        EXPECT_EQ(s.GetString("empty", "fallback"), "");
        EXPECT_EQ(s.GetString("binary"), std::string("a\0b\xff", 4));
        EXPECT_EQ(s.GetString("unicode"), "Привет, 世界");
    };
    check(*store);  // from memory, before any flush
    ASSERT_TRUE(store->Flush());
    store.reset();

    store = OpenStore();
    ASSERT_TRUE(store);
    check(*store);  // from the file
}

TEST_F(SettingsStoreTest, WrongTypeReturnsFallback) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetString("text", "12");
    store->SetInt("number", 12);
    store->SetFloat("real", 1.5f);

    // The first pass reads values from memory and the second after a reload, so the type has to be
    // saved with the value. No conversion is made: the text 12 is not the integer 12, and the
    // integer 12 is not a float.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(store->GetInt("text", -1), -1);
        EXPECT_EQ(store->GetFloat("text", -1.0f), -1.0f);
        EXPECT_EQ(store->GetFloat("number", -1.0f), -1.0f);
        EXPECT_EQ(store->GetString("number", "fb"), "fb");
        EXPECT_EQ(store->GetInt("real", -1), -1);
        EXPECT_EQ(store->GetString("real", "fb"), "fb");
        EXPECT_TRUE(store->HasKey("text"));
        store.reset();  // the destructor flushes
        store = OpenStore();
        ASSERT_TRUE(store);
    }

    // A set of another type replaces the value.
    store->SetFloat("text", 3.0f);
    EXPECT_EQ(store->GetFloat("text"), 3.0f);
    EXPECT_EQ(store->GetString("text", "fb"), "fb");
}

TEST_F(SettingsStoreTest, FloatsRoundTripExactly) {
    // Values that a trip through decimal text or a careless conversion could change: the smallest
    // denormal, both infinities, negative zero, fractions with no exact binary form. 16777217 has
    // no float of its own and is already rounded to 16777216 here.
    const std::vector<float> values = {
        3.4028235e38f,
        -40.0f,
        120.5f,
        0.1f,
        1.0f / 3.0f,
        -0.0f,
        FLT_MIN,
        FLT_TRUE_MIN,
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        16777217.0f,
        1e-7f,
    };
    auto key = [](size_t i) { return "f" + std::to_string(i); };
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (size_t i = 0; i < values.size(); ++i) store->SetFloat(key(i), values[i]);
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store->Flush());
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (size_t i = 0; i < values.size(); ++i) {
        // The fallback is not in the list, so a missing key shows up as a mismatch.
        const float read = store->GetFloat(key(i), 12345.0f);
        // Compares bits because -0.0f == 0.0f would let a lost sign pass.
        EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(values[i]))
            << "wrote " << values[i] << " read " << read;
    }
    EXPECT_EQ(store->GetFloat("f0"), 3.4028235e38f);
    // NaN is unequal to itself, so it is tested apart and without comparing its bits.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
}

TEST_F(SettingsStoreTest, DeletedKeysStayDeleted) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    ASSERT_TRUE(store->Flush());

    store->DeleteKey("a");
    store->DeleteKey("never-there");
    store->SetInt("b", 20);
    // The last call decides: b is set and then deleted, so it is gone; c is deleted and then set,
    // so it comes back, now as a string.
    store->DeleteKey("b");
    store->DeleteKey("c");
    store->SetString("c", "back");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetString("c"), "back");
    // Counts changed keys, not calls: a, b and c. Deleting a key that was not there adds nothing.
    EXPECT_EQ(store->PendingWrites(), 3u);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->PendingWrites(), 0u);
    EXPECT_FALSE(store->HasKey("a"));

    store.reset();
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetString("c"), "back");
    // One row is left, for c, so deleting removes the row rather than marking it.
    EXPECT_EQ(store->Database()->QueryInt("SELECT count(*) FROM settings").Value(), 1);
}

TEST_F(SettingsStoreTest, PersistsAcrossProcessRestart) {
    // The exit code tells the parent which step failed: 2 for opening, 3 for flushing.
    const int code = RunInChild([&] {
        auto opened = SettingsStore::Open(file);
        if (!opened) _exit(2);
        SettingsStore& store = *opened.Value();
        store.SetInt("kills", 1337);
        store.SetFloat("sensitivity", 120.5f);
        store.SetFloat("temperature", -40.0f);
        store.SetString("player", "Zed");
        _exit(store.Flush() ? 0 : 3);
    });
    ASSERT_EQ(code, 0);

    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("kills"), 1337);
    EXPECT_EQ(store->GetFloat("sensitivity"), 120.5f);
    EXPECT_EQ(store->GetFloat("temperature"), -40.0f);
    EXPECT_EQ(store->GetString("player"), "Zed");
}

// The child flushes 1, then sets 2 and a new key and exits without destructors. What the parent
// reads back is the flushed state.
TEST_F(SettingsStoreTest, WritesNotFlushedAreNotOnDisk) {
    const int code = RunInChild([&] {
        auto opened = SettingsStore::Open(file);
        if (!opened) _exit(2);
        SettingsStore& store = *opened.Value();
        store.SetInt("saved", 1);
        if (!store.Flush()) _exit(3);
        store.SetInt("saved", 2);
        store.SetInt("unsaved", 3);
        _exit(0);  // no destructor, so no flush
    });
    ASSERT_EQ(code, 0);

    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("saved"), 1);
    EXPECT_FALSE(store->HasKey("unsaved"));
}

TEST_F(SettingsStoreTest, DestructorFlushes) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("kills", 5);
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("kills"), 5);
}

// Kills a writer at varying moments and checks that the file holds one whole flush. Each flush
// gives all 200 keys the same generation number, so a flush written in part would show up as keys
// with different numbers.
TEST_F(SettingsStoreTest, WriterKilledWhileFlushingLeavesWholeFlushes) {
    constexpr int kKeys = 200;
    constexpr int kRounds = 8;
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("key_" + std::to_string(i));

    int committed = 0;  // a generation the previous writer reported as flushed
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            auto opened = SettingsStore::Open(file);
            if (!opened) _exit(2);
            SettingsStore& store = *opened.Value();
            // Every flush rewrites all keys with the next generation.
            const int first = store.GetInt("key_0") + 1;
            for (int generation = first; generation < first + 1000000; ++generation) {
                for (const std::string& key : keys) store.SetInt(key, generation);
                if (!store.Flush()) _exit(3);
                // One byte after the first flush tells the parent that at least one generation
                // newer than the last round's has been committed.
                if (generation == first) {
                    const char byte = 1;
                    if (write(ready[1], &byte, 1) != 1) _exit(4);
                }
            }
            _exit(5);
        }
        // With the parent's copy of the write end closed, read returns 0 if the child ends before
        // writing, instead of blocking.
        close(ready[1]);
        char byte = 0;
        const ssize_t got = read(ready[0], &byte, 1);
        close(ready[0]);
        // From 500 to 500 + 7 * 1700 = 12400 microseconds, so the kill comes after a different
        // delay in each round.
        usleep(static_cast<useconds_t>(500 + round * 1700));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_EQ(got, 1) << "the writer failed before its first flush, status " << status;
        // An exit with one of the child's own codes would mean it stopped before the kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        LogCapture capture;
        // Declared inside the loop so that it is closed before the next fork; an SQLite connection
        // must not be carried into a child process.
        auto store = OpenStore();
        ASSERT_TRUE(store);
        // A killed writer is not damage: recovery from the journal has to happen without a warning
        // or a file moved aside.
        EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front().text;
        EXPECT_TRUE(CorruptFiles().empty());

        const int generation = store->GetInt("key_0");
        // The first flush of this round came before the kill, so the value must be above the one
        // read last round.
        EXPECT_GT(generation, committed) << "a flush the writer completed was lost";
        int mixed = 0;
        // The -1 fallback makes a missing key count as a mismatch as well.
        for (const std::string& key : keys) mixed += store->GetInt(key, -1) != generation ? 1 : 0;
        EXPECT_EQ(mixed, 0) << "keys from different flushes after a kill at generation " << generation;
        EXPECT_EQ(store->Database()->QueryInt("SELECT count(*) FROM settings").Value(), kKeys);
        EXPECT_EQ(store->Database()->QueryText("PRAGMA quick_check").Value(), "ok");
        committed = generation;
    }
}

TEST_F(SettingsStoreTest, GarbageFileIsMovedAsideAndReplaced) {
    fs::create_directories(file.parent_path());
    const std::string garbage = Garbage(10000);
    WriteAll(file, garbage);
    // A companion with the damaged file's name must move with it; left behind, it would be taken
    // for the new file's journal.
    WriteAll(fs::path(file.string() + "-wal"), "not a wal either");

    LogCapture capture;
    auto store = OpenStore();
    ASSERT_TRUE(store);

    const std::vector<fs::path> aside = CorruptFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside[0].filename().string().starts_with("settings.db.corrupt-")) << aside[0];
    EXPECT_EQ(ReadAll(aside[0]), garbage);
    EXPECT_EQ(ReadAll(fs::path(aside[0].string() + "-wal")), "not a wal either");

    ASSERT_EQ(capture.Entries().size(), 1u);
    const LogEntry& warning = capture.Entries()[0];
    EXPECT_EQ(warning.level, LogLevel::WARNING);
    EXPECT_NE(warning.text.find("'" + file.string() + "'"), std::string::npos) << warning.text;
    EXPECT_NE(warning.text.find("'" + aside[0].string() + "'"), std::string::npos) << warning.text;

    // The fresh store works and persists.
    EXPECT_FALSE(store->HasKey("anything"));
    store->SetInt("kills", 9);
    ASSERT_TRUE(store->Flush());
    store.reset();

    // The second open finds a good file, so it neither warns nor moves anything more.
    capture.Clear();
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("kills"), 9);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(CorruptFiles().size(), 1u);
}

// A healthy database made by something else is not taken over: it is moved aside whole and can
// still be opened under its new name.
TEST_F(SettingsStoreTest, ForeignSqliteDatabaseIsMovedAside) {
    fs::create_directories(file.parent_path());
    {
        auto foreign = SqliteDatabase::Open(file);
        ASSERT_TRUE(foreign);
        ASSERT_TRUE(foreign.Value()->Execute("CREATE TABLE foo(x); INSERT INTO foo VALUES(17);"));
    }

    LogCapture capture;
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries().at(0).level, LogLevel::WARNING);

    const std::vector<fs::path> aside = CorruptFiles();
    ASSERT_EQ(aside.size(), 1u);
    auto moved = SqliteDatabase::Open(aside[0]);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved.Value()->QueryInt("SELECT x FROM foo").Value(), 17);

    store->SetString("fresh", "yes");
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->Database()->QueryInt("SELECT count(*) FROM sqlite_schema WHERE name = 'foo'").Value(),
              0);
}

// The table has the right name, yet that is not enough for the file to be accepted; its row is not
// carried over either, as the missing key shows.
TEST_F(SettingsStoreTest, SettingsTableWithoutTheMarkerIsForeign) {
    fs::create_directories(file.parent_path());
    {
        auto foreign = SqliteDatabase::Open(file);
        ASSERT_TRUE(foreign);
        ASSERT_TRUE(
            foreign.Value()->Execute("CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER, value);"
                                     "INSERT INTO settings VALUES('kills', 1, 99);"));
    }
    LogCapture capture;
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(CorruptFiles().size(), 1u);
    EXPECT_FALSE(store->HasKey("kills"));
}

TEST_F(SettingsStoreTest, DamagedPagesAreMovedAside) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        // 300 values of 100 bytes are about 30000 bytes, well over the three 4096-byte pages
        // asserted below.
        for (int i = 0; i < 300; ++i) store->SetString("key_" + std::to_string(i), std::string(100, 'x'));
        ASSERT_TRUE(store->Flush());
    }
    // Closing the last connection folds the WAL into the file.
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
    std::string bytes = ReadAll(file);
    ASSERT_GT(bytes.size(), 3u * 4096u);
    bytes.replace(4096, 4096, Garbage(4096));  // page 2: the settings table's root
    WriteAll(file, bytes);

    LogCapture capture;
    auto store = OpenStore();
    ASSERT_TRUE(store);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::WARNING);
    EXPECT_EQ(CorruptFiles().size(), 1u);
    EXPECT_FALSE(store->HasKey("key_0"));
}

TEST_F(SettingsStoreTest, EmptyFileIsANewStore) {
    fs::create_directories(file.parent_path());
    WriteAll(file, "");
    LogCapture capture;
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(capture.Entries().empty());
    store->SetInt("a", 1);
    EXPECT_TRUE(store->Flush());
}

TEST_F(SettingsStoreTest, TakenCorruptNameGetsACounter) {
    fs::create_directories(file.parent_path());
    // The aside name contains the time in seconds. Taking five seconds' worth of names in advance
    // makes a clash certain as long as the open comes within that time.
    const long long now = static_cast<long long>(std::time(nullptr));
    // Every name the next few seconds could give is taken.
    for (long long t = now; t < now + 5; ++t)
        WriteAll(file.string() + ".corrupt-" + std::to_string(t), "older");
    WriteAll(file, Garbage(5000));

    auto store = OpenStore();
    ASSERT_TRUE(store);
    std::vector<fs::path> aside;
    for (const fs::path& path : CorruptFiles()) {
        if (ReadAll(path) != "older") aside.push_back(path);
    }
    ASSERT_EQ(aside.size(), 1u);
    // The clash is resolved by adding -1 to the name instead of writing over the older file.
    EXPECT_TRUE(aside[0].string().ends_with("-1")) << aside[0];
    // Five older files and the new one.
    EXPECT_EQ(CorruptFiles().size(), 6u);

    // A second recovery keeps both damaged copies.
    store.reset();
    WriteAll(file, Garbage(6000));
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(CorruptFiles().size(), 7u);
}

TEST_F(SettingsStoreTest, OtherTablesInTheSameFileAreKept) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("kills", 3);
        ASSERT_TRUE(store->Database()->Execute(
            "CREATE TABLE leaderboard(name TEXT, score INTEGER); INSERT INTO leaderboard VALUES('a', 10);"));
    }
    LogCapture capture;
    // Unlike the foreign files above, this one was made by the store, so an extra table does not
    // count against it.
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(store->GetInt("kills"), 3);
    EXPECT_EQ(store->Database()->QueryInt("SELECT score FROM leaderboard").Value(), 10);
}

// Callback for sqlite3_commit_hook; count points at an int owned by the test. Returning 0 lets the
// commit go on, while another value would turn it into a rollback.
int CountCommit(void* count) {
    ++*static_cast<int*>(count);
    return 0;
}

TEST_F(SettingsStoreTest, OneFlushIsOneTransaction) {
    int commits = 0;
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("doomed", 1);
    ASSERT_TRUE(store->Flush());

    // Installed after the first flush, so the count starts at 0 for the six changes below.
    sqlite3_commit_hook(store->Database()->Handle(), CountCommit, &commits);
    store->SetFloat("master", 0.5f);
    store->SetFloat("music", 0.25f);
    store->SetFloat("effects", 1.0f);
    store->SetFloat("voice", 0.125f);
    store->SetString("name", "Zed");
    store->DeleteKey("doomed");
    EXPECT_EQ(store->PendingWrites(), 6u);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(store->PendingWrites(), 0u);

    // Nothing pending: no transaction at all.
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(commits, 1);

    // Repeated writes to a key count once and write the last value.
    store->SetFloat("music", 0.1f);
    store->SetFloat("music", 0.2f);
    store->SetFloat("music", 0.3f);
    EXPECT_EQ(store->PendingWrites(), 1u);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(commits, 2);
    sqlite3_commit_hook(store->Database()->Handle(), nullptr, nullptr);

    store.reset();
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetFloat("music"), 0.3f);
    EXPECT_EQ(store->GetFloat("voice"), 0.125f);
    EXPECT_FALSE(store->HasKey("doomed"));
}

TEST_F(SettingsStoreTest, WritingTheCurrentValueAddsNoPendingWrite) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetFloat("volume", 0.5f);
    store->SetInt("kills", 3);
    store->SetString("name", "Zed");
    ASSERT_TRUE(store->Flush());

    store->SetFloat("volume", 0.5f);
    store->SetInt("kills", 3);
    store->SetString("name", "Zed");
    // Values equal to those held are dropped by the setters, so setting them again gives the next
    // flush nothing to do.
    EXPECT_EQ(store->PendingWrites(), 0u);

    store->SetFloat("volume", -0.0f);
    store->SetFloat("volume", 0.0f);  // a different bit pattern from -0: still a change
    store->SetInt("kills", 4);
    // volume counts once for its two sets, and kills once.
    EXPECT_EQ(store->PendingWrites(), 2u);
}

TEST_F(SettingsStoreTest, FailedFlushKeepsChangesPending) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Flush());
    // No waiting for locks, so the flush below fails at once instead of after a busy timeout.
    sqlite3_busy_timeout(store->Database()->Handle(), 0);

    // Another connection holds the write lock.
    auto other = SqliteDatabase::Open(file);
    ASSERT_TRUE(other);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write.
    ASSERT_TRUE(other.Value()->Execute("BEGIN IMMEDIATE"));

    store->SetInt("a", 2);
    store->SetInt("b", 3);
    const Status failed = store->Flush();
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.ErrorText().empty());
    EXPECT_EQ(store->PendingWrites(), 2u);
    // Reads come from memory, so the new value is visible although it is not on disk.
    EXPECT_EQ(store->GetInt("a"), 2);

    ASSERT_TRUE(other.Value()->Execute("ROLLBACK"));
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->PendingWrites(), 0u);

    // A destructor that cannot flush logs the error.
    ASSERT_TRUE(other.Value()->Execute("BEGIN IMMEDIATE"));
    store->SetInt("c", 4);
    {
        LogCapture capture;
        store.reset();
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].level, LogLevel::ERROR);
    }
    ASSERT_TRUE(other.Value()->Execute("ROLLBACK"));
    other.Value().reset();

    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("a"), 2);
    EXPECT_EQ(store->GetInt("b"), 3);
    // The destructor's flush failed, so c was lost with the memory, while a and b came from the
    // flush that succeeded.
    EXPECT_FALSE(store->HasKey("c"));
}

// Two copies of the game on one data folder: whichever order their raises and flushes come in,
// the record in the file and in both copies ends at the greatest, never at the later writer's.
TEST_F(SettingsStoreTest, RaisedRecordIsNeverLoweredByASecondStore) {
    // The orders differ in whether the file already holds 5 when the second store raises to 4.
    enum class Order { FIRST_FLUSHES_BEFORE_SECOND_RAISES, BOTH_RAISE_THEN_FIRST_FLUSHES };
    const Order orders[] = {Order::FIRST_FLUSHES_BEFORE_SECOND_RAISES, Order::BOTH_RAISE_THEN_FIRST_FLUSHES};
    for (const Order order : orders) {
        SCOPED_TRACE(static_cast<int>(order));
        fs::remove_all(dir);
        auto first = OpenStore();
        auto second = OpenStore();
        ASSERT_TRUE(first && second);
        first->RaiseInt("record", 5);
        if (order == Order::FIRST_FLUSHES_BEFORE_SECOND_RAISES) {
            ASSERT_TRUE(first->Flush());
        }
        // This store opened the file when it held no record, so from its own copy 4 looks like a
        // raise.
        second->RaiseInt("record", 4);
        if (order == Order::BOTH_RAISE_THEN_FIRST_FLUSHES) {
            ASSERT_TRUE(first->Flush());
        }
        ASSERT_TRUE(second->Flush());
        // The flush has to compare with the file rather than overwrite it, and then take the
        // greater value into memory: 4 against 5 gives 5 in both.
        EXPECT_EQ(second->GetInt("record"), 5);
        first.reset();
        second.reset();
        EXPECT_EQ(OpenStore()->GetInt("record"), 5);
    }
}

// Failures that are not about the file's contents leave it in place, and the changes made
// meanwhile reach it once the fault clears.
TEST_F(SettingsStoreTest, FaultsThatAreNotDamageLeaveTheFileAndSaveLater) {
    struct Fault {
        const char* name;
        bool goodFileFirst;
        fs::path blocked;  // a folder where SQLite needs a file
    };
    const Fault faults[] = {
        {"the file's path is a folder", false, file},
        {"the journal's path is a folder", true, fs::path(file.string() + "-wal")},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        fs::remove_all(dir);
        if (fault.goodFileFirst) {
            auto good = OpenStore();
            ASSERT_TRUE(good);
            good->SetInt("kept", 8);
        }
        // The inner folder makes the blocking folder non-empty, so the check below can tell that
        // it was neither cleared nor moved.
        fs::create_directories(fault.blocked / "inside");
        LogCapture capture;
        EXPECT_FALSE(SettingsStore::Open(file));
        // Open reports the fault, while OpenOrRetry hands out a store that works from memory and
        // tries the file again on a flush.
        auto store = SettingsStore::OpenOrRetry(file);
        EXPECT_TRUE(fs::is_directory(fault.blocked / "inside"));
        EXPECT_TRUE(CorruptFiles().empty());
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].level, LogLevel::WARNING);

        store->SetInt("record", 3);
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(store->PendingWrites(), 1u);
        fs::remove_all(fault.blocked);
        // This flush opens the file that could not be opened before, then writes the waiting
        // change.
        ASSERT_TRUE(store->Flush());
        store.reset();
        store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("record"), 3);
        // The good file's earlier value is still there, which shows that the late flush added to
        // the file and did not replace it.
        EXPECT_EQ(store->GetInt("kept", -1), fault.goodFileFirst ? 8 : -1);
    }

    auto store = OpenStore();
    ASSERT_TRUE(store);
    // A full disk: the flush fails, the file keeps what it had, and the change lands later.
    const long long pages = store->Database()->QueryInt("PRAGMA page_count").Value();
    // Capping the file at its present number of pages makes SQLite report a full database once it
    // needs to grow: 50 values of 1000 bytes need more than ten 4096-byte pages.
    ASSERT_TRUE(store->Database()->Execute("PRAGMA max_page_count = " + std::to_string(pages)));
    for (int i = 0; i < 50; ++i) store->SetString("big_" + std::to_string(i), std::string(1000, 'x'));
    const Status full = store->Flush();
    EXPECT_FALSE(full);
    EXPECT_EQ(store->PendingWrites(), 50u);
    ASSERT_TRUE(store->Database()->Execute("PRAGMA max_page_count = 1000000"));
    ASSERT_TRUE(store->Flush());
    store.reset();

    EXPECT_TRUE(CorruptFiles().empty());
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("record"), 3);
    EXPECT_EQ(store->GetString("big_49").size(), 1000u);
}

// The end-of-frame flush tries again each frame, but says what is wrong only once.
TEST_F(SettingsStoreTest, FrameFlushWarnsOncePerSpellOfFailures) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // SettingsFlush is given no store, so it works on the installed instance.
    SettingsStore::SetInstance(store.get());
    auto other = SqliteDatabase::Open(file);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other.Value()->Execute("BEGIN IMMEDIATE"));

    SettingsFlush flush;
    LogCapture capture;
    for (int frame = 0; frame < 3; ++frame) {
        // A new value each time keeps the change real, yet it stays one pending key.
        store->SetInt("frame", frame);
        flush.OnEndOfFrame();
    }
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::WARNING);
    EXPECT_EQ(store->PendingWrites(), 1u);

    ASSERT_TRUE(other.Value()->Execute("ROLLBACK"));
    flush.OnEndOfFrame();
    EXPECT_EQ(store->PendingWrites(), 0u);
    SettingsStore::SetInstance(nullptr);
}

// A record set while another copy of the game holds the file is kept and saved at exit, once
// the other lets go.
TEST_F(SettingsStoreTest, LockedFileGetsThePendingRecordAtExit) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    std::promise<void> locked;
    std::thread holder([&] {
        auto other = SqliteDatabase::Open(file);
        ASSERT_TRUE(other);
        ASSERT_TRUE(other.Value()->Execute("BEGIN IMMEDIATE"));
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(other.Value()->Execute("ROLLBACK"));
    });
    // Waits until the lock is really held; otherwise the flush below could win the race and
    // succeed.
    locked.get_future().wait();
    store->RaiseInt("record", 6);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(store->PendingWrites(), 1u);
    // The destructor has to wait out the rest of the 200 ms for the lock, longer than the flush
    // above was ready to wait, to get the record saved.
    store.reset();
    // A std::thread must be joined before it is destroyed, and this one uses locals of the test by
    // reference.
    holder.join();

    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("record"), 6);
}

TEST_F(SettingsStoreTest, MemoryOnlyStoreKeepsValuesWithoutAFile) {
    auto store = SettingsStore::CreateMemoryOnly();
    EXPECT_EQ(store->Database(), nullptr);
    EXPECT_TRUE(store->File().empty());
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetFloat("b", 3.0f);
    EXPECT_EQ(store->PendingWrites(), 2u);
    // With no file the flush still succeeds and clears the pending count, so callers need no
    // special case.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->PendingWrites(), 0u);
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetFloat("b"), 3.0f);
    store->DeleteKey("a");
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasKey("a"));
}

TEST_F(SettingsStoreTest, InstanceFallsBackToTheBuiltInStore) {
    SettingsStore* fallback = SettingsStore::Instance();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->Database(), nullptr);
    fallback->SetInt("fallback-key", 8);
    // The same built-in store is returned again, so a value set through one call is seen by the
    // next.
    EXPECT_EQ(SettingsStore::Instance()->GetInt("fallback-key"), 8);

    auto store = OpenStore();
    ASSERT_TRUE(store);
    SettingsStore::SetInstance(store.get());
    EXPECT_EQ(SettingsStore::Instance(), store.get());
    SettingsStore::SetInstance(nullptr);
    EXPECT_EQ(SettingsStore::Instance(), fallback);

    SettingsStore::SetInstance(store.get());
    store.reset();  // destroyed while installed: clears itself
    // Without that, Instance would hand out a pointer to a destroyed store.
    EXPECT_EQ(SettingsStore::Instance(), fallback);

    // Destroying a store that is not installed leaves the instance alone.
    auto first = SettingsStore::CreateMemoryOnly();
    auto second = SettingsStore::CreateMemoryOnly();
    SettingsStore::SetInstance(first.get());
    second.reset();
    // A destructor that cleared the instance without checking whose it was would have removed
    // first.
    EXPECT_EQ(SettingsStore::Instance(), first.get());
    SettingsStore::SetInstance(nullptr);
}

TEST_F(SettingsStoreTest, DefaultDataDirFollowsTheEnvironment) {
    // HOME is fixed for the whole test so the last case does not depend on who runs it.
    ScopedEnv home("HOME", "/home/tester");
    {
        // HORDA_DATA_DIR wins over XDG_DATA_HOME and is used as it stands, while the two fallbacks
        // add a subfolder of their own.
        ScopedEnv data("HORDA_DATA_DIR", "/srv/horda-data");
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(SettingsStore::DefaultDataDir(), fs::path("/srv/horda-data"));
    }
    {
        ScopedEnv data("HORDA_DATA_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(SettingsStore::DefaultDataDir(), fs::path("/xdg/horda"));
    }
    {
        ScopedEnv data("HORDA_DATA_DIR", "");
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(SettingsStore::DefaultDataDir(), fs::path("/home/tester/.local/share/horda"));
    }
}

}  // namespace
}  // namespace engine
