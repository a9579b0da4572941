/*
 * Builds a table of the pictures and sounds found under one root folder and answers lookups in it
 * by name or by id. setRoot starts the scan on a background thread, and the first lookup through
 * cat() joins that thread, moves its result into current() and logs its warnings. An id is an
 * index into the sprites or clips vector; entries are only appended, so ids hold until another
 * scan replaces the table. Sprite and AudioClip carry just such an id, with a negative one meaning
 * none. The running flag and the mutex in Scan decide who may touch the result.
 */
#include "engine/assets.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "engine/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct Catalogue {
    std::string root;
    std::vector<SpriteAsset> sprites;
    std::vector<ClipAsset> clips;
    // The transparent comparator lets find() take a string_view without building a string for each
    // lookup.
    std::map<std::string, int32_t, std::less<>> spriteIds, clipIds;
    std::vector<std::string> warnings;  // logged by the thread that takes the scan over
};

// The catalogue is scanned on a thread of its own: a window opens in the meantime, and the first
// lookup (the first scene's load) waits for it.
struct Scan {
    std::mutex m;
    std::thread thread;
    // Stays true after the thread has ended, until finishScan has moved the result; it means
    // "result not taken over yet".
    std::atomic<bool> running{false};
    std::string root;   // of the scan running; set only while no thread runs
    Catalogue result;   // written by the thread, read after it was joined
    ~Scan() {
        // Destroying a joinable std::thread ends the program, so an exit before any lookup has to
        // wait here.
        if (thread.joinable()) thread.join();
    }
};

Catalogue& current() {
    static Catalogue c;
    return c;
}

Scan& scan() {
    static Scan s;
    return s;
}

Catalogue scanCatalogue(const std::string& root);

// Takes a finished scan over (waiting for it when it is still running).
void finishScan() {
    Scan& s = scan();
    std::lock_guard lock(s.m);
    // Tested again under the lock: two callers can both see the flag set in cat(), and the second
    // must not replace the table with an empty result.
    if (!s.running.load(std::memory_order_acquire)) return;
    if (s.thread.joinable()) s.thread.join();
    current() = std::move(s.result);
    s.result = Catalogue();
    // Cleared only after current() is filled. The release pairs with the acquire in cat(), so a
    // thread that reads false also sees the whole table.
    s.running.store(false, std::memory_order_release);
    for (const std::string& w : current().warnings) log::warn("{}", w);
    current().warnings.clear();
}

Catalogue& cat() {
    if (scan().running.load(std::memory_order_acquire)) finishScan();
    return current();
}

// Gives the name() methods something to refer to for an id of none, since they return references.
const std::string& empty() {
    static const std::string e;
    return e;
}

// Length in seconds is the size of the data chunk divided by the byte rate from the fmt chunk:
// 88200 bytes at 44100 bytes a second give 2. A file that can't be parsed, or whose data comes
// before a byte rate is known, counts as half a second.
float wavSeconds(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    char hdr[12];
    if (!f.read(hdr, 12) || std::memcmp(hdr, "RIFF", 4) != 0 || std::memcmp(hdr + 8, "WAVE", 4) != 0) return 0.5f;
    uint32_t byteRate = 0;
    for (;;) {
        char id[4];
        uint32_t size = 0;
        if (!f.read(id, 4) || !f.read(reinterpret_cast<char*>(&size), 4)) return 0.5f;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            std::vector<char> fmtChunk(size);
            f.read(fmtChunk.data(), size);
            // The byte rate sits at offset 8 of the fmt chunk, so the chunk needs at least 12
            // bytes.
            if (size >= 12) std::memcpy(&byteRate, fmtChunk.data() + 8, 4);
        } else if (std::memcmp(id, "data", 4) == 0) {
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.5f;
        } else {
            // RIFF chunks are padded to an even length that the size field leaves out: a chunk of
            // 5 bytes is skipped as 6.
            f.seekg(size + (size & 1), std::ios::cur);
        }
    }
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// May return s.size(), so callers test the index before reading the character there.
size_t skipSpaces(std::string_view s, size_t i) {
    while (i < s.size() && isSpace(s[i])) ++i;
    return i;
}

// A number of digits and dots (a leading '-' when allowed) at i; i moves past it.
bool number(std::string_view s, size_t& i, bool negative, float& out) {
    const size_t from = i;
    if (negative && i < s.size() && s[i] == '-') ++i;
    const size_t digits = i;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) ++i;
    if (i == digits) return false;
    // strtof needs a terminated string, which a view into the tag isn't.
    const std::string text(s.substr(from, i - from));
    out = std::strtof(text.c_str(), nullptr);
    return true;
}

// The value of name="123" or name="123px" in a tag (after white space, as an attribute).
bool svgLength(std::string_view tag, std::string_view name, float& out) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // Only a whole attribute name counts. In stroke-width="2" width="64" the first match
        // follows a '-', so the search goes on to the second and gives 64.
        if (at == 0 || !isSpace(tag[at - 1])) continue;
        size_t i = skipSpaces(tag, at + name.size());
        if (i >= tag.size() || tag[i] != '=') continue;
        i = skipSpaces(tag, i + 1);
        if (i >= tag.size() || tag[i] != '"') continue;
        ++i;
        float v = 0;
        if (!number(tag, i, false, v)) continue;
        if (tag.substr(i, 2) == "px") i += 2;
        // The closing quote must follow at once, so other units are refused: width="100%" stops at
        // the '%', and readPictureSize falls back to the viewBox.
        if (i < tag.size() && tag[i] == '"') {
            out = v;
            return true;
        }
    }
    return false;
}

// viewBox="x y w h" (commas or spaces between).
bool svgViewBox(std::string_view tag, float box[4]) {
    for (size_t at = tag.find("viewBox"); at != std::string_view::npos; at = tag.find("viewBox", at + 1)) {
        size_t i = skipSpaces(tag, at + 7);
        if (i >= tag.size() || tag[i] != '=') continue;
        i = skipSpaces(tag, i + 1);
        if (i >= tag.size() || tag[i] != '"') continue;
        i = skipSpaces(tag, i + 1);
        bool ok = true;
        for (int k = 0; k < 4 && ok; ++k) {
            if (k > 0) {
                const size_t gap = i;
                while (i < tag.size() && (isSpace(tag[i]) || tag[i] == ',')) ++i;
                // Numbers after the first need at least one separator before them. "0 0 64,32"
                // fills box with 0, 0, 64 and 32.
                ok = i > gap;
            }
            // Only the origin, x and y, may be negative. After a failure box can be partly filled,
            // so callers use it only on true.
            ok = ok && number(tag, i, k < 2, box[k]);
        }
        i = skipSpaces(tag, i);
        if (ok && i < tag.size() && tag[i] == '"') return true;
    }
    return false;
}

}  // namespace

// Returns true only for a width and height above zero. An out value may have been written even
// when the result is false.
bool Assets::readPictureSize(const std::string& path, Vec2& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) {
        // A PNG starts with an 8-byte signature and the 8-byte head of its IHDR chunk, so width is
        // at byte 16 and height at byte 20.
        unsigned char h[24];
        if (!f.read(reinterpret_cast<char*>(h), 24)) return false;
        // PNG integers are big-endian: bytes 0, 0, 1, 0 make 256. A value with its top bit set
        // turns negative and fails the test below.
        auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
        out = {static_cast<float>(be(16)), static_cast<float>(be(20))};
        return out.x > 0 && out.y > 0;
    }
    // Only the first 4096 bytes are searched for the svg tag; a shorter file is cut to what was
    // read.
    std::string head(4096, '\0');
    f.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(f.gcount()));
    const size_t svg = head.find("<svg");
    if (svg == std::string::npos) return false;
    // If no '>' was found, the length is larger than what remains and substr stops at the end of
    // the text.
    const std::string_view tag = std::string_view(head).substr(svg, head.find('>', svg) - svg);
    float w = 0, h = 0;
    if (svgLength(tag, "width", w) && svgLength(tag, "height", h)) {
        out = {w, h};
        return out.x > 0 && out.y > 0;
    }
    float box[4];
    if (svgViewBox(tag, box)) {
        out = {box[2], box[3]};
        return out.x > 0 && out.y > 0;
    }
    return false;
}

void Assets::setRoot(const std::string& root) {
    Scan& sc = scan();
    {
        // This lock has its own block because finishScan takes the same mutex, which can't be
        // locked twice by one thread.
        std::lock_guard lock(sc.m);
        // Keep ids stable when the same root is set again (tests start many engines).
        if (sc.running.load(std::memory_order_acquire) ? sc.root == root
                                                        : current().root == root && !current().sprites.empty())
            return;
    }
    finishScan();  // a scan of another root that is still running
    std::lock_guard lock(sc.m);
    sc.root = root;
    // Set before the thread starts, so a lookup from here on waits for this scan and doesn't
    // answer from the earlier table.
    sc.running.store(true, std::memory_order_release);
    // root is captured by value because the caller's string may be gone before the scan ends; sc
    // is a static and can be referred to.
    sc.thread = std::thread([root, &sc] {
        Catalogue c;
        // An exception leaving a thread function would end the program. It becomes an empty table
        // with one warning, so later lookups give placeholders.
        try {
            c = scanCatalogue(root);
        } catch (const std::exception& e) {
            c = Catalogue();
            c.root = root;
            c.warnings.push_back(std::string("the asset catalogue cannot be read: ") + e.what());
        }
        sc.result = std::move(c);  // the thread is joined before the result is read
    });
}

namespace {

Catalogue scanCatalogue(const std::string& root) {
    Catalogue c;
    c.root = root;
    std::error_code ec;
    const fs::path art = fs::path(root) / "art";
    if (fs::is_directory(art, ec)) {
        std::vector<fs::path> files;
        for (auto& e : fs::recursive_directory_iterator(art, ec))
            if (e.is_regular_file() && (e.path().extension() == ".svg" || e.path().extension() == ".png"))
                files.push_back(e.path());
        // Directory order is unspecified, and ids follow from this order. It also settles name
        // clashes: cow.png sorts before cow.svg, so the PNG is kept.
        std::sort(files.begin(), files.end());
        for (const fs::path& p : files) {
            // Lexically: the walk's paths start with the folder (relative() would resolve every
            // component of every path, a system call each).
            std::string name = p.lexically_relative(art).replace_extension().generic_string();
            if (c.spriteIds.count(name)) continue;  // an SVG and a PNG of one name: the first wins
            SpriteAsset s{name, p.string()};
            if (!Assets::readPictureSize(s.path, s.sizePx)) {
                c.warnings.push_back("picture " + s.path + " has no readable size; using 128x128");
                s.sizePx = {128, 128};
            }
            c.spriteIds[name] = static_cast<int32_t>(c.sprites.size());
            c.sprites.push_back(std::move(s));
        }
    }
    const fs::path snd = fs::path(root) / "sounds";
    if (fs::is_directory(snd, ec)) {
        std::vector<fs::path> files;
        for (auto& e : fs::recursive_directory_iterator(snd, ec))
            if (e.is_regular_file() && (e.path().extension() == ".wav" || e.path().extension() == ".ogg"))
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& p : files) {
            std::string name = p.lexically_relative(snd).replace_extension().generic_string();
            if (c.clipIds.count(name)) continue;
            // Only WAV lengths are measured; an OGG clip is entered with a length of 1 second.
            ClipAsset a{name, p.string(), p.extension() == ".wav" ? wavSeconds(p.string()) : 1.0f};
            c.clipIds[name] = static_cast<int32_t>(c.clips.size());
            c.clips.push_back(std::move(a));
        }
    }
    return c;
}

}  // namespace

const std::string& Assets::root() {
    Scan& sc = scan();
    // Answers during a scan without waiting for it. The second test under the lock covers a scan
    // taken over in between, after which current() has the root.
    if (sc.running.load(std::memory_order_acquire)) {
        std::lock_guard lock(sc.m);
        if (sc.running.load(std::memory_order_acquire)) return sc.root;
    }
    return current().root;
}
// at() throws std::out_of_range for an unknown id, including -1, which becomes a huge index. The
// reference points into the vector, so don't keep it across a spriteId call that may append.
const SpriteAsset& Assets::sprite(int32_t id) { return cat().sprites.at(static_cast<size_t>(id)); }
const ClipAsset& Assets::clip(int32_t id) { return cat().clips.at(static_cast<size_t>(id)); }
size_t Assets::spriteCount() { return cat().sprites.size(); }

int32_t Assets::spriteId(std::string_view name) {
    if (name.empty()) return -1;
    Catalogue& c = cat();
    if (auto it = c.spriteIds.find(name); it != c.spriteIds.end()) return it->second;
    // Unknown names become placeholder entries, so that the game shows and logs them once.
    SpriteAsset s{std::string(name), std::string(), {128, 128}, true};
    log::warn("missing picture '{}': showing the placeholder", name);
    s.warned = true;
    // The next index is taken before the push, so map and vector agree. Later lookups of this name
    // find the entry and don't warn again.
    const int32_t id = static_cast<int32_t>(c.sprites.size());
    c.spriteIds[std::string(name)] = id;
    c.sprites.push_back(std::move(s));
    return id;
}

int32_t Assets::clipId(std::string_view name) {
    if (name.empty()) return -1;
    Catalogue& c = cat();
    if (auto it = c.clipIds.find(name); it != c.clipIds.end()) return it->second;
    log::warn("missing sound clip '{}': it will not play", name);
    // The clip gets an id like any other but has an empty path, a length of 0 and the missing flag
    // set.
    ClipAsset a{std::string(name), std::string(), 0, true};
    const int32_t id = static_cast<int32_t>(c.clips.size());
    c.clipIds[std::string(name)] = id;
    c.clips.push_back(std::move(a));
    return id;
}

const std::string& Sprite::name() const { return id >= 0 ? Assets::sprite(id).name : empty(); }
Vec2 Sprite::sizePx() const { return id >= 0 ? Assets::sprite(id).sizePx : Vec2{0, 0}; }
bool Sprite::missing() const { return id >= 0 && Assets::sprite(id).missing; }
Sprite Sprite::named(std::string_view name) { return Sprite{Assets::spriteId(name)}; }

const std::string& AudioClip::name() const { return id >= 0 ? Assets::clip(id).name : empty(); }
bool AudioClip::missing() const { return id >= 0 && Assets::clip(id).missing; }
AudioClip AudioClip::named(std::string_view name) { return AudioClip{Assets::clipId(name)}; }

}  // namespace engine
