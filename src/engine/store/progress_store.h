#pragma once
// The persistent key-value store of the game's progress. Reads and writes work on an in-memory map on
// the frame thread; a writer thread commits each frame's changes to an SQLite file in one transaction.
// All public calls belong to one thread (the frame thread); only the writer runs elsewhere.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// One saved value: 32-bit int, 32-bit float or string.
enum class StoreType { Int, Float, String };
/// One key with its value; only the member that matches type is meaningful.
struct StoreEntry {
    std::string key;
    StoreType type = StoreType::Int;
    int i = 0;
    float f = 0;
    std::string s;
};

class ProgressStore {
  public:
    /// Opens or creates the store file at path (":memory:" keeps nothing on disk).
    /// Never throws for a bad file: a file that fails its integrity check or is not a database
    /// (also a file of a single byte), or a -wal log left without its database, is renamed aside
    /// (nothing deleted), a fresh store starts, and one warning line says where the old file
    /// went. A file locked by another program is tried again every second: until it opens the
    /// game starts from an empty store, and this session's writes are saved on top once it does.
    /// Creates the parent directory (0700) and the file (0600) when missing.
    explicit ProgressStore(std::string path);
    ~ProgressStore();                              ///< commits what is pending and stops the writer thread
    ProgressStore(const ProgressStore&) = delete;  ///< owns a file and a thread
    ProgressStore& operator=(const ProgressStore&) = delete;  ///< owns a file and a thread

    /// Missing keys, or keys holding another type, read as def; keys are case-sensitive.
    int getInt(std::string_view key, int def = 0) const;
    /// Missing keys, or keys holding another type, read as def.
    float getFloat(std::string_view key, float def = 0.0f) const;
    /// Missing keys, or keys holding another type, read as def.
    std::string getString(std::string_view key, std::string_view def = {}) const;
    /// True when the key holds a value of any type.
    bool hasKey(std::string_view key) const;

    /// Writes are visible to every later read at once; they reach the disk at endFrame().
    void setInt(std::string_view key, int value);
    /// Replaces value and type of the key; reaches the disk at endFrame().
    void setFloat(std::string_view key, float value);
    /// Replaces value and type of the key; any bytes, UTF-8 expected; reaches the disk at endFrame().
    void setString(std::string_view key, std::string_view value);
    /// Removes every entry (also on disk, with the next commit).
    void deleteAll();

    /// Hands the writes of this frame to the writer thread as one transaction; cheap on the
    /// calling thread (no disk I/O there).
    void endFrame();
    /// Commits everything written so far and waits until it is on disk (quit, app to background).
    /// Returns after one attempt when the disk fails; the values stay queued for the next commit.
    void flush();

    /// Every entry, sorted by key (for dumps and tests).
    std::vector<StoreEntry> entries() const;
    /// The file in use (":memory:" for none, also when the file could not be opened at all).
    const std::string& path() const;
    /// $XDG_DATA_HOME/meadow/progress.db, else ~/.local/share/meadow/progress.db.
    static std::string defaultPath();

  private:
    struct Slot {
        StoreType type = StoreType::Int;
        int i = 0;
        float f = 0;
        std::string s;
        bool dirty = false;  // already listed in dirty_ this frame
    };
    struct TransparentHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Map = std::unordered_map<std::string, Slot, TransparentHash, std::equal_to<>>;
    // One frame's changes. Entries past `count` are spare, kept so their strings keep their capacity.
    struct Batch {
        bool deleteAll = false;  // comes before every entry of this batch
        size_t count = 0;
        std::vector<StoreEntry> entries;
    };

    enum class OpenResult { Ok, Unreadable, Busy, Failed };

    Slot& slotForWrite(std::string_view key);
    // load: read the entries into map_ (the constructor); the writer's later attempts at a store
    // that was locked do not, they only save this session's writes on top.
    OpenResult openFile(bool load);
    OpenResult openDatabase(std::string& error, bool load);
    int loadEntries();  // SQLite result code
    bool setAside(const char* why);
    void closeDatabase();
    void writerLoop();
    void merge(const Batch& batch);
    void commit();

    std::string path_;
    bool persistent_ = false;  // a file is open and the writer runs
    Map map_;

    // Frame thread only.
    std::vector<Map::value_type*> dirty_;
    bool dirtyDeleteAll_ = false;
    Batch frameBatch_;

    // Shared with the writer, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<Batch> queue_;  // handed over by endFrame(), oldest first
    std::vector<Batch> spare_;  // emptied batches, reused by endFrame()
    uint64_t requested_ = 0;    // wake-ups asked for by endFrame()/flush()
    uint64_t handled_ = 0;      // wake-ups the writer has finished
    bool stop_ = false;

    // Writer thread only (and the constructor, before the thread starts).
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    std::vector<Batch> inFlight_;                          // taken from queue_, being merged
    std::unordered_map<std::string, StoreEntry> unsaved_;  // merged batches not yet committed
    bool unsavedDeleteAll_ = false;
    bool failing_ = false;  // last commit failed; logged once per run of failures
    bool open_ = false;     // the database is open and ready (else the writer keeps trying)
    std::thread writer_;
};

}  // namespace engine
