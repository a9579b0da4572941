#pragma once
// Pictures prepared off the frame thread. SVG rasterising is the slow part of a scene's first
// frame; worker threads do it ahead (the pictures a new scene shows, and at start-up every
// picture of the catalogue at the window's scale), and a cache folder keeps the results across
// runs as run-length coded pixels, so a later run only reads them back.
//
// Jobs and results are keyed by the renderer's picture key. Everything but the workers runs on
// the frame thread; surfaces handed out belong to the caller.
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

struct PictureJob {
    uint64_t key = 0;
    std::string path;   ///< SVG or PNG file
    float bucket = 1;   ///< rasterising scale (SVG only)
    int naturalW = 0, naturalH = 0;
    int maxTexture = 8192;
    /// A strip of the picture: columns tileX .. tileX + tileW of the rasterised picture (SVG
    /// only); tileW 0 is the whole picture.
    int tileX = 0, tileW = 0;
    /// SDL_PIXELFORMAT_ARGB8888 or ABGR8888 (the byte order GL takes without converting).
    uint32_t format = SDL_PIXELFORMAT_ARGB8888;
};

/// The size the whole picture of job is rasterised at (before any strip is cut), and its scale.
void rasterSize(const PictureJob& job, int& w, int& h, float& scale);

/// Rasterises one picture in job.format (SVGs at bucket x natural size, capped at maxTexture);
/// null with SDL_GetError() set on failure. Safe on any thread.
SDL_Surface* rasterisePicture(const PictureJob& job);

class PicturePreparer {
public:
    /// Pixels made but not taken yet, and those being made, are kept under this many bytes
    /// (a picture the frame waits for, or one alone, may go over it).
    static constexpr size_t kDefaultBytesInFlight = 32u << 20;

    /// threads workers (at least 1); cacheDir "" keeps nothing on disk.
    PicturePreparer(int threads, std::string cacheDir, size_t bytesInFlight = kDefaultBytesInFlight);
    ~PicturePreparer();  ///< stops the workers; unclaimed surfaces are freed
    PicturePreparer(const PicturePreparer&) = delete;
    PicturePreparer& operator=(const PicturePreparer&) = delete;

    /// Prepares the picture in the background; urgent jobs go before the others. A key that is
    /// already queued, running or done is not queued again.
    void request(const PictureJob& job, bool urgent);
    /// Fills only the disk cache (start-up warming): nothing is kept in memory.
    void warm(const PictureJob& job);
    /// The prepared surface of key, or null when there is none; with wait, waits while the key is
    /// queued or running (it is then moved to the front). Null also when the job failed.
    SDL_Surface* take(uint64_t key, bool wait);
    /// True while key is queued or running.
    bool pending(uint64_t key) const;
    /// Drops queued jobs that did not start (a scene change makes them stale), but those of the
    /// keys in keep.
    void cancelQueued(const std::unordered_set<uint64_t>* keep = nullptr);
    /// Frees prepared surfaces that nobody took, but those of the keys in keep.
    void releaseReady(const std::unordered_set<uint64_t>* keep = nullptr);
    /// Frees prepared surfaces nobody took within `seconds` (a guess at a size that was not drawn).
    void releaseStale(double seconds);
    /// Pictures read from the cache folder and rasterised, since start (for logs and tests).
    int cacheHits() const { return hits_; }
    int rasterised() const { return rasterised_; }
    /// The most pixel bytes that were in flight at once (being made or waiting to be taken).
    size_t peakBytesInFlight() const;

private:
    struct Queued {
        PictureJob job;
        bool keep;  // false: warm the disk cache only
    };
    void workerLoop();
    // The next job may start: within the byte budget, alone, or the one the frame waits for.
    bool mayStart() const;
    // keep false: only makes sure the cache folder has it (an entry there is not read back).
    SDL_Surface* produce(const PictureJob& job, bool keep);
    std::string cacheFile(const PictureJob& job) const;

    std::string cacheDir_;
    mutable std::mutex m_;
    std::condition_variable wake_, done_;
    std::deque<Queued> queue_;
    std::unordered_map<uint64_t, size_t> running_;  // key -> pixel bytes it will make
    std::unordered_set<uint64_t> waited_;             // keys the frame thread waits for
    std::unordered_set<uint64_t> known_;  // queued, running or done (claimed or not)
    struct Ready {
        SDL_Surface* surface;
        std::chrono::steady_clock::time_point at;
        size_t bytes;
    };
    std::unordered_map<uint64_t, Ready> ready_;
    std::unordered_set<uint64_t> failed_;
    std::unordered_set<uint64_t> keepWanted_;  // asked for by request(): keep even if it began as warming
    std::vector<std::thread> workers_;
    size_t budget_;
    size_t inFlight_ = 0, peakInFlight_ = 0;
    bool stop_ = false;
    int hits_ = 0, rasterised_ = 0;
};

}  // namespace engine
