/*
 * Turns picture files into 32-bit surfaces on worker threads, with a folder of run-length coded
 * results that spares later runs the rasterising. A job enters queue_ through request() or warm();
 * a worker moves it to running_, has produce() read the cached entry or rasterise the file, and
 * puts the surface in ready_, from which take() hands it to the caller. One mutex, m_, guards
 * these containers and the byte count, and is released while a picture is being made. wake_ tells
 * workers that a job or room in the budget may have appeared, done_ tells take() that a job has
 * ended. known_ keeps a key from being queued twice, so each path that drops a job or its result
 * must also erase the key there, or it could not be asked for again.
 */
#include "engine/sdl/picture_prep.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Pictures are kept as ARGB8888 (every renderer takes it, it is the headless surface's format)
// or ABGR8888 (GL uploads it as it is); in both, erase masks edit alpha as the top byte.
constexpr uint32_t kCacheMagic = 0x3158504d;  // "MPX1"
// Counts come from a positive int, so their top bit is free to serve as the repeat mark.
constexpr uint32_t kRepeat = 0x80000000u;

// Case matters: "a.SVG" does not end with ".svg". The length is tested first because s.size() - n
// would wrap around for a shorter string.
bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Takes over s: the result is either s itself or a converted copy with s freed. A null s passes
// through, and a failed conversion gives null with s freed all the same, so the caller has one
// pointer to look after.
SDL_Surface* toPictureFormat(SDL_Surface* s, Uint32 format) {
    if (!s || s->format->format == format) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, format, 0);
    SDL_FreeSurface(s);
    return c;
}

// Sets the root width/height of an SVG text so it rasterises at w x h; keeps (or adds) the
// viewBox so the drawing scales with it. With cropW > 0 only the columns cropX .. cropX + cropW
// (in natural units) are drawn, stretched over the w x h canvas.
std::string resizeSvg(const std::string& svg, int w, int h, int naturalW, int naturalH, float cropX = 0,
                      float cropW = 0) {
    const size_t open = svg.find("<svg");
    if (open == std::string::npos) return svg;
    const size_t close = svg.find('>', open);
    if (close == std::string::npos) return svg;
    std::string tag = svg.substr(open, close - open);
    // The white space in front is part of the match, so an attribute such as stroke-width is left
    // alone.
    static const std::regex width(R"((\s)width\s*=\s*("[^"]*"|'[^']*'))");
    static const std::regex height(R"((\s)height\s*=\s*("[^"]*"|'[^']*'))");
    static const std::regex viewBox(R"((\s)viewBox\s*=\s*("[^"]*"|'[^']*'))");
    static const std::regex aspect(R"((\s)preserveAspectRatio\s*=\s*("[^"]*"|'[^']*'))");
    std::smatch vb;
    const bool hasViewBox = std::regex_search(tag, vb, viewBox);
    // Copied now: the match points into tag, which the replacements below make anew.
    const std::string viewBoxValue = hasViewBox ? vb[2].str() : std::string();
    tag = std::regex_replace(tag, width, "");
    tag = std::regex_replace(tag, height, "");
    std::string attrs = " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
    if (cropW > 0) {
        float box[4] = {0, 0, static_cast<float>(naturalW), static_cast<float>(naturalH)};
        if (hasViewBox) {
            std::string numbers = viewBoxValue.substr(1, viewBoxValue.size() - 2);
            std::replace(numbers.begin(), numbers.end(), ',', ' ');
            std::istringstream in(numbers);
            float v[4];
            if (in >> v[0] >> v[1] >> v[2] >> v[3] && v[2] > 0 && v[3] > 0) std::copy(v, v + 4, box);
        }
        // Strips are given in natural units, but the viewBox may use others. With naturalW 400 and
        // a viewBox 200 wide, unit is 0.5: a strip at cropX 100, cropW 50 becomes a viewBox that
        // starts 50 further right and is 25 wide.
        const float unit = box[2] / static_cast<float>(std::max(naturalW, 1));  // viewBox units per natural one
        char crop[160];
        // The aspect ratio is switched off because the strip's canvas is rounded to whole pixels.
        // Keeping the ratio could leave a thin margin, and neighbouring strips would no longer
        // meet.
        std::snprintf(crop, sizeof crop, " viewBox=\"%.4f %.4f %.4f %.4f\" preserveAspectRatio=\"none\"",
                      box[0] + cropX * unit, box[1], cropW * unit, box[3]);
        tag = std::regex_replace(tag, viewBox, "");
        tag = std::regex_replace(tag, aspect, "");
        attrs += crop;
    } else if (!hasViewBox) {
        // Without a viewBox a new width and height would only change the canvas, not the size of
        // the drawing on it.
        attrs += " viewBox=\"0 0 " + std::to_string(naturalW) + " " + std::to_string(naturalH) + "\"";
    }
    // Position 4 is just behind "<svg". The tag was cut before its '>', so a self-closing slash
    // stays at its end.
    tag.insert(4, attrs);
    return svg.substr(0, open) + tag + svg.substr(close);
}

// Folds bytes into h one by one. Passing an earlier result as h continues that hash, which is how
// cacheFile() joins several values into one name.
uint64_t fnv(const void* p, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

// Run-length coding of 32-bit pixels: flat cartoon art is mostly long runs of one colour.
// A word n with the top bit set is followed by one pixel repeated n & ~top times; otherwise
// n literal pixels follow.
void encode(const SDL_Surface* s, std::vector<uint32_t>& out) {
    out = {kCacheMagic, static_cast<uint32_t>(s->w), static_cast<uint32_t>(s->h)};
    std::vector<uint32_t> literal;
    auto flushLiteral = [&] {
        if (literal.empty()) return;
        out.push_back(static_cast<uint32_t>(literal.size()));
        out.insert(out.end(), literal.begin(), literal.end());
        literal.clear();
    };
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w;) {
            int run = 1;
            while (x + run < s->w && row[x + run] == row[x]) ++run;
            // A run of two costs two words either way, and coding it as a repeat would also split
            // the literal stretch around it, which needs another count word.
            if (run >= 3) {
                flushLiteral();
                out.push_back(kRepeat | static_cast<uint32_t>(run));
                out.push_back(row[x]);
            } else {
                for (int i = 0; i < run; ++i) literal.push_back(row[x]);
            }
            x += run;
        }
        flushLiteral();  // runs never cross rows, so a row decodes on its own
    }
}

// The reverse of encode(). Gives null for a wrong header, a side outside 1 to 16384, data that
// ends early or words left over; produce() then rasterises the picture again. The caller owns the
// surface.
SDL_Surface* decode(const std::vector<uint32_t>& in, Uint32 format) {
    if (in.size() < 3 || in[0] != kCacheMagic) return nullptr;
    const int w = static_cast<int>(in[1]), h = static_cast<int>(in[2]);
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!s) return nullptr;
    size_t i = 3;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w;) {
            if (i >= in.size()) return SDL_FreeSurface(s), nullptr;
            const uint32_t n = in[i++] & ~kRepeat;
            const bool repeat = (in[i - 1] & kRepeat) != 0;
            // A zero count has to be refused, since x would not advance and the row would never be
            // filled.
            if (n == 0 || x + static_cast<int>(n) > w || i + (repeat ? 1 : n) > in.size())
                return SDL_FreeSurface(s), nullptr;
            if (repeat) {
                std::fill(row + x, row + x + n, in[i++]);
            } else {
                std::memcpy(row + x, &in[i], n * sizeof(uint32_t));
                i += n;
            }
            x += static_cast<int>(n);
        }
    }
    return i == in.size() ? s : (SDL_FreeSurface(s), nullptr);
}

}  // namespace

// A 1000 x 500 SVG at bucket 2 would be 2000 wide; with maxTexture 1500 the scale falls to 1.5 and
// the result is 1500 x 750. Sides are rounded up and are at least 1, so a tiny picture still has a
// pixel.
void rasterSize(const PictureJob& job, int& w, int& h, float& scale) {
    const bool svg = endsWith(job.path, ".svg");
    scale = svg ? job.bucket : 1.0f;  // other pictures are used as they are
    const int longest = std::max(job.naturalW, job.naturalH);
    if (svg && static_cast<float>(longest) * scale > static_cast<float>(job.maxTexture))
        scale = static_cast<float>(job.maxTexture) / static_cast<float>(longest);
    w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(job.naturalW) * scale)));
    h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(job.naturalH) * scale)));
}

SDL_Surface* rasterisePicture(const PictureJob& job) {
    // Other pictures are loaded whole: bucket, maxTexture and the strip fields play no part here.
    if (!endsWith(job.path, ".svg")) return toPictureFormat(IMG_Load(job.path.c_str()), job.format);
    std::ifstream f(job.path, std::ios::binary);
    if (!f) {
        SDL_SetError("cannot read %s", job.path.c_str());
        return nullptr;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    int w = 1, h = 1;
    float scale = 1;
    rasterSize(job, w, h, scale);
    std::string svg;
    // tileX and tileW count rasterised pixels, while resizeSvg() wants natural units, hence the
    // division by scale. At scale 2 a strip at 512, 256 wide, covers natural columns 256 to 384.
    // Its height is that of the whole picture.
    if (job.tileW > 0) {
        // The strip's pixel columns, as a slice of the viewBox: neighbouring strips meet exactly.
        svg = resizeSvg(ss.str(), job.tileW, h, job.naturalW, job.naturalH, static_cast<float>(job.tileX) / scale,
                        static_cast<float>(job.tileW) / scale);
    } else {
        svg = resizeSvg(ss.str(), w, h, job.naturalW, job.naturalH);
    }
    // The stream reads straight from svg's memory, so svg must live until the load is done. The 1
    // in the next call makes the loader close the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = IMG_LoadTyped_RW(rw, 1, "SVG");
    if (s && (s->w <= 0 || s->h <= 0)) {
        SDL_FreeSurface(s);
        SDL_SetError("empty picture");
        return nullptr;
    }
    return toPictureFormat(s, job.format);
}

namespace {

// What the job is expected to take, known before any pixel exists, so mayStart() can weigh it
// against the budget. It is widened before multiplying so that a large picture does not overflow
// an int.
size_t pixelBytes(const PictureJob& job) {
    int w = 1, h = 1;
    float scale = 1;
    rasterSize(job, w, h, scale);
    if (job.tileW > 0) w = job.tileW;  // a strip is made alone
    return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

// The real size of a finished surface, padding at the row ends included. It may differ from the
// estimate of pixelBytes().
size_t surfaceBytes(const SDL_Surface* s) { return static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h); }

}  // namespace

PicturePreparer::PicturePreparer(int threads, std::string cacheDir, size_t bytesInFlight)
    : cacheDir_(std::move(cacheDir)), budget_(bytesInFlight) {
    if (!cacheDir_.empty()) {
        std::error_code ec;
        fs::create_directories(cacheDir_, ec);
        if (ec) {
            log::info("no picture cache ({}: {}); pictures are rasterised every run", cacheDir_, ec.message());
            // An empty cacheDir_ turns the cache off everywhere: cacheFile() returns no name and
            // warm() does nothing.
            cacheDir_.clear();
        }
    }
    // Workers start in the body, when every member has been set up; they use the mutex, the queue
    // and the budget at once.
    for (int i = 0; i < std::max(1, threads); ++i) workers_.emplace_back([this] { workerLoop(); });
}

PicturePreparer::~PicturePreparer() {
    {
        std::lock_guard lock(m_);
        // Set under the lock, so a worker that has just tested the condition cannot miss the
        // wake-up and sleep on.
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // A picture being made is finished first, and its result may still land in ready_. That is why
    // the surfaces are freed after the joins.
    for (auto& t : workers_) t.join();
    for (auto& [k, r] : ready_) SDL_FreeSurface(r.surface);
}

void PicturePreparer::request(const PictureJob& job, bool urgent) {
    {
        std::lock_guard lock(m_);
        // Marked even when the key is already known: if it is only being warmed, workerLoop()
        // finds this mark at the end and keeps the pixels.
        keepWanted_.insert(job.key);
        if (!known_.insert(job.key).second) {
            // Already known: a queued job moves up when it is now urgent.
            if (!urgent) return;
            auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.job.key == job.key; });
            // Known but not queued: it is running, ready or failed. A failed key stays known until
            // take() has reported it, so repeated requests do not try the same broken file again
            // and again.
            if (it == queue_.end()) return;
            Queued q = std::move(*it);
            queue_.erase(it);
            queue_.push_front(std::move(q));
        } else if (urgent) {
            queue_.push_front({job, true});
        } else {
            queue_.push_back({job, true});
        }
    }
    wake_.notify_one();
}

void PicturePreparer::releaseReady(const std::unordered_set<uint64_t>* keep) {
    {
        std::lock_guard lock(m_);
        for (auto it = ready_.begin(); it != ready_.end();) {
            if (keep && keep->count(it->first)) {
                ++it;
                continue;
            }
            SDL_FreeSurface(it->second.surface);
            inFlight_ -= it->second.bytes;
            // Forgetting the key lets a later request() make the picture again.
            known_.erase(it->first);
            it = ready_.erase(it);
        }
    }
    wake_.notify_all();
}

size_t PicturePreparer::peakBytesInFlight() const {
    std::lock_guard lock(m_);
    return peakInFlight_;
}

// Call with m_ held. Only the front job is considered, so a large one holds back smaller ones
// behind it. With a budget of 32 MiB and 20 in flight, a 2048 x 2048 picture (16 MiB) has to wait.
// With nothing in flight it starts whatever its size, or a picture larger than the budget would
// never be made.
bool PicturePreparer::mayStart() const {
    if (queue_.empty()) return false;
    const Queued& q = queue_.front();
    return inFlight_ == 0 || inFlight_ + pixelBytes(q.job) <= budget_ || waited_.count(q.job.key);
}

void PicturePreparer::releaseStale(double seconds) {
    std::lock_guard lock(m_);
    if (ready_.empty()) return;
    // Age counts from the moment the surface became ready, not from the request.
    const auto limit = std::chrono::steady_clock::now() - std::chrono::duration<double>(seconds);
    bool freed = false;
    for (auto it = ready_.begin(); it != ready_.end();) {
        if (it->second.at < limit) {
            SDL_FreeSurface(it->second.surface);
            inFlight_ -= it->second.bytes;
            known_.erase(it->first);
            it = ready_.erase(it);
            freed = true;
        } else {
            ++it;
        }
    }
    if (freed) wake_.notify_all();
}

void PicturePreparer::warm(const PictureJob& job) {
    if (cacheDir_.empty()) return;
    {
        std::lock_guard lock(m_);
        // A key that is already known needs no warming, as the job in hand goes through the cache
        // too.
        if (!known_.insert(job.key).second) return;
        queue_.push_back({job, false});
    }
    wake_.notify_one();
}

SDL_Surface* PicturePreparer::take(uint64_t key, bool wait) {
    std::unique_lock lock(m_);
    if (wait) {
        auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.job.key == key; });
        if (it != queue_.end()) {
            Queued q = std::move(*it);
            // A job queued for warming would otherwise leave its result on disk only, and the wait
            // would end with null.
            q.keep = true;
            queue_.erase(it);
            queue_.push_front(std::move(q));
            waited_.insert(key);  // goes ahead even when the byte budget is spent
            wake_.notify_all();
        }
        // Waiting releases m_, so the workers can go on. The last condition covers keys that were
        // never requested, were cancelled, or were only warmed: without it the wait would not end.
        done_.wait(lock, [&] {
            return ready_.count(key) || failed_.count(key) ||
                   (!running_.count(key) &&
                    std::none_of(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.job.key == key; }));
        });
        waited_.erase(key);
    }
    auto it = ready_.find(key);
    if (it == ready_.end()) {
        // A failed or never-requested key may be asked for again later (after a reload).
        if (failed_.erase(key)) known_.erase(key);
        // A running job keeps its mark, because the worker still has to read it when it finishes.
        if (!running_.count(key)) keepWanted_.erase(key);
        return nullptr;
    }
    SDL_Surface* s = it->second.surface;
    inFlight_ -= it->second.bytes;
    ready_.erase(it);
    known_.erase(key);  // the caller owns it now; a later eviction may ask again
    // Unlocked first, so the woken workers do not run straight into a held mutex.
    lock.unlock();
    wake_.notify_all();  // room in the budget
    return s;
}

// workerLoop() moves a job from queue_ to running_ under a single lock, so there is no moment in
// between when a started job looks absent.
bool PicturePreparer::pending(uint64_t key) const {
    std::lock_guard lock(m_);
    return running_.count(key) ||
           std::any_of(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.job.key == key; });
}

// Running jobs are left to finish, and the kept ones stay in their order. A null keep drops the
// whole queue.
void PicturePreparer::cancelQueued(const std::unordered_set<uint64_t>* keep) {
    std::lock_guard lock(m_);
    std::deque<Queued> kept;
    for (Queued& q : queue_) {
        if (keep && keep->count(q.job.key)) {
            kept.push_back(std::move(q));
            continue;
        }
        known_.erase(q.job.key);
        keepWanted_.erase(q.job.key);
    }
    queue_.swap(kept);
    done_.notify_all();
}

// An empty result means no caching for this job: the cache is off, or the file's size or time
// could not be read.
std::string PicturePreparer::cacheFile(const PictureJob& job) const {
    if (cacheDir_.empty()) return {};
    std::error_code ec;
    const auto size = fs::file_size(job.path, ec);
    if (ec) return {};
    const auto stamp = fs::last_write_time(job.path, ec).time_since_epoch().count();
    if (ec) return {};
    // The file's identity and the size it is rasterised at; a changed file gets a new entry.
    uint64_t h = fnv(job.path.data(), job.path.size());
    // The scale enters in thousandths, so 1.25 counts as 1250.
    for (uint64_t v : {static_cast<uint64_t>(size), static_cast<uint64_t>(stamp),
                       static_cast<uint64_t>(job.bucket * 1000), static_cast<uint64_t>(job.maxTexture)})
        h = fnv(&v, sizeof v, h);
    if (job.tileW > 0)
        for (uint64_t v : {static_cast<uint64_t>(job.tileX), static_cast<uint64_t>(job.tileW)}) h = fnv(&v, sizeof v, h);
    // Cached words do not say which byte order they have. Without a name of its own, an ABGR8888
    // picture could be read back as ARGB8888 with red and blue swapped.
    if (job.format != SDL_PIXELFORMAT_ARGB8888) {
        const uint64_t v = job.format;
        h = fnv(&v, sizeof v, h);
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.mpx", static_cast<unsigned long long>(h));
    return (fs::path(cacheDir_) / name).string();
}

// Runs without m_ held and takes it only to count. Null has two meanings: a failure, or, with keep
// false, that the entry is already there; workerLoop() tells them apart by its keep flag.
SDL_Surface* PicturePreparer::produce(const PictureJob& job, bool keep) {
    const std::string file = cacheFile(job);
    if (!keep && !file.empty()) {
        // Warming: an entry that is there is enough (a damaged one is made again when asked for).
        std::error_code ec;
        // 12 bytes are the three header words alone, so an entry must hold more. The error is
        // tested as well because a failed file_size() returns the largest value, which would pass
        // as a big file.
        if (fs::file_size(file, ec) > 12 && !ec) return nullptr;
    }
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            in.seekg(0, std::ios::end);
            const auto bytes = static_cast<size_t>(in.tellg());
            in.seekg(0);
            std::vector<uint32_t> words(bytes / 4);
            in.read(reinterpret_cast<char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
            // A short read or a refused entry falls through to rasterising, which then writes the
            // entry anew.
            if (SDL_Surface* s = in ? decode(words, job.format) : nullptr) {
                std::lock_guard lock(m_);
                ++hits_;
                return s;
            }
        }
    }
    SDL_Surface* s = rasterisePicture(job);
    if (!s) return nullptr;
    {
        std::lock_guard lock(m_);
        ++rasterised_;
    }
    if (!file.empty()) {
        // Written aside and renamed, so a reader never sees half a file.
        std::vector<uint32_t> words;
        encode(s, words);
        // The thread's id is in the name so that two workers writing the same entry do not share
        // one temporary file.
        const std::string tmp = file + ".tmp" + std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()));
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
        }
        std::error_code ec;
        fs::rename(tmp, file, ec);
        // A failed rename costs only the cache entry; the surface is returned all the same.
        if (ec) fs::remove(tmp, ec);
    }
    return s;
}

void PicturePreparer::workerLoop() {
    std::unique_lock lock(m_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || mayStart(); });
        if (stop_) return;
        Queued q = std::move(queue_.front());
        queue_.pop_front();
        const size_t bytes = pixelBytes(q.job);
        // The estimate is booked before the lock is released, so other workers see this job's
        // share of the budget.
        running_[q.job.key] = bytes;
        inFlight_ += bytes;
        peakInFlight_ = std::max(peakInFlight_, inFlight_);
        lock.unlock();
        SDL_Surface* s = produce(q.job, q.keep);
        lock.lock();
        // produce() also returns null when the entry was already on disk. The second call, with
        // keep true, reads it back.
        if (!s && !q.keep && keepWanted_.count(q.job.key)) {
            // Asked for while it was only being warmed: now its pixels are wanted.
            lock.unlock();
            s = produce(q.job, true);
            lock.lock();
        }
        running_.erase(q.job.key);
        // The estimate is taken off here; a surface that is kept is booked again below with its
        // real size, until it is taken or released.
        inFlight_ -= bytes;
        if (keepWanted_.erase(q.job.key)) q.keep = true;
        if (!q.keep) {
            if (s) SDL_FreeSurface(s);
            // Warming ends without a trace in memory, even if it failed, so a later request()
            // starts afresh and finds the cached entry if one was written.
            known_.erase(q.job.key);
        } else if (s) {
            auto [slot, fresh] =
                ready_.try_emplace(q.job.key, Ready{s, std::chrono::steady_clock::now(), surfaceBytes(s)});
            if (!fresh) SDL_FreeSurface(s);  // made twice: the first one stands
            else inFlight_ += slot->second.bytes, peakInFlight_ = std::max(peakInFlight_, inFlight_);
        } else {
            // The key stays in known_ too; take() clears both when it reports the failure.
            failed_.insert(q.job.key);
        }
        done_.notify_all();
        wake_.notify_all();  // the budget may let the next job start
    }
}

}  // namespace engine
