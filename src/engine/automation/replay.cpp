/*
 * Records a play session as a text file and replays it, comparing a checksum of the world and the
 * store after each frame. SessionRecorder writes the starting state when constructed; then
 * beforeFrame and afterFrame must bracket each frame, the first noting the input and the second
 * the checksum. Recording::read parses such a file, and replay restores the starting state and
 * feeds the frames back in order. The writer, the reader and worldChecksum have to change
 * together, or existing recordings no longer load or match.
 */
#include "engine/automation/replay.h"

#include <bit>
#include <charconv>
#include <ostream>
#include <sstream>

#include "engine/log.h"
#include "engine/random.h"

namespace engine {

namespace {

constexpr const char* kMagic = "meadow-recording 1";

// A running hash in which each byte is mixed in by xor and multiply, so the order of the values
// matters as well as the values.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the bytes as they lie in memory, so the sum depends on the machine's byte order.
    void u32(uint32_t v) { bytes(&v, sizeof v); }
    // Uses the exact bits: the smallest rounding difference changes the sum, and 0 and -0 count as
    // different.
    void f(float v) { u32(std::bit_cast<uint32_t>(v)); }
    void str(const std::string& s) {
        // The length goes first so that neighbouring strings can't run together: "ab", "c" and
        // "a", "bc" give different sums.
        u32(static_cast<uint32_t>(s.size()));
        bytes(s.data(), s.size());
    }
};

void putFloat(std::string& out, float v) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // whatever the locale. Replay depends on this to get identical steps and positions.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

bool getFloat(const std::string& tok, float& v) {
    auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v);
    // The whole token must be used up, so "1.5x" is refused.
    return r.ec == std::errc() && r.ptr == tok.data() + tok.size();
}

template <class T>
bool getInt(const std::string& tok, T& v, int base = 10) {
    auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v, base);
    return r.ec == std::errc() && r.ptr == tok.data() + tok.size();
}

// Keys and string values are written percent-escaped so that a line holds one token each.
std::string escape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a byte above 0x7f would otherwise be negative and index outside hex. A
    // space becomes %20, and a percent sign %25, which keeps the lone % free for the empty string.
    for (unsigned char c : s) {
        if (c <= ' ' || c == '%' || c >= 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out.empty() ? "%" : out;  // a lone % stands for the empty string
}

bool unescape(const std::string& s, std::string& out) {
    out.clear();
    if (s == "%") return true;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        unsigned v = 0;
        // Both hex digits must be there and valid: "%4" at the end of the text or "%G1" fails.
        if (i + 2 >= s.size() || !getInt(s.substr(i + 1, 2), v, 16)) return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> t;
    std::istringstream in(line);
    for (std::string w; in >> w;) t.push_back(w);
    return t;
}

std::string hex64(uint64_t v) {
    char buf[17];
    auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
    return std::string(buf, r.ptr);
}

}  // namespace

// Covers name, active state and local transform of the objects, then the store's entries. Other
// state shows up only once it affects one of these. Both walks must visit in the same order when
// recording and replaying.
uint64_t worldChecksum(Engine& e) {
    Fnv h;
    e.world().forEach([&](GameObject& g) {
        h.str(g.name());
        h.u32(g.activeInHierarchy() ? 1 : 0);
        const Vec3 p = g.localPosition(), s = g.localScale();
        h.f(p.x), h.f(p.y), h.f(p.z);
        h.f(g.localRotation());
        h.f(s.x), h.f(s.y), h.f(s.z);
    });
    for (const StoreEntry& s : e.store().entries()) {
        h.str(s.key);
        h.u32(static_cast<uint32_t>(s.type));
        switch (s.type) {
            case StoreType::Int: h.u32(static_cast<uint32_t>(s.i)); break;
            case StoreType::Float: h.f(s.f); break;
            case StoreType::String: h.str(s.s); break;
        }
    }
    return h.h;
}

// ---- recording ---------------------------------------------------------------------------------

SessionRecorder::SessionRecorder(Engine& e, const std::string& path, uint64_t seed, const std::string& scene)
    : e_(e), out_(path, std::ios::trunc) {
    // The early return skips the line that sets ok_, which beforeFrame and afterFrame test before
    // they write.
    if (!out_) {
        log::error("cannot write the recording {}", path);
        return;
    }
    // The header holds the state at the moment of construction, so the recorder has to be created
    // before the session changes the store.
    out_ << kMagic << "\nseed " << seed << "\nscene " << escape(scene) << "\n";
    for (const StoreEntry& s : e.store().entries()) {
        std::string v;
        switch (s.type) {
            case StoreType::Int: v = "i " + escape(s.key) + " " + std::to_string(s.i); break;
            case StoreType::Float: v = "f " + escape(s.key) + " ", putFloat(v, s.f); break;
            case StoreType::String: v = "s " + escape(s.key) + " " + escape(s.s); break;
        }
        out_ << "store " << v << "\n";
    }
    out_ << "begin\n";
    out_.flush();
    // Set after the flush, so that a header that couldn't be written also turns recording off.
    ok_ = static_cast<bool>(out_);
}

void SessionRecorder::beforeFrame(float dt, const Input& input) {
    if (!ok_) return;
    // The size is written only when it changes; the reader carries the last one forward to later
    // frames.
    if (e_.outputWidth() != width_ || e_.outputHeight() != height_) {
        width_ = e_.outputWidth();
        height_ = e_.outputHeight();
        out_ << "size " << width_ << " " << height_ << "\n";
    }
    // Builds the frame's line but doesn't write it yet. A step of 0.02 with a press at 100, 50 and
    // the back key gives "f 0.02 @ d 100 50 b".
    line_ = "f ";
    putFloat(line_, dt);
    line_ += " @";  // the checksum goes here after the frame
    for (const PointerEvent& p : input.queued()) {
        line_ += p.type == PointerEvent::Down ? " d " : p.type == PointerEvent::Up ? " u " : " m ";
        putFloat(line_, p.screen.x);
        line_ += ' ';
        putFloat(line_, p.screen.y);
    }
    if (input.backPending()) line_ += " b";
}

void SessionRecorder::afterFrame() {
    // An empty line_ means no beforeFrame came since the last write, so there is nothing to
    // complete.
    if (!ok_ || line_.empty()) return;
    // Only the number of the time step stands before the placeholder, so the first '@' is the
    // right one.
    const size_t at = line_.find('@');
    line_.replace(at, 1, hex64(worldChecksum(e_)));
    out_ << line_ << "\n";
    out_.flush();  // a session that ends in a crash keeps its frames
    line_.clear();
}

// ---- reading and replaying -----------------------------------------------------------------------

bool Recording::read(const std::string& path, Recording& out, std::string& error) {
    std::ifstream in(path);
    // out is cleared first and filled as lines are read, so after a failure it may hold part of a
    // recording.
    out = Recording{};
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        error = path + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    if (!in) return bad("cannot read the file");
    std::string line;
    bool begun = false;
    // The size given to frames that come before any size line.
    int w = 1920, h = 1080;
    while (std::getline(in, line)) {
        ++lineNo;
        if (lineNo == 1) {
            if (line != kMagic) return bad("not a recording (expected \"" + std::string(kMagic) + "\")");
            continue;
        }
        const auto t = tokens(line);
        if (t.empty()) continue;
        // Header lines are accepted only before "begin", and size and frame lines only after it; a
        // line out of place ends in the last branch as unexpected.
        if (t[0] == "seed" && t.size() == 2 && !begun) {
            if (!getInt(t[1], out.seed)) return bad("bad seed");
        } else if (t[0] == "scene" && t.size() == 2 && !begun) {
            if (!unescape(t[1], out.scene)) return bad("bad scene name");
        } else if (t[0] == "store" && t.size() == 4 && !begun) {
            StoreEntry s;
            if (!unescape(t[2], s.key)) return bad("bad store key");
            bool ok = true;
            if (t[1] == "i") s.type = StoreType::Int, ok = getInt(t[3], s.i);
            else if (t[1] == "f") s.type = StoreType::Float, ok = getFloat(t[3], s.f);
            else if (t[1] == "s") s.type = StoreType::String, ok = unescape(t[3], s.s);
            else ok = false;
            if (!ok) return bad("bad store entry");
            out.store.push_back(std::move(s));
        } else if (t[0] == "begin" && !begun) {
            begun = true;
        } else if (t[0] == "size" && t.size() == 3 && begun) {
            if (!getInt(t[1], w) || !getInt(t[2], h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                return bad("bad size");
        } else if (t[0] == "f" && t.size() >= 3 && begun) {
            Recording::Frame f;
            f.width = w, f.height = h;
            // Written as a negated range so that NaN, which from_chars can read, is refused too.
            if (!getFloat(t[1], f.dt) || !(f.dt >= 0 && f.dt <= 1)) return bad("bad time step");
            if (!getInt(t[2], f.checksum, 16)) return bad("bad checksum");
            for (size_t i = 3; i < t.size(); ++i) {
                if (t[i] == "b") {
                    f.back = true;
                    continue;
                }
                PointerEvent p;
                if (t[i] == "d") p.type = PointerEvent::Down;
                else if (t[i] == "u") p.type = PointerEvent::Up;
                else if (t[i] == "m") p.type = PointerEvent::Move;
                else return bad("unknown event '" + t[i] + "'");
                // An event takes three tokens. With "d" at index 3, its position is at 4 and 5,
                // and the step of 2 below plus the loop's own leads to index 6.
                if (i + 2 >= t.size()) return bad("event without position");
                if (!getFloat(t[i + 1], p.screen.x) || !getFloat(t[i + 2], p.screen.y)) return bad("bad event position");
                f.events.push_back(p);
                i += 2;
            }
            out.frames.push_back(std::move(f));
        } else {
            return bad("unexpected line '" + line + "'");
        }
    }
    // A header without "begin" is an error, but a recording that has it and no frames is accepted.
    if (!begun) return bad("no frames (the recording ends before \"begin\")");
    return true;
}

// Returns 0 when the replay ran through, 1 at the first differing frame and 2 when the scene
// didn't load. Without check the sums are only printed.
int replay(Engine& e, const Recording& r, std::ostream& out, bool check) {
    // Seed, store and output size are set before the scene loads, so that anything reading them
    // while loading finds the recorded values.
    Random::shared().seed(r.seed);
    // Entries left from before would go into the checksum and could change how the game runs.
    e.store().deleteAll();
    for (const StoreEntry& s : r.store) {
        switch (s.type) {
            case StoreType::Int: e.store().setInt(s.key, s.i); break;
            case StoreType::Float: e.store().setFloat(s.key, s.f); break;
            case StoreType::String: e.store().setString(s.key, s.s); break;
        }
    }
    if (!r.frames.empty()) e.setOutputSize(r.frames.front().width, r.frames.front().height);
    if (!e.scenes().loadNow(r.scene)) {
        out << "replay: scene '" << r.scene << "' failed to load: " << e.scenes().lastError() << "\n";
        return 2;
    }
    for (size_t i = 0; i < r.frames.size(); ++i) {
        const Recording::Frame& f = r.frames[i];
        if (f.width != e.outputWidth() || f.height != e.outputHeight()) e.setOutputSize(f.width, f.height);
        // Input is queued before the frame runs, matching the moment beforeFrame noted it.
        for (const PointerEvent& p : f.events) e.input().push(p);
        if (f.back) e.input().pushBackKey();
        e.frame(f.dt);
        const uint64_t sum = worldChecksum(e);
        out << "frame " << (i + 1) << " " << hex64(sum) << "\n";
        if (check && sum != f.checksum) {
            out << "replay: frame " << (i + 1) << " differs: recorded " << hex64(f.checksum) << ", replayed "
                << hex64(sum) << "\n";
            // Stops here because the frames that follow build on a state that already differs.
            return 1;
        }
    }
    if (check) out << "replay: all " << r.frames.size() << " frames match\n";
    return 0;
}

}  // namespace engine
