/*
 * Keeps key-value progress in a map on the calling thread and saves it to SQLite from a second
 * thread. The constructor checks and loads the file, then starts the writer; getters and setters
 * work on map_ alone, and a setter lists the changed node in dirty_. endFrame() copies the listed
 * slots into a batch and queues it under mutex_. writerLoop() folds queued batches into unsaved_,
 * which commit() writes in one transaction and keeps for another try if that fails. The counters
 * requested_ and handled_ tie the threads together, so flush() can wait for its own request.
 */
#include "engine/store/progress_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMemoryPath = ":memory:";
constexpr int kBusyTimeoutMs = 250;  // nothing else should hold the file; don't stall the writer long
constexpr auto kRetryInterval = std::chrono::seconds(1);  // a locked or failing store is tried again

// The type column on disk; fixed numbers, independent of the enum's order.
constexpr int kDiskInt = 0;
constexpr int kDiskFloat = 1;
constexpr int kDiskString = 2;

// Inverse of the switch in loadEntries(); a new StoreType needs a number here and a case there, or
// its rows are skipped on load. The last return is reached only by a value outside the enum.
int toDisk(StoreType type) {
    switch (type) {
        case StoreType::Int:
            return kDiskInt;
        case StoreType::Float:
            return kDiskFloat;
        case StoreType::String:
            return kDiskString;
    }
    return kDiskInt;
}

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff gives 11, SQLITE_CORRUPT.
bool isUnreadableCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool isBusyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// An absent file and an empty one both give 0. openFile() relies on this: a -wal with content
// beside either of them counts as a log without its database.
uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// A file with bytes that do not start as a database does (SQLite itself would take a file of a
// single byte for an empty database and overwrite it).
bool lacksDatabaseHeader(const std::string& path) {
    // An empty or absent file is no foreign file; it becomes a new store.
    if (sizeOf(path) == 0) return false;
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char head[sizeof kMagic] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // SQLite will say what is wrong
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    return got != static_cast<ssize_t>(sizeof head) || std::memcmp(head, kMagic, sizeof head) != 0;
}

// Creates the missing folders of dir, each with mode 0700 (the progress is the child's own data).
bool createDirectories(const fs::path& dir, std::string& error) {
    // The recursion climbs until it meets an existing folder or an empty path, then creates
    // downwards. For a/b/c with only a present, it makes a/b and then a/b/c.
    if (dir.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    if (!createDirectories(dir.parent_path(), error)) return false;
    // EEXIST is accepted because another process may create the folder between the check above and
    // this call.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = fmt::format("cannot create folder {} ({})", dir.string(), std::strerror(errno));
        return false;
    }
    return true;
}

// Creates an empty file with mode 0600 unless one exists; SQLite gives its -wal and -shm the same mode.
bool createFileIfMissing(const std::string& path, std::string& error) {
    // O_EXCL leaves an existing file alone, with its content and mode; it then shows up as EEXIST,
    // which counts as success below.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno == EEXIST) return true;
    error = fmt::format("cannot create {} ({})", path, std::strerror(errno));
    return false;
}

// Looks at the companions too, since setAside() renames up to three files to one target and
// rename() would replace a leftover -wal or -shm there.
bool anyExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec) || fs::exists(path + "-wal", ec) || fs::exists(path + "-shm", ec);
}

// Local time to the second, so two calls within one second give the same text; setAside() adds a
// counter for that case.
std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// SQLite treats table names, column names and declared types without regard to case, so the
// comparison does too. A NULL column matches nothing.
bool sameName(const unsigned char* text, const char* expected) {
    return text != nullptr && ::strcasecmp(reinterpret_cast<const char*>(text), expected) == 0;
}

// Prepares and steps sql to its end, calling onRow for every row. Returns the SQLite result code.
template <typename OnRow>
int query(sqlite3* db, const char* sql, OnRow&& onRow) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
    sqlite3_finalize(stmt);
    // SQLITE_DONE becomes SQLITE_OK, so callers test for one success value. Text pointers a row
    // hands out die with the next step or the finalize, so onRow has to copy what it keeps.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

// openFile() runs here before the thread exists, which is why it may fill map_ and use the
// writer's members without a lock. With ":memory:" persistent_ stays false: no writer starts and
// setters list nothing as dirty.
ProgressStore::ProgressStore(std::string path) : path_(std::move(path)) {
    if (path_ == kMemoryPath) return;
    switch (openFile(true)) {
        case OpenResult::Ok:
            open_ = true;
            break;
        case OpenResult::Busy:
            // Another program holds the file: play on, and let the writer open it when it can.
            closeDatabase();
            log::warn("progress store {} is locked by another program; progress is kept and saved once it "
                      "can be opened",
                      path_);
            break;
        default:
            closeDatabase();
            // A load that failed midway may have left some rows; the memory-only store starts
            // empty instead of with a part of the progress.
            map_.clear();
            path_ = kMemoryPath;
            return;
    }
    persistent_ = true;
    writer_ = std::thread(&ProgressStore::writerLoop, this);
}

// The order matters: flush() gives pending changes a commit attempt, stop_ ends the loop, and
// join() comes before closeDatabase() because the writer uses db_ until it returns.
ProgressStore::~ProgressStore() {
    if (writer_.joinable()) {
        flush();
        {
            // Set under the mutex so the writer cannot miss it between testing its condition and
            // going to sleep.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        writer_.join();
    }
    closeDatabase();
}

// Runs in the constructor with load true and later on the writer thread with load false. An
// unreadable file is moved aside and a second attempt made on a fresh one; Busy is passed up
// unchanged so the caller can try later.
ProgressStore::OpenResult ProgressStore::openFile(bool load) {
    std::string error;
    const auto failed = [&] {
        if (load) log::error("progress store {}: {}; progress is kept in memory only", path_, error);
        else if (!failing_) log::error("progress store {}: {}; retrying", path_, error);
        // On the writer thread this silences repeats: the first failed attempt is logged, those a
        // second later are not. In the constructor it stays false, as no retries follow.
        failing_ = !load;
        return OpenResult::Failed;
    };
    if (!createDirectories(fs::path(path_).parent_path(), error)) return failed();
    // A log whose database is gone (moved, deleted): SQLite would drop it without a word.
    if (sizeOf(path_) == 0 && sizeOf(path_ + "-wal") > 0 && !setAside("had a -wal file without its database"))
        return OpenResult::Failed;
    if (!createFileIfMissing(path_, error)) return failed();
    OpenResult result = lacksDatabaseHeader(path_) ? OpenResult::Unreadable : openDatabase(error, load);
    switch (result) {
        case OpenResult::Ok:
        case OpenResult::Busy:
            return result;
        case OpenResult::Failed:
            return failed();
        case OpenResult::Unreadable:
            break;
    }
    // The connection has to go before the file is renamed, and rows read before the damage showed
    // must not stay in the map.
    closeDatabase();
    if (load) map_.clear();
    // setAside() logs its own failure, so this returns without failed(), which would log another
    // line.
    if (!setAside("was unreadable")) return OpenResult::Failed;
    if (!createFileIfMissing(path_, error)) return failed();
    result = openDatabase(error, load);
    // There is no third attempt: a fresh file that still reads as unreadable counts as failed.
    return result == OpenResult::Unreadable ? failed() : result == OpenResult::Failed ? failed() : result;
}

// Checks integrity, tables and columns before changing anything, then sets up the journal, table
// and statements. Unless it returns Ok, db_ may be left half set up and the caller must run
// closeDatabase(). NOMUTEX fits because the connection has one user at a time: the constructor,
// then the writer, then the destructor after the join.
ProgressStore::OpenResult ProgressStore::openDatabase(std::string& error, bool load) {
    // No SQLITE_OPEN_CREATE: the file was made by createFileIfMissing() with the right mode.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and needs closing;
        // it is null when SQLite could not allocate one.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return isUnreadableCode(rc) ? OpenResult::Unreadable : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file proves sound, closing must not checkpoint a -wal into it or delete the -wal.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const auto failed = [&](int code) {
        error = sqlite3_errmsg(db_);
        if (isBusyCode(code)) return OpenResult::Busy;
        return isUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::Failed;
    };

    // A sound file answers with the single row "ok"; a damaged one with rows naming the damage.
    int checkRows = 0;
    bool firstRowOk = false;
    rc = query(db_, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
        if (checkRows++ == 0) firstRowOk = sameName(sqlite3_column_text(row, 0), "ok");
    });
    if (rc != SQLITE_OK) return failed(rc);
    if (checkRows != 1 || !firstRowOk) return OpenResult::Unreadable;

    // An empty file becomes a new store; a database with other tables but not ours is not ours.
    bool anyTable = false;
    bool hasProgress = false;
    // SQLite's own tables, such as sqlite_stat1, are left out, so a database holding just those
    // still counts as empty.
    rc = query(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
               [&](sqlite3_stmt* row) {
                   anyTable = true;
                   hasProgress = hasProgress || sameName(sqlite3_column_text(row, 0), "progress");
               });
    if (rc != SQLITE_OK) return failed(rc);
    if (anyTable && !hasProgress) return OpenResult::Unreadable;
    if (hasProgress) {
        struct Column {
            const char* name;
            const char* type;
            int pk;
        };
        // Must agree with the CREATE TABLE below: if one changes alone, existing stores are judged
        // unreadable and set aside. The value column has no declared type, so SQLite stores each
        // bound value as it comes, without converting it.
        static constexpr Column kShape[] = {{"key", "TEXT", 1}, {"type", "INTEGER", 0}, {"value", "", 0}};
        size_t columns = 0;
        bool shapeOk = true;
        rc = query(db_, "PRAGMA table_info(progress)", [&](sqlite3_stmt* row) {
            // Further columns are counted but not compared, which keeps the index inside kShape. A
            // table with four columns then fails the count check.
            if (columns < std::size(kShape)) {
                const Column& want = kShape[columns];
                shapeOk = shapeOk && sameName(sqlite3_column_text(row, 1), want.name) &&
                          sameName(sqlite3_column_text(row, 2), want.type) &&
                          sqlite3_column_int(row, 5) == want.pk;
            }
            ++columns;
        });
        if (rc != SQLITE_OK) return failed(rc);
        if (!shapeOk || columns != std::size(kShape)) return OpenResult::Unreadable;
    }

    // The file has passed, so closing may again copy the log into the database and remove it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // WAL: a commit appends to the log, and readers of a half-written commit see the previous one.
    std::string journal;
    rc = query(db_, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) {
        const unsigned char* text = sqlite3_column_text(row, 0);
        journal = text ? reinterpret_cast<const char*>(text) : "";
    });
    if (rc != SQLITE_OK) return failed(rc);
    if (journal != "wal") log::warn("progress store {}: journal mode is {}, not wal", path_, journal);
    // With WAL this syncs at checkpoints instead of at each commit: a power cut may drop the
    // latest commits but leaves the database consistent.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY, type INTEGER, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    // Prepared once and reused by commit() for each row. The table must exist by now, and the
    // primary key is what makes REPLACE overwrite a key's old row.
    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO progress(key, type, value) VALUES(?1, ?2, ?3)", -1,
                            &insert_, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_prepare_v2(db_, "DELETE FROM progress", -1, &clear_, nullptr);
    if (rc != SQLITE_OK) return failed(rc);

    // The writer thread stops here: map_ belongs to the frame thread and may be in use at this
    // moment.
    if (!load) return OpenResult::Ok;
    rc = loadEntries();
    return rc == SQLITE_OK ? OpenResult::Ok : failed(rc);
}

// Fills map_ directly instead of through slotForWrite(), so loaded values are not dirty and are
// not written straight back. Skipped rows stay in the file.
int ProgressStore::loadEntries() {
    size_t skipped = 0;
    const int rc = query(db_, "SELECT key, type, value FROM progress", [&](sqlite3_stmt* row) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // SQLite allows NULL in a TEXT primary key, so this can happen in a table of the right
        // shape.
        if (key == nullptr) {
            ++skipped;
            return;
        }
        Slot slot;
        switch (sqlite3_column_int(row, 1)) {
            case kDiskInt:
                slot.type = StoreType::Int;
                slot.i = sqlite3_column_int(row, 2);
                break;
            case kDiskFloat:
                slot.type = StoreType::Float;
                // SQLite stores a NaN as NULL.
                slot.f = sqlite3_column_type(row, 2) == SQLITE_NULL
                             ? std::numeric_limits<float>::quiet_NaN()
                             : static_cast<float>(sqlite3_column_double(row, 2));
                break;
            case kDiskString: {
                slot.type = StoreType::String;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                // The byte count keeps strings with zero bytes whole. It is asked for after
                // sqlite3_column_text(), which may convert the value and change its length.
                if (text) slot.s.assign(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)));
                break;
            }
            default:
                ++skipped;
                return;
        }
        map_.insert_or_assign(std::string(key, static_cast<size_t>(sqlite3_column_bytes(row, 0))),
                              std::move(slot));
    });
    if (rc == SQLITE_OK && skipped > 0) {
        log::warn("progress store {}: skipped {} entries of unknown type", path_, skipped);
    }
    return rc;
}

// The three files share one target name, so the copy's log is still called target + "-wal", where
// SQLite looks for it. If the stamped name is taken, -1, -2 and so on are tried.
bool ProgressStore::setAside(const char* why) {
    const std::string base = path_ + ".corrupt-" + timeStamp();
    std::string target = base;
    for (int counter = 1; anyExists(target); ++counter) target = fmt::format("{}-{}", base, counter);
    // The companions go first: a log left behind under the old name would be replayed into the new store.
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const std::string from = path_ + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            log::error("progress store {} {} and cannot be moved to {} ({}); progress is kept in memory only",
                       path_, why, target + suffix, ec.message());
            return false;
        }
    }
    log::warn("progress store {} {}; kept it as {} and started a fresh store", path_, why, target);
    return true;
}

// Statements go first, since sqlite3_close() refuses a connection that still has some. Finalizing
// null does nothing, so this also works on a half-open store or when called twice.
void ProgressStore::closeDatabase() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(clear_);
    insert_ = nullptr;
    clear_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// The common path of the setters. The dirty flag lists a key once per frame however often it is
// written: three setInt() calls on one key give one batch entry with the last value. Without
// persistence nothing is listed, because no writer would empty the list.
ProgressStore::Slot& ProgressStore::slotForWrite(std::string_view key) {
    auto it = map_.find(key);
    if (it == map_.end()) it = map_.emplace(std::string(key), Slot{}).first;
    // Map nodes keep their address until erased, and only deleteAll() erases (and clears dirty_).
    if (persistent_ && !it->second.dirty) {
        it->second.dirty = true;
        dirty_.push_back(&*it);
    }
    return it->second;
}

int ProgressStore::getInt(std::string_view key, int def) const {
    // The transparent hash and equality let find() take the string_view as it is, without building
    // a std::string for each lookup.
    const auto it = map_.find(key);
    return it != map_.end() && it->second.type == StoreType::Int ? it->second.i : def;
}

float ProgressStore::getFloat(std::string_view key, float def) const {
    const auto it = map_.find(key);
    return it != map_.end() && it->second.type == StoreType::Float ? it->second.f : def;
}

std::string ProgressStore::getString(std::string_view key, std::string_view def) const {
    const auto it = map_.find(key);
    if (it != map_.end() && it->second.type == StoreType::String) return it->second.s;
    return std::string(def);
}

bool ProgressStore::hasKey(std::string_view key) const {
    return map_.find(key) != map_.end();
}

void ProgressStore::setInt(std::string_view key, int value) {
    Slot& slot = slotForWrite(key);
    // Just the type and its matching member change. Text from an earlier setString() stays in
    // slot.s, and readers ignore it by checking the type.
    slot.type = StoreType::Int;
    slot.i = value;
}

void ProgressStore::setFloat(std::string_view key, float value) {
    Slot& slot = slotForWrite(key);
    slot.type = StoreType::Float;
    slot.f = value;
}

void ProgressStore::setString(std::string_view key, std::string_view value) {
    Slot& slot = slotForWrite(key);
    slot.type = StoreType::String;
    slot.s.assign(value);
}

// dirty_ holds pointers into map_, so both are cleared together. Writes later in the same frame
// survive: set a, deleteAll(), set b gives a batch that deletes first and then stores b.
void ProgressStore::deleteAll() {
    map_.clear();
    dirty_.clear();
    dirtyDeleteAll_ = persistent_;
}

void ProgressStore::endFrame() {
    if (dirty_.empty() && !dirtyDeleteAll_) return;
    // Copy into a recycled batch: its strings keep their capacity, so a frame usually allocates nothing.
    Batch& batch = frameBatch_;
    batch.deleteAll = dirtyDeleteAll_;
    batch.count = 0;
    for (Map::value_type* node : dirty_) {
        Slot& slot = node->second;
        slot.dirty = false;
        // count tells how many entries are in use, and the vector grows only when those run out. A
        // recycled batch of 5 entries with 3 dirty slots refills the first 3 and leaves the other
        // 2 as spares.
        if (batch.count == batch.entries.size()) batch.entries.emplace_back();
        StoreEntry& entry = batch.entries[batch.count++];
        entry.key.assign(node->first);
        entry.type = slot.type;
        entry.i = slot.i;
        entry.f = slot.f;
        if (slot.type == StoreType::String) entry.s.assign(slot.s);
    }
    dirty_.clear();
    dirtyDeleteAll_ = false;
    {
        // The copying is done by now, so the lock covers little more than moving a batch in and a
        // spare one out.
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(frameBatch_));
        if (spare_.empty()) {
            frameBatch_ = Batch{};
        } else {
            frameBatch_ = std::move(spare_.back());
            spare_.pop_back();
        }
        // A counter and not a flag, so flush() can tell its own request from earlier ones; the
        // writer may answer several requests in one round.
        ++requested_;
    }
    wake_.notify_one();
}

void ProgressStore::flush() {
    if (!persistent_) return;
    // endFrame() locks mutex_ itself, and a std::mutex cannot be locked twice by one thread, so
    // this comes before the lock below.
    endFrame();
    std::unique_lock lock(mutex_);
    // Wakes the writer even with nothing new, so values kept after a failed commit get another try.
    const uint64_t target = ++requested_;
    wake_.notify_one();
    // Waiting releases the mutex for the writer. If endFrame() raised requested_ to 8, the target
    // is 9, and the wait ends once handled_ reaches 9, whether or not that commit succeeded.
    done_.wait(lock, [&] { return handled_ >= target; });
}

// Members that do not match the type may hold older values, so they are written as 0 or empty. Two
// stores with equal content then give equal lists.
std::vector<StoreEntry> ProgressStore::entries() const {
    std::vector<StoreEntry> out;
    out.reserve(map_.size());
    for (const auto& [key, slot] : map_) {
        out.push_back({key, slot.type, slot.type == StoreType::Int ? slot.i : 0,
                       slot.type == StoreType::Float ? slot.f : 0.0f,
                       slot.type == StoreType::String ? slot.s : std::string()});
    }
    std::sort(out.begin(), out.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    return out;
}

const std::string& ProgressStore::path() const {
    return path_;
}

std::string ProgressStore::defaultPath() {
    // XDG: an unset, empty or relative XDG_DATA_HOME means ~/.local/share.
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            // Without HOME the user database names the home folder; if that has no entry either,
            // the path starts at the current folder.
            const passwd* user = ::getpwuid(::getuid());
            home = user ? user->pw_dir : nullptr;
        }
        base = std::string(home ? home : ".") + "/.local/share";
    }
    return base + "/meadow/progress.db";
}

// Each round takes the queue under the lock, then merges, opens and commits without it, so disk
// work does not hold up endFrame(). After a timed-out wait the queue may be empty, and the round
// is then just a retry.
void ProgressStore::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto woken = [&] { return stop_ || requested_ > handled_; };
        // A store that is locked or failing is tried again now and then, not only on new writes.
        if (!open_ || failing_) wake_.wait_for(lock, kRetryInterval, woken);
        else wake_.wait(lock, woken);
        // Read under the same lock as the swap, so the batches counted in target are in this round
        // or already merged. Requests that arrive during the commit stay above target and start
        // another round.
        const uint64_t target = requested_;
        const bool stopping = stop_;
        inFlight_.swap(queue_);
        lock.unlock();

        // Merging happens even while the store is closed, oldest batch first, so the latest value
        // of a key wins.
        for (const Batch& batch : inFlight_) merge(batch);
        if (!open_) {
            if (openFile(false) == OpenResult::Ok) {
                open_ = true;
                failing_ = false;
                log::info("progress store {} is open now; saving what was kept", path_);
            } else {
                closeDatabase();  // a half-open attempt
            }
        }
        if (open_ && (unsavedDeleteAll_ || !unsaved_.empty())) commit();

        lock.lock();
        // Batches go back with their strings' capacity; endFrame() resets count and deleteAll when
        // it reuses them.
        for (Batch& batch : inFlight_) spare_.push_back(std::move(batch));
        inFlight_.clear();
        handled_ = target;
        done_.notify_all();
        // Tested last, so a stop request still gets its merge and one commit attempt.
        if (stopping) break;
    }
    lock.unlock();
    if (unsavedDeleteAll_ || !unsaved_.empty()) {
        log::error("progress store {}: {} changes could not be saved", path_,
                   unsaved_.size() + (unsavedDeleteAll_ ? 1 : 0));
    }
}

// Leaves one entry per key: if x=1 failed to commit and x=2 follows, just x=2 is written. A
// deleteAll drops the older unsaved entries and stays set until a commit succeeds, so the table is
// emptied before the newer ones go in.
void ProgressStore::merge(const Batch& batch) {
    if (batch.deleteAll) {
        unsaved_.clear();
        unsavedDeleteAll_ = true;
    }
    for (size_t n = 0; n < batch.count; ++n) {
        const StoreEntry& entry = batch.entries[n];
        StoreEntry& kept = unsaved_[entry.key];
        kept.type = entry.type;
        kept.i = entry.i;
        kept.f = entry.f;
        if (entry.type == StoreType::String) kept.s = entry.s;
    }
}

void ProgressStore::commit() {
    // IMMEDIATE takes the write lock at the start, so another program's lock shows here and not
    // halfway through the rows.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && unsavedDeleteAll_) {
        rc = sqlite3_step(clear_);
        // A stepped statement must be reset before its next use. The result can be ignored because
        // step() has already returned the error.
        sqlite3_reset(clear_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
        const auto& [key, entry] = *it;
        // SQLITE_STATIC makes SQLite keep the pointer instead of a copy. The text lives in
        // unsaved_, which must stay unchanged until the bindings are cleared below.
        sqlite3_bind_text(insert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert_, 2, toDisk(entry.type));
        switch (entry.type) {
            case StoreType::Int:
                sqlite3_bind_int(insert_, 3, entry.i);
                break;
            case StoreType::Float:
                // Each float fits a double exactly, so loadEntries() gets the same float back.
                sqlite3_bind_double(insert_, 3, static_cast<double>(entry.f));
                break;
            case StoreType::String:
                sqlite3_bind_text(insert_, 3, entry.s.data(), static_cast<int>(entry.s.size()),
                                  SQLITE_STATIC);
                break;
        }
        rc = sqlite3_step(insert_);
        sqlite3_reset(insert_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_clear_bindings(insert_);

    if (rc != SQLITE_OK) {
        // Copied before the ROLLBACK, which would replace the connection's message.
        const std::string message = sqlite3_errmsg(db_);
        // Autocommit is on when no transaction is open: BEGIN failed, or SQLite has already rolled
        // back by itself. A ROLLBACK would then be an error.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // Everything stays in unsaved_; later batches merge on top and the next commit retries.
        if (!failing_) {
            log::error("progress store {}: commit failed ({}); keeping the changes to retry", path_, message);
        }
        failing_ = true;
        return;
    }
    if (failing_) log::info("progress store {}: commits work again", path_);
    failing_ = false;
    // Dropped only after COMMIT succeeded; until then these are the values a retry needs.
    unsaved_.clear();
    unsavedDeleteAll_ = false;
}

}  // namespace engine
