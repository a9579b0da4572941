/*
 * Runs ProgressStore against real SQLite files in a throwaway folder and checks what a game would
 * rely on: typed values, deletes, commits, recovery and file permissions. A typical test writes
 * through one store, lets its scope end so that the store closes, then opens a second store on the
 * same path and reads back what reached the disk. Plain SQLite connections stand in for other
 * programs, either to inspect rows or to hold a lock, and SlowDisk stretches commits to expose
 * timing. Log lines are part of the checked behaviour, so the fixture empties the recent log
 * before each test and the tests count what arrives afterwards.
 */
#include "engine/store/progress_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/log.h"
#include "slow_disk.h"

namespace {

namespace fs = std::filesystem;
using engine::ProgressStore;
using engine::StoreEntry;
using engine::StoreType;

// A fresh folder per test, removed with everything in it.
class TempDir {
  public:
    // The process id keeps test programs running side by side apart, and the counter separates
    // folders within one process. Process ids get reused, so leftovers under the same name are
    // removed before the folder is created.
    TempDir() {
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               ("meadow-store-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor, which
    // would end the whole test program.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& path() const { return dir_; }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

  private:
    fs::path dir_;
};

// A file that can't be opened reads as an empty string, which lets callers ask for a -wal file
// that may not exist.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the bytes
// are there for whoever opens the file next.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs statements on a plain SQLite connection, the way a foreign program would.
void execSql(const std::string& path, const std::string& sql) {
    // ASSERT_EQ leaves only this helper, not the test that called it. A caller that must stop on a
    // failed setup wraps the call in ASSERT_NO_FATAL_FAILURE.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The mask drops the file type bits: a regular file's 0100600 comes back as 0600, so files and
// folders compare alike.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// Floats are compared as bits because == can't tell -0.0f from 0.0f: their patterns are 0x80000000
// and 0. memcpy reads the pattern without breaking the aliasing rules.
uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class ProgressStoreTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { engine::log::init({}, true); }
    // Discards lines left by earlier tests, since many tests expect an exact number of lines or
    // none at all.
    void SetUp() override { engine::log::takeRecent(); }

    // Must stay declared before dbPath_, whose initialiser calls it. Members are destroyed after
    // the test body, so a store local to the body is closed before its folder goes.
    TempDir tmp_;
    std::string dbPath_ = tmp_.file("progress.db");
};

// The default belongs to the call and isn't stored: reading one key with two defaults gives two
// answers, and after all these reads the store still has no entries.
TEST_F(ProgressStoreTest, MissingKeysReadAsTheDefaultOfTheRead) {
    ProgressStore store(dbPath_);
    EXPECT_EQ(store.getInt("TotalCoins_"), 0);
    EXPECT_EQ(store.getInt("DressHat0DRESSUP", -1), -1);
    EXPECT_EQ(store.getInt("x", 1), 1);
    EXPECT_EQ(store.getFloat("MUSICVOL"), 0.0f);
    EXPECT_EQ(store.getFloat("MUSICVOL", 1.0f), 1.0f);
    EXPECT_EQ(store.getString("VegFarms"), "");
    EXPECT_EQ(store.getString("VegFarms", "0000"), "0000");
    EXPECT_FALSE(store.hasKey("TotalCoins_"));
    EXPECT_TRUE(store.entries().empty());
}

TEST_F(ProgressStoreTest, EachKeyHoldsTheTypeOfItsLastWriteAndKeysAreCaseSensitive) {
    ProgressStore store(dbPath_);
    store.setInt("Coins", 5);
    store.setString("coins", "x");
    store.setFloat("COINS", 0.5f);

    // The three spellings hold three types at once, so a store that folded case would fail at
    // least two of these reads.
    EXPECT_EQ(store.getInt("Coins"), 5);
    EXPECT_EQ(store.getString("coins"), "x");
    EXPECT_EQ(store.getFloat("COINS"), 0.5f);
    // Another type than the key holds reads as the default.
    EXPECT_EQ(store.getFloat("Coins", 2.0f), 2.0f);
    EXPECT_EQ(store.getString("Coins", "d"), "d");
    EXPECT_EQ(store.getInt("coins", -1), -1);

    // A write of another type replaces the entry instead of adding a second one under the same
    // key, hence three entries below and not four.
    store.setString("Coins", "now a string");
    EXPECT_EQ(store.getInt("Coins", -1), -1);
    EXPECT_EQ(store.getString("Coins"), "now a string");

    // Entries come back in byte order, where capitals sort before small letters: 'O' is 0x4F and
    // 'o' is 0x6F, so "COINS" precedes "Coins", and "coins" is last.
    const std::vector<StoreEntry> all = store.entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "COINS");
    EXPECT_EQ(all[1].key, "Coins");
    EXPECT_EQ(all[1].type, StoreType::String);
    EXPECT_EQ(all[2].key, "coins");
}

TEST_F(ProgressStoreTest, DeleteAllRemovesEveryEntryAndLaterWritesWork) {
    ProgressStore store(dbPath_);
    store.setInt("a", 1);
    store.setString("b", "two");
    // Ends the frame for "a" and "b" only, so the delete has to cover both entries of a finished
    // frame and one from the current frame.
    store.endFrame();
    store.setFloat("c", 3.0f);  // still dirty when deleted
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("c"));
    EXPECT_TRUE(store.entries().empty());
    store.setInt("a", 7);
    EXPECT_EQ(store.getInt("a"), 7);
}

// One key with its expected value. Only the field matching type is used; the others keep their
// defaults.
struct SavedValue {
    std::string key;
    StoreType type;
    int i = 0;
    float f = 0;
    std::string s;
};

// Edge values for each type, built once and shared by the writing and the reading pass. The s
// suffix on "a\0b" matters: it makes a three-character string, where a plain literal would end at
// the NUL and test just "a".
const std::vector<SavedValue>& valuesToSave() {
    using namespace std::string_literals;
    static const std::vector<SavedValue> values = {
        {"int min", StoreType::Int, INT_MIN},
        {"int max", StoreType::Int, INT_MAX},
        {"int -1", StoreType::Int, -1},
        {"float tenth", StoreType::Float, 0, 0.1f},
        {"float third", StoreType::Float, 0, 1.0f / 3.0f},
        {"float -0", StoreType::Float, 0, -0.0f},
        {"float denormal", StoreType::Float, 0, std::numeric_limits<float>::denorm_min()},
        {"float max", StoreType::Float, 0, std::numeric_limits<float>::max()},
        {"float -inf", StoreType::Float, 0, -std::numeric_limits<float>::infinity()},
        {"string empty", StoreType::String, 0, 0, ""},
        {"string unicode", StoreType::String, 0, 0, "Kuh 🐄 牛 vache à lait"},
        {"string quotes", StoreType::String, 0, 0, R"(it's "quoted"; -- ' DROP TABLE progress)"},
        {"string nul", StoreType::String, 0, 0, "a\0b"s},
        {"Schlüssel 🔑 'key'", StoreType::Int, 0, 0, ""},
    };
    return values;
}

void writeValue(ProgressStore& store, const SavedValue& value) {
    switch (value.type) {
        case StoreType::Int:
            store.setInt(value.key, value.i);
            break;
        case StoreType::Float:
            store.setFloat(value.key, value.f);
            break;
        case StoreType::String:
            store.setString(value.key, value.s);
            break;
    }
}

// Each read passes a default that differs from the listed values. An entry lost or stored under
// another type then shows up as 12345 or "default" instead of passing by luck, as the 0 under the
// last key would with a default of 0.
void expectValue(const ProgressStore& store, const SavedValue& value) {
    SCOPED_TRACE(value.key);
    ASSERT_TRUE(store.hasKey(value.key));
    switch (value.type) {
        case StoreType::Int:
            EXPECT_EQ(store.getInt(value.key, 12345), value.i);
            break;
        case StoreType::Float:
            EXPECT_EQ(bitsOf(store.getFloat(value.key, 12345.0f)), bitsOf(value.f));
            break;
        case StoreType::String:
            EXPECT_EQ(store.getString(value.key, "default"), value.s);
            break;
    }
}

TEST_F(ProgressStoreTest, ValuesSurviveReopenBitExact) {
    {
        ProgressStore store(dbPath_);
        store.setString("retyped", "first a string");
        // Ends a frame with the string in it, so the later setInt must replace the type of an
        // earlier frame's entry and not just a value changed within one frame.
        store.endFrame();
        for (const SavedValue& value : valuesToSave()) writeValue(store, value);
        store.setInt("retyped", 42);
        // No flush: closing must commit what is pending.
    }
    ProgressStore reopened(dbPath_);
    for (const SavedValue& value : valuesToSave()) expectValue(reopened, value);
    EXPECT_EQ(reopened.getInt("retyped"), 42);
    // The list has 14 values and "retyped" adds one, so 15 entries. A duplicate row left by the
    // type change would make it more.
    EXPECT_EQ(reopened.entries().size(), valuesToSave().size() + 1);
    EXPECT_TRUE(engine::log::takeRecent().empty());
}

TEST_F(ProgressStoreTest, FlushPutsTypedRowsOnDiskInWalMode) {
    ProgressStore store(dbPath_);
    store.setInt("i", 3);
    store.setFloat("f", 0.25f);
    store.setString("s", "text");
    store.flush();

    // A second connection sees the commit while the store is still open.
    sqlite3* db = nullptr;
    // Read-only, so this connection can look at the file without being able to change what it
    // checks.
    ASSERT_EQ(sqlite3_open_v2(dbPath_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::string> rows;
    // Each row is joined into one string, such as "f 1 real 0.25": key, type number, SQLite's own
    // storage class and value. This pins the on-disk numbers 0, 1 and 2 for int, float and string,
    // which existing save files depend on. 0.25 is exact in binary, so its text has no rounding
    // tail.
    sqlite3_exec(
        db, "SELECT key || ' ' || type || ' ' || typeof(value) || ' ' || value FROM progress ORDER BY key",
        [](void* out, int, char** columns, char**) {
            // SQLite takes a plain C callback, so the lambda can't capture; the vector travels
            // through the void pointer. Returning 0 lets the query go on to the next row.
            static_cast<std::vector<std::string>*>(out)->push_back(columns[0]);
            return 0;
        },
        &rows, nullptr);
    std::string journal;
    sqlite3_exec(
        db, "PRAGMA journal_mode",
        [](void* out, int, char** columns, char**) {
            *static_cast<std::string*>(out) = columns[0];
            return 0;
        },
        &journal, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::string>{"f 1 real 0.25", "i 0 integer 3", "s 2 text text"}));
    EXPECT_EQ(journal, "wal");
}

// A delete and the writes around it must keep their order within one commit. Here "a" is written
// before the delete and has to vanish, while "b" and "c" come after it and have to stay, which
// leaves two entries.
TEST_F(ProgressStoreTest, DeleteAllThenWritesInTheSameFrameSurviveReopen) {
    {
        ProgressStore store(dbPath_);
        store.setInt("a", 1);
        store.setInt("b", 2);
        store.flush();
    }
    {
        ProgressStore store(dbPath_);
        store.setInt("a", 5);  // dirty before the delete: must not come back
        store.deleteAll();
        store.setInt("b", 3);
        store.setString("c", "x");
        store.endFrame();
    }
    ProgressStore reopened(dbPath_);
    EXPECT_FALSE(reopened.hasKey("a"));
    EXPECT_EQ(reopened.getInt("b"), 3);
    EXPECT_EQ(reopened.getString("c"), "x");
    EXPECT_EQ(reopened.entries().size(), 2u);
}

TEST_F(ProgressStoreTest, FailedCommitKeepsTheChangesInOrderAndTheNextCommitSavesThem) {
    ProgressStore store(dbPath_);
    store.setInt("a", 1);
    store.flush();

    // Another connection takes the write lock, so the store's commits fail.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath_.c_str(), &blocker), SQLITE_OK);
    // In WAL mode an exclusive transaction shuts out other writers but not readers, so the store
    // is already open and working when its commits start to fail.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("a", 2);
    store.setInt("b", 1);
    store.endFrame();
    // Sits between two batches that both fail. If the batches were later replayed without their
    // order, "a" and "b" would survive or "c" would be lost.
    store.deleteAll();
    store.setInt("c", 3);
    store.endFrame();
    store.setString("d", "four");
    store.flush();  // returns although nothing could be committed
    EXPECT_EQ(store.getInt("c"), 3);
    EXPECT_EQ(store.getString("d"), "four");
    std::vector<std::string> lines = engine::log::takeRecent();
    // Two ended frames and a flush ran against the lock, yet the log holds a single line: a run of
    // failures is reported once, not per attempt.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("commit failed"), std::string::npos) << lines[0];

    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    // Nothing new was written since the lock went, so this commit can only save the changes kept
    // from the failed ones.
    store.flush();
    lines = engine::log::takeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("commits work again"), std::string::npos) << lines[0];

    ProgressStore reopened(dbPath_);
    EXPECT_FALSE(reopened.hasKey("a"));
    EXPECT_FALSE(reopened.hasKey("b"));
    EXPECT_EQ(reopened.getInt("c"), 3);
    EXPECT_EQ(reopened.getString("d"), "four");
}

// While the writer is stuck in a commit, the frame thread goes on, and the frames written meanwhile
// reach the disk together in the next commit.
TEST_F(ProgressStoreTest, FramesGoOnDuringASlowCommitAndTheirWritesShareTheNextCommit) {
    // Declared before the store on purpose. The store then opens its file through the slow disk
    // and is destroyed first, while that file system is still registered.
    store_testing::SlowDisk disk;
    ProgressStore store(dbPath_);
    disk.hold();
    store.setInt("frame", 0);
    store.endFrame();
    // Without this wait the first commit might not have started yet, and frame 0 could be saved
    // together with the later frames, which would spoil the count below.
    ASSERT_TRUE(disk.waitForHeldCommit());
    // Already includes the held commit, because SlowDisk counts a commit before it makes it wait.
    // The difference taken later covers just the commits that follow.
    const int commitsBefore = disk.commits();

    constexpr int kFrames = 120;
    for (int frame = 1; frame <= kFrames; ++frame) {
        store.setInt("frame", frame);
        store.setString(frame % 2 ? "scene" : "menu", "frame " + std::to_string(frame));
        // Falls in the middle of frame 60, after that frame's own two writes, so everything up to
        // and including frame 60 is wiped. The entries found at the end all come from frames 61 to
        // 120.
        if (frame == 60) store.deleteAll();
        if (frame > 60) store.setFloat("late", static_cast<float>(frame) / 4);
        store.endFrame();
    }
    // Every frame ran while the first commit was still held (a frame that waited for the disk would
    // have stalled until the hold gave up).
    EXPECT_TRUE(disk.release()) << "the frame thread waited for the commit";
    store.flush();
    // 120 frames piled up behind the held commit and must share one more commit; one commit per
    // frame would give 120 here.
    EXPECT_EQ(disk.commits() - commitsBefore, 1);

    ProgressStore reopened(dbPath_);
    // The last odd frame is 119 and wrote "scene", the last even one is 120 and wrote "menu", and
    // "late" ends at 120 / 4 = 30. With "frame" that makes four entries.
    EXPECT_EQ(reopened.getInt("frame"), kFrames);
    EXPECT_EQ(reopened.getString("scene"), "frame 119");
    EXPECT_EQ(reopened.getString("menu"), "frame 120");
    EXPECT_EQ(reopened.getFloat("late"), 30.0f);
    EXPECT_EQ(reopened.entries().size(), 4u);
}

// Commits of 30 ms, as on slow flash: quitting right after a burst of frames keeps every last value.
TEST_F(ProgressStoreTest, QuittingWhileCommitsAreSlowLosesNothing) {
    constexpr int kFrames = 40;
    {
        // The inner scope ends with the store closing first and the disk second, so the closing
        // commits are slow too. The reopened store then uses the normal file system again.
        store_testing::SlowDisk disk;
        disk.setDelay(std::chrono::milliseconds(30));
        ProgressStore store(dbPath_);
        for (int frame = 1; frame <= kFrames; ++frame) {
            store.setInt("Coins", frame);
            // The string's length equals the frame number, so its size alone tells which frame's
            // write survived.
            store.setString("Order" + std::to_string(frame % 5), std::string(static_cast<size_t>(frame), 'x'));
            store.endFrame();
        }
        store.setInt("quit", 1);  // written in the last frame, never ended
    }
    ProgressStore reopened(dbPath_);
    EXPECT_EQ(reopened.getInt("Coins"), kFrames);
    // The last five frames hit each of the five keys once: 36 wrote Order1, 37 Order2, 38 Order3,
    // 39 Order4 and 40 Order0. Each must hold that last value, not one from five frames earlier.
    for (int frame = kFrames - 4; frame <= kFrames; ++frame)
        EXPECT_EQ(reopened.getString("Order" + std::to_string(frame % 5)).size(), static_cast<size_t>(frame));
    EXPECT_EQ(reopened.getInt("quit"), 1);
    EXPECT_TRUE(engine::log::takeRecent().empty());
}

// Files in dir whose name starts with prefix and that are not -wal/-shm companions.
std::vector<std::string> keptFiles(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& item : fs::directory_iterator(dir)) {
        const std::string name = item.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with(prefix) && !companion) out.push_back(item.path().string());
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// One way to spoil a store file. The name becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct UnreadableCase {
    const char* name;
    void (*make)(const std::string& path);
};

void makeGarbage(const std::string& path) {
    std::string bytes;
    for (int n = 0; n < 300; ++n) bytes += "this is not a database " + std::to_string(n) + "\n";
    writeBytes(path, bytes);
    // Gives the broken file a log beside it, so this case also checks that the log is kept
    // together with its database.
    writeBytes(path + "-wal", "a stale log\n");
}

// A healthy SQLite file without a progress table. Opening it succeeds, so the store has to look at
// the contents to turn it down.
void makeForeignDatabase(const std::string& path) {
    execSql(path, "CREATE TABLE prefs(name TEXT, v INTEGER); INSERT INTO prefs VALUES('volume', 3);");
}

// The table has the right name but no type column, so finding the name isn't enough to accept the
// file.
void makeTableOfAnotherShape(const std::string& path) {
    execSql(path, "CREATE TABLE progress(key TEXT, value TEXT); INSERT INTO progress VALUES('a', 'b');");
}

// A sound store file of 1 KiB pages and 200 rows (freed again when free is set), as its bytes.
std::string soundStoreBytes(const std::string& path, bool free) {
    std::string sql =
        "PRAGMA page_size=1024; BEGIN;"
        "CREATE TABLE progress(key TEXT PRIMARY KEY, type INTEGER, value);";
    for (int n = 0; n < 200; ++n) sql += "INSERT INTO progress VALUES('key" + std::to_string(n) + "', 0, 1);";
    // Keys compare as text, so only 'key0' and 'key1' stay; 'key10' already sorts after 'key1'.
    // Deleting the other 198 rows empties whole pages, which SQLite keeps in the file on its free
    // list.
    sql += free ? "COMMIT; DELETE FROM progress WHERE key > 'key1';" : "COMMIT;";
    execSql(path, sql);
    std::string bytes = readBytes(path);
    // More than 3000 bytes in 1024-byte pages means at least three pages, so the second page that
    // makeDamagedPage overwrites does exist.
    EXPECT_GT(bytes.size(), 3000u);
    return bytes;
}

// The first page, with the file header and the table definition, stays intact. The file therefore
// looks like a proper store until its rows are read.
void makeDamagedPage(const std::string& path) {
    std::string bytes = soundStoreBytes(path, false);
    bytes.replace(1024, 1024, std::string(1024, '\x5a'));  // the whole second page
    writeBytes(path, bytes);
}

// The remaining rows can still be read; what no longer adds up is the page count, so only a check
// that accounts for every page finds this damage.
void makeLostFreePages(const std::string& path) {
    std::string bytes = soundStoreBytes(path, true);
    bytes.replace(32, 8, std::string(8, '\0'));  // header: no freelist, so the freed pages belong nowhere
    writeBytes(path, bytes);
}

void makeOneByte(const std::string& path) { writeBytes(path, "x"); }

class UnreadableStoreTest : public ProgressStoreTest, public ::testing::WithParamInterface<UnreadableCase> {};

// Runs once per kind of spoiled file. The old bytes are read before the store opens, since
// afterwards the path belongs to the fresh store and the original lives under its kept name.
TEST_P(UnreadableStoreTest, OldFileIsKeptUnchangedAndAFreshStoreStarts) {
    ASSERT_NO_FATAL_FAILURE(GetParam().make(dbPath_));
    const std::string oldBytes = readBytes(dbPath_);
    const bool hadLog = fs::exists(dbPath_ + "-wal");
    const std::string oldLog = readBytes(dbPath_ + "-wal");
    {
        ProgressStore store(dbPath_);
        EXPECT_EQ(store.path(), dbPath_);
        EXPECT_TRUE(store.entries().empty());

        const std::vector<std::string> kept = keptFiles(tmp_.path(), "progress.db.corrupt-");
        ASSERT_EQ(kept.size(), 1u);
        // regex_match has to cover the whole path, so the name may carry nothing after the eight
        // and six digits.
        EXPECT_TRUE(std::regex_match(kept[0], std::regex(".*/progress\\.db\\.corrupt-[0-9]{8}-[0-9]{6}")))
            << kept[0];
        EXPECT_EQ(readBytes(kept[0]), oldBytes);
        if (hadLog) {
            EXPECT_EQ(readBytes(kept[0] + "-wal"), oldLog);
        }
        // Comparing the whole list checks the wording and also that recovery logs this line and no
        // other.
        EXPECT_EQ(engine::log::takeRecent(),
                  std::vector<std::string>{"progress store " + dbPath_ + " was unreadable; kept it as " +
                                           kept[0] + " and started a fresh store"});
        store.setInt("TotalCoins_", 9);
    }
    // The second open must find a sound store: a silent log shows that the replacement isn't taken
    // for unreadable in turn.
    ProgressStore reopened(dbPath_);
    EXPECT_EQ(reopened.getInt("TotalCoins_"), 9);
    EXPECT_TRUE(engine::log::takeRecent().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableStoreTest,
                         ::testing::Values(UnreadableCase{"GarbageBytes", makeGarbage},
                                           UnreadableCase{"OneByte", makeOneByte},
                                           UnreadableCase{"ForeignDatabase", makeForeignDatabase},
                                           UnreadableCase{"TableOfAnotherShape", makeTableOfAnotherShape},
                                           UnreadableCase{"DamagedPage", makeDamagedPage},
                                           UnreadableCase{"LostFreePages", makeLostFreePages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressStoreTest, ALogWithoutItsDatabaseIsKeptAside) {
    {
        ProgressStore store(dbPath_);
        store.setInt("a", 1);
        store.flush();
    }
    const std::string log = readBytes(dbPath_ + "-wal");
    // Closing the last connection normally removes the log, so there may be nothing to reuse. In
    // that case 4096 filler bytes take its place, and the orphaned log is there either way.
    writeBytes(dbPath_ + "-wal", log.empty() ? std::string(4096, 'w') : log);
    const std::string oldLog = readBytes(dbPath_ + "-wal");
    fs::remove(dbPath_);
    fs::remove(dbPath_ + "-shm");
    {
        ProgressStore store(dbPath_);
        EXPECT_TRUE(store.entries().empty());
        const std::vector<std::string> lines = engine::log::takeRecent();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("had a -wal file without its database; kept it as"), std::string::npos) << lines[0];
        // keptFiles would skip this one, as it leaves out names ending in -wal, so the folder is
        // searched directly.
        std::vector<std::string> keptLogs;
        for (const auto& item : fs::directory_iterator(tmp_.path()))
            if (item.path().filename().string().starts_with("progress.db.corrupt-")) keptLogs.push_back(item.path());
        ASSERT_EQ(keptLogs.size(), 1u);
        EXPECT_TRUE(keptLogs[0].ends_with("-wal"));
        EXPECT_EQ(readBytes(keptLogs[0]), oldLog);
        store.setInt("b", 2);
    }
    ProgressStore reopened(dbPath_);
    EXPECT_EQ(reopened.getInt("b"), 2);
}

// A lock is not damage: the store must start without its file, hold on to the writes and add them
// to the existing rows later. "old" still reads 5 at the end and nothing has been set aside as
// corrupt.
TEST_F(ProgressStoreTest, AStoreLockedAtStartIsSavedOnceTheLockGoes) {
    // A store in another program's hands: an old-style journal and an exclusive transaction
    // keep every reader out.
    execSql(dbPath_, "CREATE TABLE progress(key TEXT PRIMARY KEY, type INTEGER, value);"
                     "INSERT INTO progress VALUES('old', 0, 5);");
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath_.c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        ProgressStore store(dbPath_);
        EXPECT_EQ(store.path(), dbPath_);
        std::vector<std::string> lines = engine::log::takeRecent();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("is locked by another program"), std::string::npos) << lines[0];
        store.setInt("a", 1);
        store.endFrame();
        store.setInt("b", 2);
        store.flush();  // still locked: kept
        sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(blocker);
        store.setInt("c", 3);
        store.flush();
        lines = engine::log::takeRecent();
        // Only the last line is checked, because failed commits during the lock may have logged
        // lines before it.
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("is open now"), std::string::npos) << lines.back();
    }
    ProgressStore reopened(dbPath_);
    EXPECT_EQ(reopened.getInt("old"), 5);
    EXPECT_EQ(reopened.getInt("a"), 1);
    EXPECT_EQ(reopened.getInt("b"), 2);
    EXPECT_EQ(reopened.getInt("c"), 3);
    EXPECT_TRUE(keptFiles(tmp_.path(), "progress.db.corrupt-").empty());
}

// The three rounds usually finish within the same second, so a name built from the clock alone
// could repeat and replace an earlier kept file. Three files with three different contents show
// that none was lost.
TEST_F(ProgressStoreTest, RepeatedRecoveriesNeverOverwriteAnEarlierKeptFile) {
    for (int round = 0; round < 3; ++round) {
        writeBytes(dbPath_, "garbage of round " + std::to_string(round));
        ProgressStore store(dbPath_);
    }
    const std::vector<std::string> kept = keptFiles(tmp_.path(), "progress.db.corrupt-");
    ASSERT_EQ(kept.size(), 3u);
    std::vector<std::string> contents;
    for (const std::string& file : kept) contents.push_back(readBytes(file));
    // Sorting by content makes the comparison independent of how the kept names happen to order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents,
              (std::vector<std::string>{"garbage of round 0", "garbage of round 1", "garbage of round 2"}));
}

TEST_F(ProgressStoreTest, NewFolderAndFilesArePrivate) {
    const std::string nested = tmp_.file("data/meadow/progress.db");
    ProgressStore store(nested);
    store.setInt("a", 1);
    store.flush();
    EXPECT_EQ(modeOf(tmp_.file("data")), 0700u);
    EXPECT_EQ(modeOf(tmp_.file("data/meadow")), 0700u);
    EXPECT_EQ(modeOf(nested), 0600u);
    // Checked while the store is still open, because SQLite usually deletes the log when the last
    // connection closes.
    EXPECT_EQ(modeOf(nested + "-wal"), 0600u);
}

TEST_F(ProgressStoreTest, UnusablePathFallsBackToMemoryWithOneErrorLine) {
    // A regular file used as a folder fails for every user. Taking away permissions would not stop
    // a test run as root.
    writeBytes(tmp_.file("plain-file"), "x");
    ProgressStore store(tmp_.file("plain-file/progress.db"));
    EXPECT_EQ(store.path(), ":memory:");
    EXPECT_EQ(engine::log::takeRecent().size(), 1u);
    store.setInt("a", 4);
    store.endFrame();
    store.flush();
    EXPECT_EQ(store.getInt("a"), 4);
}

TEST_F(ProgressStoreTest, MemoryStoreWritesNoFile) {
    const fs::path previous = fs::current_path();
    // If ":memory:" were taken for a file name, the file would appear in the current folder.
    // Working inside the empty temporary folder makes that visible, and the previous folder is
    // restored afterwards because the setting is shared by the whole process.
    fs::current_path(tmp_.path());
    {
        ProgressStore store(":memory:");
        EXPECT_EQ(store.path(), ":memory:");
        store.setInt("a", 1);
        store.setString("b", "two");
        store.endFrame();
        store.deleteAll();
        store.setFloat("c", 3.0f);
        store.flush();
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_EQ(store.getFloat("c"), 3.0f);
    }
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_empty(tmp_.path()));
}

TEST(ProgressStoreDefaultPath, FollowsXdgDataHomeElseHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/meadow/progress.db"},
        {std::nullopt, "/home/kid/.local/share/meadow/progress.db"},
        {"", "/home/kid/.local/share/meadow/progress.db"},
        {"relative/data", "/home/kid/.local/share/meadow/progress.db"},  // XDG paths must be absolute
    };
    // Copies the value, since the pointer from getenv may no longer be valid once setenv changes
    // the variable.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // Also sets up each case: a value is written over the old one, and nullopt removes the
    // variable altogether.
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    };
    const auto savedXdg = saved("XDG_DATA_HOME");
    const auto savedHome = saved("HOME");
    ::setenv("HOME", "/home/kid", 1);
    for (const Case& c : cases) {
        restore("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(ProgressStore::defaultPath(), c.expected) << c.xdg.value_or("(unset)");
    }
    // The environment belongs to the whole process, so both variables are put back for the tests
    // that follow.
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}

}  // namespace
