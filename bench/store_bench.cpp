// Costs of the progress store: what the frame thread pays per write and per frame, what a commit costs
// on disk, and the same writes with one autocommit each for comparison.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/progress_store.h"
#include "../tests/unit/store/slow_disk.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBatchKeys = 20;

// A store file in its own temporary folder, removed afterwards.
class TempStoreFile {
  public:
    explicit TempStoreFile(const char* name) {
        dir_ = fs::temp_directory_path() / (std::string("meadow-store-bench-") + std::to_string(::getpid()));
        fs::create_directories(dir_);
        path_ = (dir_ / name).string();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_ + suffix);
    }
    ~TempStoreFile() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    fs::path dir_;
    std::string path_;
};

// Keys shaped like the game's ("Order" {i} "val_" {n}, "CowCurrProcess" {i}).
std::vector<std::string> batchKeys() {
    std::vector<std::string> keys;
    for (int n = 0; n < kBatchKeys; ++n) {
        keys.push_back(n % 2 ? "Order" + std::to_string(n / 4) + "val_" + std::to_string(n % 4)
                             : "CowCurrProcess" + std::to_string(n));
    }
    return keys;
}

void BM_SetIntExistingKey(benchmark::State& state) {
    TempStoreFile file("write.db");
    engine::ProgressStore store(file.path());
    store.setInt("CowCurrProcess1", 0);
    int value = 0;
    for (auto _ : state) store.setInt("CowCurrProcess1", ++value);
    store.flush();
}
BENCHMARK(BM_SetIntExistingKey);

void BM_SetStringExistingKey(benchmark::State& state) {
    TempStoreFile file("write.db");
    engine::ProgressStore store(file.path());
    store.setString("VegFarms", "00000000");
    const std::string values[] = {"01000000", "01100000"};
    size_t n = 0;
    for (auto _ : state) store.setString("VegFarms", values[++n & 1]);
    store.flush();
}
BENCHMARK(BM_SetStringExistingKey);

// The frame thread's side of a frame with 20 dirty keys; the writer commits in the background.
void BM_EndFrame20DirtyKeys(benchmark::State& state) {
    TempStoreFile file("frame.db");
    engine::ProgressStore store(file.path());
    const std::vector<std::string> keys = batchKeys();
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys) store.setInt(key, value);
        const auto start = std::chrono::steady_clock::now();
        store.endFrame();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
    store.flush();
}
BENCHMARK(BM_EndFrame20DirtyKeys)->UseManualTime();

// Frames paced at 60 per second, 20 dirty keys each, on a disk whose commits take commit_ms
// (0: this machine's disk, the baseline; 30: slow flash). Time: the frame thread's endFrame, mean per
// frame. Counters: the slowest endFrame, frames per commit, and the flush at quit.
void BM_PacedFramesOnSlowDisk(benchmark::State& state) {
    const auto commitDelay = std::chrono::milliseconds(state.range(0));
    constexpr auto kFrame = std::chrono::microseconds(16667);
    const std::vector<std::string> keys = batchKeys();
    double slowestEndFrame = 0, quitFlush = 0;
    int frames = 0, commits = 0;
    for (auto _ : state) {
        TempStoreFile file("paced.db");
        store_testing::SlowDisk disk;
        disk.setDelay(commitDelay);
        engine::ProgressStore store(file.path());
        const int commitsBefore = disk.commits();
        double spent = 0;
        auto next = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 60; ++frame) {
            for (const std::string& key : keys) store.setInt(key, frame);
            const auto start = std::chrono::steady_clock::now();
            store.endFrame();
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            spent += took;
            slowestEndFrame = std::max(slowestEndFrame, took);
            next += kFrame;
            std::this_thread::sleep_until(next);
        }
        const auto start = std::chrono::steady_clock::now();
        store.flush();
        const double flushTook = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        quitFlush = std::max(quitFlush, flushTook);
        state.SetIterationTime(spent / 60);
        frames += 60;
        commits += disk.commits() - commitsBefore;
    }
    state.counters["slowest_endFrame_us"] = slowestEndFrame * 1e6;
    state.counters["frames_per_commit"] = commits > 0 ? static_cast<double>(frames) / commits : 0;
    state.counters["quit_flush_ms"] = quitFlush * 1e3;
}
BENCHMARK(BM_PacedFramesOnSlowDisk)->ArgName("commit_ms")->Arg(0)->Arg(30)->Iterations(3)->UseManualTime();

// 20 writes, endFrame and flush: one transaction of 20 keys, waited for.
void BM_Commit20KeysOneTransaction(benchmark::State& state) {
    TempStoreFile file("commit.db");
    engine::ProgressStore store(file.path());
    const std::vector<std::string> keys = batchKeys();
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys) store.setInt(key, value);
        store.endFrame();
        store.flush();
    }
}
BENCHMARK(BM_Commit20KeysOneTransaction)->UseRealTime();

// The same 20 rows on a plain connection with the store's settings, one autocommit per statement.
void BM_Commit20KeysAutocommitEach(benchmark::State& state) {
    TempStoreFile file("autocommit.db");
    sqlite3* db = nullptr;
    if (sqlite3_open(file.path().c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE progress(key TEXT PRIMARY KEY, type INTEGER, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO progress(key, type, value) VALUES(?1, 0, ?2)", -1, &insert,
                       nullptr);
    const std::vector<std::string> keys = batchKeys();
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys) {
            sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(insert, 2, value);
            if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(insert);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(BM_Commit20KeysAutocommitEach)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
