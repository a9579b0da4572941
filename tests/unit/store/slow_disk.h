#pragma once
// A slow disk for the progress store's tests and benchmarks: while a SlowDisk exists it is SQLite's
// default file system, a thin layer over the previous default in which every commit of a database
// opened through it waits before it completes, for a fixed delay (flash that takes 30 ms to commit)
// or until the test lets it go. Only one SlowDisk at a time.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace store_testing {

class SlowDisk {
  public:
    SlowDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        // A copy of the real file system (pAppData too, which its own functions read), with our open.
        std::memcpy(&vfs_.base, real_, sizeof(sqlite3_vfs));
        vfs_.base.pNext = nullptr;
        vfs_.base.zName = "meadow-slow-disk";
        vfs_.base.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.base.xOpen = &SlowDisk::open;
        vfs_.disk = this;
        sqlite3_vfs_register(&vfs_.base, 1);
    }
    ~SlowDisk() {
        release();
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_.base);
    }
    SlowDisk(const SlowDisk&) = delete;
    SlowDisk& operator=(const SlowDisk&) = delete;

    /// Every later commit takes at least this long.
    void setDelay(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        delay_ = delay;
    }
    /// Later commits wait inside the commit until release() (or, as a safety net, kHoldLimit).
    void hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    /// Waits until a commit is held; false after kHoldLimit without one.
    bool waitForHeldCommit() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kHoldLimit, [&] { return waiting_ > 0; });
    }
    /// Lets held commits finish. True when one was still held, i.e. none gave up waiting.
    bool release() {
        std::lock_guard lock(mutex_);
        const bool wasHeld = holding_ && waiting_ > 0 && !gaveUp_;
        holding_ = false;
        changed_.notify_all();
        return wasHeld;
    }
    /// Commits begun through this disk so far.
    int commits() const { return commits_.load(); }

  private:
    static constexpr std::chrono::seconds kHoldLimit{10};

    struct Vfs {
        sqlite3_vfs base;
        SlowDisk* disk;
    };
    // Our file, followed in the same allocation by the real file system's own.
    struct File {
        sqlite3_file base;
        SlowDisk* disk;
        sqlite3_file* real;
    };

    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return self(f)->real; }

    // SQLite tells the main database file that a transaction is committed, before unlocking it.
    void onCommit() {
        ++commits_;
        std::unique_lock lock(mutex_);
        if (holding_) {
            ++waiting_;
            changed_.notify_all();
            if (!changed_.wait_for(lock, kHoldLimit, [&] { return !holding_; })) gaveUp_ = true;
            --waiting_;
        }
        const auto delay = delay_;
        lock.unlock();
        if (delay.count() > 0) std::this_thread::sleep_for(delay);
    }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        SlowDisk* disk = reinterpret_cast<Vfs*>(vfs)->disk;
        File* f = self(file);
        f->disk = disk;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        const int rc = disk->real_->xOpen(disk->real_, name, f->real, flags, outFlags);
        f->base.pMethods = f->real->pMethods ? &kMethods : nullptr;
        return rc;
    }

    // Defined after the class: the commit hook needs the complete class (clang insists).
    static const sqlite3_io_methods kMethods;

    sqlite3_vfs* real_ = nullptr;
    Vfs vfs_{};
    std::atomic<int> commits_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::milliseconds delay_{0};
    bool holding_ = false;
    int waiting_ = 0;
    bool gaveUp_ = false;
};

inline const sqlite3_io_methods SlowDisk::kMethods = {
    3,
    [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
    [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); },
    [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
        return real(f)->pMethods->xWrite(real(f), p, n, o);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
    [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
    [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
    [](sqlite3_file* f, int op, void* arg) {
        if (op == SQLITE_FCNTL_COMMIT_PHASETWO) self(f)->disk->onCommit();
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    },
    [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
    [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
    [](sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
        return real(f)->pMethods->xFetch(real(f), o, n, out);
    },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); },
};

}  // namespace store_testing
