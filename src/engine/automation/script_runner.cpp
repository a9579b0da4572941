/*
 * Runs a text script against a live engine and reports which lines failed. runText splits the text
 * into lines and each line into words, and runLine turns the words into queued pointer or key
 * events, frames to run, store changes, dumps or checks. Time moves only when a command runs
 * frames, so what a line sees depends on the lines before it. Objects are found by path through
 * resolve and turned into screen points by screenOf, both afresh for each command. Failures are
 * counted and printed while the script goes on, and the final count decides the exit code.
 */
#include "engine/automation/script_runner.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/automation/overlay_commands.h"
#include "engine/camera_math.h"
#include "engine/components/camera.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/reflect_ops.h"
#include "engine/render_system.h"
#include "engine/store/progress_store.h"

namespace engine {
namespace {

// Splits a line into words; a quote left open sets `open`.
std::vector<std::string> tokenize(const std::string& line, bool& open) {
    std::vector<std::string> out;
    std::string cur;
    // `any` records that a word has begun even while cur is still empty, so `""` yields an empty
    // word instead of vanishing.
    bool quoted = false, any = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A backslash escapes the next character only inside quotes; outside them it is an
            // ordinary character.
            if (c == '\\' && i + 1 < line.size()) cur += line[++i];
            else if (c == '"') quoted = false;
            else cur += c;
        } else if (c == '"') {
            // Quotes may open in the middle of a word: `a"b c"d` becomes the single word `ab cd`.
            quoted = any = true;
        } else if (c == '#' && cur.empty() && !any) {
            // Only a `#` at the start of a word begins a comment. Within a word it is kept, which
            // is what lets paths such as `/Root/#1` and `bound:Class.handler#2` be written without
            // quotes.
            break;  // comment
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) out.push_back(cur);
    open = quoted;
    return out;
}

// Limits of one line: a script that asks for more is wrong, and would hang a test run.
constexpr double kMaxWaitSeconds = 3600;
constexpr long kMaxFrames = 216000;  // an hour of frames
constexpr long kMaxSteps = 10000;    // pointer steps of one drag or rub

// s as a whole decimal integer in [lo, hi].
bool parseCount(const std::string& s, long lo, long hi, long& out) {
    // The length limit keeps the value within a 64-bit long before stol sees it. The checks below
    // then let through one optional sign followed by digits only, so "+5" passes while "-", "1.5"
    // and "5s" do not.
    if (s.empty() || s.size() > 18) return false;
    size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    if (i == s.size() || s.find_first_not_of("0123456789", i) != std::string::npos) return false;
    out = std::stol(s);
    return out >= lo && out <= hi;
}

bool compare(double a, const std::string& op, double b) {
    const double eps = 1e-4 * std::max(1.0, std::fabs(b));
    if (op == "==") return std::fabs(a - b) <= eps;
    if (op == "!=") return std::fabs(a - b) > eps;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b + eps;
    if (op == ">=") return a >= b - eps;
    return false;
}

// Ordering goes character by character, not by numeric value: "10" < "9" holds because '1' sorts
// before '9'.
bool compareText(const std::string& a, const std::string& op, const std::string& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    return false;
}

bool isOp(const std::string& s) { return s == "==" || s == "!=" || s == "<" || s == ">" || s == "<=" || s == ">="; }

// The whole string must be consumed, so "5s" is refused. stod also accepts "inf" and "nan", so
// callers that need a finite or bounded value have to check for it themselves.
bool parseNumber(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

std::string jsonText(const std::string& s) { return jsonString(s); }

// Optional "[steps N]" / "[strokes K]" pairs after the fixed arguments; nullopt (with `why`) for
// a count that is not 1 to kMaxSteps.
std::optional<int> option(const std::vector<std::string>& a, size_t from, const std::string& key, int def,
                          std::string& why) {
    // Pairs may come in either order, since the scan looks for the key from `from` on. A missing
    // key gives def, whereas a key with no value or a bad one is an error rather than a silent
    // default.
    for (size_t i = from; i < a.size(); ++i)
        if (a[i] == key) {
            long n = 0;
            if (i + 1 < a.size() && parseCount(a[i + 1], 1, kMaxSteps, n)) return static_cast<int>(n);
            why = fmt::format("{} needs a whole number from 1 to {}", key, kMaxSteps);
            return std::nullopt;
        }
    return def;
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& e, std::ostream& out) : e_(e), out_(out) {
    // Marking the end of the audio record makes `expect played` ignore clips that started before
    // the runner was made. recorded() may be null, and then the mark keeps its initial value.
    if (auto* rec = e_.audio().recorded()) audioMark_ = rec->size();
    log::takeRecent();
}

// Only records and prints; it does not stop anything, so the caller has to return by itself after
// calling it.
void ScriptRunner::fail(int line, const std::string& raw, const std::string& what) {
    ++failed_;
    out_ << "line " << line << ": " << raw << "\n    " << what << "\n";
}

ScriptRunner::Point ScriptRunner::screenOf(Obj o) const {
    const Vec3 p = o->position();
    if (Camera* c = Camera::main()) {
        const Vec2 s = c->worldToScreen(p);
        return {s.x, s.y};
    }
    // Without a main camera a world unit counts as 100 pixels and the world origin sits in the
    // middle of the output. With a 1280x720 output, (1, 2) lands at (740, 560).
    return {p.x * 100 + e_.outputWidth() * 0.5f, p.y * 100 + e_.outputHeight() * 0.5f};
}

// Turns a path into an object in two stages: the prefix picks a starting object, then the segments
// left in `rest` are walked from there. On failure it returns an empty Obj and puts the reason in
// `why`.
Obj ScriptRunner::resolve(const std::string& path, std::string& why) const {
    World& w = e_.world();
    std::string rest;
    Obj cur;
    // Cuts the first segment off s and returns it: "a/b/c" returns "a" and leaves "b/c". The last
    // segment leaves s empty, which ends the walk at the bottom.
    auto takeSegment = [](std::string& s) {
        const size_t slash = s.find('/');
        std::string seg = s.substr(0, slash);
        s = slash == std::string::npos ? std::string() : s.substr(slash + 1);
        return seg;
    };
    if (path.rfind("name:", 0) == 0) {
        std::string tail = path.substr(5);
        const std::string name = takeSegment(tail);
        cur = w.findByName(name, true);
        if (!cur) {
            why = "no object is named '" + name + "'";
            return {};
        }
        rest = tail;
    } else if (path.rfind("@", 0) == 0) {
        // Starts from the object that a component's reference field points to. For
        // `@Menu.items[2]/Icon` cls is "Menu", field is "items", index is 2, and "Icon" is left
        // for the walk.
        std::string tail = path.substr(1);
        const std::string head = takeSegment(tail);
        const size_t dot = head.find('.');
        if (dot == std::string::npos) {
            why = "expected @Class.field";
            return {};
        }
        const std::string cls = head.substr(0, dot);
        std::string field = head.substr(dot + 1);
        // -1 stands for no index given. An array field then fails the range check below, so arrays
        // need an explicit index.
        int index = -1;
        if (const size_t br = field.find('['); br != std::string::npos) {
            index = std::atoi(field.c_str() + br + 1);
            field = field.substr(0, br);
        }
        const ClassInfo* ci = ClassRegistry::find(cls);
        if (!ci) {
            why = "unknown class " + cls;
            return {};
        }
        Component* comp = nullptr;
        Component* inactive = nullptr;
        // The first component on an active object wins, and the first one on an inactive object is
        // kept only as a fallback. The early return merely skips the work for the remaining
        // objects once a match is found.
        w.forEach([&](GameObject& g) {
            if (comp) return;
            if (Component* c = g.getComponent(*ci)) {
                if (g.activeInHierarchy()) comp = c;
                else if (!inactive) inactive = c;
            }
        });
        if (!comp) comp = inactive;
        if (!comp) {
            why = "no object has a " + cls;
            return {};
        }
        // Only these two kinds of field lead to an object, and the casts and accessors below
        // depend on this check.
        const FieldInfo* f = ci->findField(field);
        if (!f || (f->kind != FieldKind::Object && f->kind != FieldKind::ComponentRef)) {
            why = cls + " has no reference field " + field;
            return {};
        }
        const void* p = nullptr;
        if (f->isArray) {
            if (index < 0 || static_cast<size_t>(index) >= f->size(comp)) {
                why = fmt::format("{}.{} has no entry {}", cls, field, index);
                return {};
            }
            p = f->elem(comp, static_cast<size_t>(index));
        } else {
            p = f->addr(comp);
        }
        // An Object field holds the Obj itself, while a ComponentRef has to be asked for the
        // object its component sits on. A null reference becomes an empty Obj and is reported as
        // an empty field.
        cur = f->kind == FieldKind::Object ? *static_cast<const Obj*>(p) : (f->getRef(p) ? f->getRefObj(p) : Obj());
        if (!cur) {
            why = cls + "." + field + " is empty";
            return {};
        }
        rest = tail;
    } else if (path.rfind("bound:", 0) == 0) {
        std::string tail = path.substr(6);
        const std::string head = takeSegment(tail);
        const size_t dot = head.find('.'), hash = head.find('#');
        const std::string cls = head.substr(0, dot);
        // The handler name lies between the dot and the optional `#`. In `Shop.OnBuy#2` the dot is
        // at 4 and the hash at 10, so 5 characters are taken, "OnBuy"; k becomes 2, the third
        // match, as counting starts at 0.
        const std::string handler = head.substr(dot + 1, hash == std::string::npos ? std::string::npos : hash - dot - 1);
        const int k = hash == std::string::npos ? 0 : std::atoi(head.c_str() + hash + 1);
        const ClassInfo* ci = ClassRegistry::find(cls);
        const Name hn(handler);
        int seen = 0;
        w.forEach([&](GameObject& g) {
            if (cur) return;
            for (const EventBinding& b : g.bindings())
                if (b.cls == ci && b.handler == hn) {
                    // seen counts objects, not bindings: the break leaves after the first match,
                    // so an object bound twice to the same handler takes up one number.
                    if (seen++ == k) cur = g.self();
                    break;
                }
        });
        if (!cur) {
            why = fmt::format("fewer than {} objects are bound to {}", k + 1, head);
            return {};
        }
        rest = tail;
    } else if (!path.empty() && path[0] == '/') {
        rest = path.substr(1);
        const std::string first = takeSegment(rest);
        // The first segment is matched against root names only; `#k` and `..` have their special
        // meaning just in the segments after it. Among roots with the same name the first wins.
        for (Obj r : w.roots())
            if (r->name() == first) {
                cur = r;
                break;
            }
        if (!cur) {
            why = "no root object '" + first + "'";
            return {};
        }
    } else {
        why = "a path starts with /, name:, @ or bound:";
        return {};
    }
    while (!rest.empty()) {
        const std::string seg = takeSegment(rest);
        // Empty segments are skipped, so doubled and trailing slashes change nothing.
        if (seg.empty()) continue;
        Obj next;
        if (seg[0] == '#') {
            const int k = std::atoi(seg.c_str() + 1);
            // `#k` picks a child by position, from 0. An index out of range leaves next empty and
            // ends in the error below, as does `..` on an object without a parent.
            if (k >= 0 && static_cast<size_t>(k) < cur->childCount()) next = cur->child(static_cast<size_t>(k));
        } else if (seg == "..") {
            next = cur->parent();
        } else {
            for (Obj c : cur->children())
                if (c->name() == seg) {
                    next = c;
                    break;
                }
        }
        if (!next) {
            why = cur->path() + " has no child '" + seg + "'";
            return {};
        }
        cur = next;
    }
    return cur;
}

// Returns 2 when the script cannot be opened, which keeps that case apart from runText's 0 for
// success and 1 for failed lines.
int ScriptRunner::runFile(const std::string& path) {
    std::ifstream f(path);
    if (!f) {
        out_ << "cannot open script " << path << "\n";
        return 2;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return runText(ss.str(), path);
}

// Runs the script line by line and returns 1 if anything failed. passed_ and failed_ are not reset
// here, so a second call on the same runner adds to the counts of the first.
int ScriptRunner::runText(const std::string& text, const std::string& name) {
    (void)name;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    int quitAt = 0, notRun = 0;
    while (std::getline(in, raw)) {
        ++line;
        bool open = false;
        const auto args = tokenize(raw, open);
        // Blank and comment lines still advance the line number but do nothing else. Skipping them
        // before the quit test keeps them out of notRun too.
        if (args.empty() && !open) continue;
        if (quitAt) {  // the game has ended: count what is left
            ++notRun;
            continue;
        }
        std::string trimmed = raw;
        trimmed.erase(0, trimmed.find_first_not_of(" \t"));
        // An exception fails just the line that raised it, and the script goes on. Commands rely
        // on this for bad numbers, for example `set store KEY int abc`, where stoi throws.
        try {
            if (open) fail(line, trimmed, "a quote is not closed");
            else if (!runLine(args, line, trimmed)) break;
        } catch (const std::exception& ex) {
            fail(line, trimmed, std::string("error: ") + ex.what());
        }
        // Tested after each line that was run, so a quit is noticed once the command is done. Line
        // numbers start at 1, which leaves 0 free to mean that the game is still running.
        if (e_.quitRequested()) quitAt = line;
    }
    // Lines cut off by a quit count as one failure however many there are. A script whose last
    // command makes the game quit has nothing left over and can still pass.
    if (notRun > 0) {
        ++failed_;
        out_ << "line " << quitAt << ": the game quit here; " << notRun << (notRun == 1 ? " line" : " lines")
             << " after it did not run\n";
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    return failed_ ? 1 : 0;
}

// Carries out one line that has at least one word. Only expectations add to passed_; other
// commands stay silent when they work and call fail when they do not.
bool ScriptRunner::runLine(const std::vector<std::string>& a, int line, const std::string& raw) {
    const std::string& cmd = a[0];
    // n includes the command word, so need(2) asks for one argument. It reports the failure
    // itself.
    auto need = [&](size_t n) {
        if (a.size() < n) {
            fail(line, raw, "too few arguments");
            return false;
        }
        return true;
    };
    auto object = [&](const std::string& p) {
        std::string why;
        Obj o = resolve(p, why);
        if (!o) fail(line, raw, "cannot find " + p + ": " + why);
        return o;
    };
    // This only queues the event. The frames run after it are what give the game a chance to
    // react.
    auto pointer = [&](PointerEvent::Type t, Point p) { e_.input().push({t, {p.x, p.y}}); };

    // Overlay commands get the first look at each line, so a command name handled there never
    // reaches the branches below. Success counts as passed only if the command was an expectation.
    if (const OverlayOutcome o = runOverlayCommand(e_, a); o.handled) {
        if (!o.failure.empty()) fail(line, raw, o.failure);
        else if (o.expectation) pass();
        return true;
    }

    if (cmd == "load") {
        if (!need(2)) return true;
        if (!e_.scenes().load(a[1])) {
            fail(line, raw, "unknown scene " + a[1]);
            return true;
        }
        e_.runFrames(2);  // the load happens at the end of the first frame, start in the second
        // Checking the name after the two frames catches both a load that failed and a scene that
        // switched to another one straight away; whether lastError is empty tells the two apart.
        if (e_.scenes().activeSceneName() != a[1]) {
            const std::string& why = e_.scenes().lastError();
            fail(line, raw, why.empty() ? "the scene moved on to " + e_.scenes().activeSceneName() + " at once"
                                        : "the scene did not load: " + why);
        }
        return true;
    }
    if (cmd == "wait") {
        if (!need(2)) return true;
        double seconds = 0;
        // The range test is written as a negation so that "nan", which parseNumber accepts, is
        // refused as well: each comparison with it is false.
        if (!parseNumber(a[1], seconds) || !(seconds >= 0 && seconds <= kMaxWaitSeconds))
            fail(line, raw, fmt::format("wait needs seconds from 0 to {}", kMaxWaitSeconds));
        else
            e_.runFor(static_cast<float>(seconds));
        return true;
    }
    if (cmd == "frames") {
        if (!need(2)) return true;
        long n = 0;
        if (!parseCount(a[1], 0, kMaxFrames, n))
            fail(line, raw, fmt::format("frames needs a whole number from 0 to {}", kMaxFrames));
        else
            e_.runFrames(static_cast<int>(n));
        return true;
    }
    if (cmd == "tap" || cmd == "press") {
        if (!need(2)) return true;
        Obj o = object(a[1]);
        if (!o) return true;
        const Point p = screenOf(o);
        pointer(PointerEvent::Down, p);
        // For a tap, Down and Up are queued together and fall into the same frame. A press leaves
        // the pointer down until a later `release`.
        if (cmd == "tap") pointer(PointerEvent::Up, p);
        e_.runFrames(1);
        return true;
    }
    if (cmd == "release") {
        // Lifts the pointer where it is now, not where the pressed object is, which matters if the
        // object has moved since.
        const Vec2 p = e_.input().pointer();
        pointer(PointerEvent::Up, {p.x, p.y});
        e_.runFrames(1);
        return true;
    }
    if (cmd == "key") {
        if (need(2) && a[1] == "back") {
            e_.input().pushBackKey();
            e_.runFrames(1);
        } else {
            fail(line, raw, "only `key back` is known");
        }
        return true;
    }
    if (cmd == "drag") {
        if (!need(4)) return true;
        Obj from = object(a[1]);
        if (!from) return true;
        const Point start = screenOf(from);
        // Both points are worked out before the pointer goes down, so a target that moves during
        // the drag is not followed.
        Point end = start;
        size_t optFrom = 4;
        if (a[2] == "to") {
            Obj to = object(a[3]);
            if (!to) return true;
            end = screenOf(to);
        } else if (double dx = 0, dy = 0; a[2] == "by" && a.size() >= 5 && parseNumber(a[3], dx) &&
                                           parseNumber(a[4], dy) && std::isfinite(dx) && std::isfinite(dy)) {
            // DX and DY are world units. At 100 pixels per unit, `by 2 -1` from (640, 360) ends at
            // (840, 260).
            const float ppu = Camera::main() ? Camera::main()->pixelsPerUnit() : 100.0f;
            end = {start.x + static_cast<float>(dx) * ppu, start.y + static_cast<float>(dy) * ppu};
            // The `by` form uses one more argument than the `to` form, so its options start one
            // word later.
            optFrom = 5;
        } else {
            fail(line, raw, "expected drag PATH to PATH or drag PATH by DX DY");
            return true;
        }
        std::string why;
        const std::optional<int> stepsOpt = option(a, optFrom, "steps", 10, why);
        if (!stepsOpt) {
            fail(line, raw, why);
            return true;
        }
        const int steps = *stepsOpt;
        // Down, each Move and Up get a frame of their own, so the game sees a gradual movement:
        // the default 10 steps take 12 frames. The last Move has t = 1 and is already at the end
        // point when Up follows.
        pointer(PointerEvent::Down, start);
        e_.runFrames(1);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            pointer(PointerEvent::Move, {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
            e_.runFrames(1);
        }
        pointer(PointerEvent::Up, end);
        e_.runFrames(1);
        return true;
    }
    if (cmd == "rub") {
        if (!need(4) || a[2] != "over") {
            fail(line, raw, "expected rub PATH over PATH [strokes K] [steps N]");
            return true;
        }
        Obj tool = object(a[1]);
        Obj area = object(a[3]);
        if (!tool || !area) return true;
        std::string why;
        const std::optional<int> strokesOpt = option(a, 4, "strokes", 6, why);
        // steps is parsed only if strokes was good, so that `why` still holds the reason for the
        // first bad option.
        const std::optional<int> stepsOpt = strokesOpt ? option(a, 4, "steps", 10, why) : std::nullopt;
        if (!strokesOpt || !stepsOpt) {
            fail(line, raw, why);
            return true;
        }
        const int strokes = *strokesOpt, steps = *stepsOpt;
        const Point start = screenOf(tool);
        // The area's rect on screen: rub in rows from its top to its bottom, left and right.
        const Affine2 m = area->worldMatrix();
        const Vec2 half = area->size() * 0.5f;
        // Two opposite corners of the area in world space. A negative scale can swap them, hence
        // the min and max when lo and hi are made below.
        const Vec2 c0 = m.apply({-half.x, -half.y}), c1 = m.apply({half.x, half.y});
        Camera* cam = Camera::main();
        // The same mapping as screenOf, but for a bare point instead of an object.
        auto scr = [&](Vec2 w) {
            if (cam) {
                const Vec2 s = cam->worldToScreen({w.x, w.y, 0});
                return Point{s.x, s.y};
            }
            return Point{w.x * 100 + e_.outputWidth() * 0.5f, w.y * 100 + e_.outputHeight() * 0.5f};
        };
        const Point lo = scr({std::min(c0.x, c1.x), std::min(c0.y, c1.y)});
        const Point hi = scr({std::max(c0.x, c1.x), std::max(c0.y, c1.y)});
        pointer(PointerEvent::Down, start);
        e_.runFrames(1);
        Point at = start;
        // Moves in a straight line from the last position, one frame per step, and remembers where
        // it ended so that the next call continues from there without a jump.
        auto moveTo = [&](Point target) {
            for (int i = 1; i <= steps; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(steps);
                pointer(PointerEvent::Move, {at.x + (target.x - at.x) * t, at.y + (target.y - at.y) * t});
                e_.runFrames(1);
            }
            at = target;
        };
        // Each stroke makes two moves, one to the start of its row and one across it. With the
        // defaults that is 6 * 2 * 10 frames, plus one each for Down and Up: 122.
        for (int k = 0; k < strokes; ++k) {
            // The 0.5 puts each row in the middle of its band. With hi.y = 400, lo.y = 100 and 6
            // strokes the bands are 50 high, so the rows run from 375 down to 125.
            const float y = hi.y - (hi.y - lo.y) * (static_cast<float>(k) + 0.5f) / static_cast<float>(strokes);
            // The direction alternates, so each new row begins on the side where the previous one
            // ended and the move between them goes straight down.
            const bool leftToRight = k % 2 == 0;
            moveTo({leftToRight ? lo.x : hi.x, y});
            moveTo({leftToRight ? hi.x : lo.x, y});
        }
        pointer(PointerEvent::Up, at);
        e_.runFrames(1);
        return true;
    }
    if (cmd == "set") {
        if (!need(5) || a[1] != "store") {
            fail(line, raw, "expected set store KEY int|float|string VALUE");
            return true;
        }
        // Writes straight to the store and runs no frame, so several values can be set up before
        // the game next gets to run.
        ProgressStore& s = e_.store();
        if (a[3] == "int") s.setInt(a[2], std::stoi(a[4]));
        else if (a[3] == "float") s.setFloat(a[2], std::stof(a[4]));
        else if (a[3] == "string") s.setString(a[2], a[4]);
        else fail(line, raw, "type must be int, float or string");
        return true;
    }
    if (cmd == "clear") {
        if (a.size() >= 2 && a[1] == "store") e_.store().deleteAll();
        else fail(line, raw, "expected clear store");
        return true;
    }
    if (cmd == "dump") {
        if (!need(2)) return true;
        // An empty string can stand for an unknown kind because both dumps contain at least their
        // brackets.
        const std::string text = a[1] == "tree" ? dumpTree() : a[1] == "store" ? dumpStore() : std::string();
        if (text.empty()) {
            fail(line, raw, "expected dump tree|store [FILE]");
            return true;
        }
        if (a.size() >= 3) {
            std::ofstream f(a[2]);
            f << text << "\n";
            // Closing first flushes the buffered text, so the test below sees a failed write as
            // well as a file that could not be opened.
            f.close();
            if (!f) fail(line, raw, "could not write " + a[2]);
        } else {
            out_ << text << "\n";
        }
        return true;
    }
    if (cmd == "screenshot") {
        if (!need(2)) return true;
        // The renderer for screenshots is made on first use and then kept, so a script that takes
        // none never creates one.
        if (!shot_ && makeShot_) shot_ = makeShot_();
        if (!shot_) {
            fail(line, raw, "no renderer for screenshots in this run");
            return true;
        }
        // No frame is run here: the picture shows the state the previous command left behind.
        e_.render().draw(*shot_);
        if (!shot_->saveScreenshot(a[1])) fail(line, raw, "could not write " + a[1]);
        return true;
    }
    if (cmd != "expect") {
        fail(line, raw, "unknown command '" + cmd + "'");
        return true;
    }

    // ---- expect ----
    if (!need(2)) return true;
    const std::string& what = a[1];
    // Gives the expectation its single result; `found` is printed only when it fails.
    auto verdict = [&](bool ok, const std::string& found) {
        if (ok) pass();
        else fail(line, raw, "found " + found);
    };
    if (what == "store") {
        if (!need(5) || !isOp(a[3])) {
            fail(line, raw, "expected expect store KEY OP VALUE");
            return true;
        }
        ProgressStore& s = e_.store();
        double want = 0;
        // Stays empty when the key is not in the store, which the branches below treat as a case
        // of its own.
        std::optional<StoreType> type;
        for (const auto& en : s.entries())
            if (en.key == a[2]) type = en.type;
        // A stored string is compared as text even if it looks like a number, so a stored "10" is
        // not `> 9`. For a missing key the wanted value decides: text if it does not parse as a
        // number, otherwise a number.
        if (type == StoreType::String || (!type && !parseNumber(a[4], want))) {
            const std::string v = s.getString(a[2]);
            verdict(compareText(v, a[3], a[4]), "\"" + v + "\"");
        } else {
            if (!parseNumber(a[4], want)) {
                fail(line, raw, "the stored value is a number; expected a number");
                return true;
            }
            const double v = type == StoreType::Float ? s.getFloat(a[2]) : s.getInt(a[2]);
            verdict(compare(v, a[3], want), fmt::format("{}{}", v, type ? "" : " (key missing)"));
        }
        return true;
    }
    if (what == "field") {
        if (!need(6) || !isOp(a[4])) {
            fail(line, raw, "expected expect field PATH CLASS.FIELD OP VALUE");
            return true;
        }
        Obj o = object(a[2]);
        if (!o) return true;
        const size_t dot = a[3].find('.');
        const std::string cls = a[3].substr(0, dot);
        std::string field = dot == std::string::npos ? std::string() : a[3].substr(dot + 1);
        int index = -1;
        if (const size_t br = field.find('['); br != std::string::npos) {
            index = std::atoi(field.c_str() + br + 1);
            field = field.substr(0, br);
        }
        const ClassInfo* ci = ClassRegistry::find(cls);
        Component* c = ci ? o->getComponent(*ci) : nullptr;
        const FieldInfo* f = ci ? ci->findField(field) : nullptr;
        if (!c || !f) {
            fail(line, raw, !c ? o->path() + " has no " + cls : cls + " has no field " + field);
            return true;
        }
        double want = 0;
        // Numbers are compared only if the field yields one and the wanted value parses as one. In
        // all other cases both sides are compared as text.
        if (auto num = fieldNumber(*c, *f, index); num && parseNumber(a[5], want)) {
            verdict(compare(*num, a[4], want), fmt::format("{}", *num));
        } else {
            const std::string v = fieldText(*c, *f, index);
            verdict(compareText(v, a[4], a[5]), "\"" + v + "\"");
        }
        return true;
    }
    if (what == "active" || what == "inactive") {
        if (!need(3)) return true;
        Obj o = object(a[2]);
        if (!o) return true;
        const bool on = o->activeInHierarchy();
        verdict(on == (what == "active"), on ? "active" : "inactive");
        return true;
    }
    if (what == "exists" || what == "gone") {
        if (!need(3)) return true;
        std::string why;
        // Calls resolve directly because finding nothing is a valid result here, not an error.
        // Whatever makes resolve fail counts as gone, an unknown class in an `@` path included.
        Obj o = resolve(a[2], why);
        verdict(static_cast<bool>(o) == (what == "exists"), o ? "it exists at " + o->path() : "nothing: " + why);
        return true;
    }
    if (what == "text") {
        if (!need(5) || !isOp(a[3])) {
            fail(line, raw, "expected expect text PATH OP \"TEXT\"");
            return true;
        }
        Obj o = object(a[2]);
        if (!o) return true;
        auto* t = o->getComponent<Text>();
        if (!t) {
            fail(line, raw, o->path() + " has no Text");
            return true;
        }
        verdict(compareText(t->text, a[3], a[4]), "\"" + t->text + "\"");
        return true;
    }
    if (what == "scene") {
        if (!need(4) || !isOp(a[2])) {
            fail(line, raw, "expected expect scene OP NAME");
            return true;
        }
        const std::string& s = e_.scenes().activeSceneName();
        verdict(compareText(s, a[2], a[3]), s);
        return true;
    }
    if (what == "count") {
        if (!need(5) || !isOp(a[3])) {
            fail(line, raw, "expected expect count PATH OP N");
            return true;
        }
        Obj o = object(a[2]);
        if (!o) return true;
        // Counts direct children only. A word that is not a number makes stod throw, which runText
        // reports as a failure of this line.
        verdict(compare(static_cast<double>(o->childCount()), a[3], std::stod(a[4])), std::to_string(o->childCount()));
        return true;
    }
    if (what == "played") {
        if (!need(3)) return true;
        auto* rec = e_.audio().recorded();
        bool found = false;
        std::string heard;
        if (rec) {
            // Looks only at what was recorded since the last `expect played`. The min keeps the
            // start within bounds should the record have become shorter than the mark.
            for (size_t i = std::min(audioMark_, rec->size()); i < rec->size(); ++i) {
                const AudioEvent& ev = (*rec)[i];
                if (!ev.started) continue;
                if (ev.clip == a[2]) found = true;
                // Keeps the failure message short: no more names are added once it has reached 300
                // characters, but the search itself goes on.
                if (heard.size() < 300) heard += (heard.empty() ? "" : ", ") + ev.clip;
            }
            // The mark moves on whether or not the clip was found. If one tap starts clips a and
            // b, `expect played a` uses up both, and an `expect played b` right after it finds
            // nothing.
            audioMark_ = rec->size();
        }
        verdict(found, heard.empty() ? "no clip started" : "only " + heard);
        return true;
    }
    if (what == "log") {
        if (!need(3)) return true;
        const auto lines = log::takeRecent();
        bool found = false;
        // Matches any part of a line, with upper and lower case kept apart.
        for (const auto& l : lines)
            if (l.find(a[2]) != std::string::npos) found = true;
        verdict(found, lines.empty() ? "no log line" : fmt::format("{} other lines, the last: {}", lines.size(), lines.back()));
        return true;
    }
    fail(line, raw, "unknown expectation '" + what + "'");
    return true;
}

std::string ScriptRunner::dumpStore() const {
    std::string out = "{";
    bool first = true;
    for (const auto& en : e_.store().entries()) {
        // The separator goes before each entry except the first, so no comma trails and an empty
        // store still gives a valid, empty JSON object.
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += jsonText(en.key) + ": ";
        switch (en.type) {
            case StoreType::Int: out += std::to_string(en.i); break;
            case StoreType::Float: out += fmt::format("{}", en.f); break;
            case StoreType::String: out += jsonText(en.s); break;
        }
    }
    return out + "\n}";
}

// Writes the hierarchy as a JSON array with one nested object per game object. The lambda is held
// in a std::function so that it can call itself for the children.
std::string ScriptRunner::dumpTree() const {
    std::string out;
    std::function<void(GameObject&, int)> rec = [&](GameObject& g, int depth) {
        const std::string pad(static_cast<size_t>(depth) * 2, ' ');
        const Vec3 p = g.localPosition();
        out += pad + "{\"name\": " + jsonText(g.name()) + ", \"active\": " + (g.activeSelf() ? "true" : "false");
        if (!g.tag().empty()) out += ", \"tag\": " + jsonText(g.tag().str());
        out += fmt::format(", \"pos\": [{}, {}, {}]", p.x, p.y, p.z);
        // Written on roots only, so a flagged object that has a parent does not show it.
        if (g.keptAcrossLoads() && !g.parent()) out += ", \"kept\": true";
        const ReferenceRect r = referenceRect(g);
        // Rounds to one decimal to keep small differences out of the dump: 12.34 becomes 123.4,
        // then 123, then 12.3.
        out += fmt::format(", \"rect\": [{:g}, {:g}, {:g}, {:g}]", std::round(r.x * 10) / 10, std::round(r.y * 10) / 10,
                           std::round(r.w * 10) / 10, std::round(r.h * 10) / 10);
        if (EventSystem::takesTouches(g)) out += ", \"touchable\": true";
        out += ", \"components\": [";
        for (size_t i = 0; i < g.components().size(); ++i) {
            const Component& c = *g.components()[i];
            out += (i ? ", " : "") + std::string("{\"class\": ") + jsonText(c.classInfo().name);
            // Fields become members of the same JSON object as "class", in the order in which the
            // class info lists them.
            for (const FieldInfo& f : c.classInfo().fields) out += ", " + jsonText(f.name) + ": " + fieldToJson(c, f);
            out += "}";
        }
        out += "], \"children\": [";
        if (!g.children().empty()) out += "\n";
        for (size_t i = 0; i < g.children().size(); ++i) {
            if (GameObject* c = g.children()[i].get()) rec(*c, depth + 1);
            out += i + 1 < g.children().size() ? ",\n" : "\n";
        }
        if (!g.children().empty()) out += pad;
        out += "]}";
    };
    out = "[\n";
    const auto roots = e_.world().roots();
    for (size_t i = 0; i < roots.size(); ++i) {
        // Roots start at depth 1, an indent of two spaces, because the outer brackets take up
        // depth 0.
        if (GameObject* g = roots[i].get()) rec(*g, 1);
        out += i + 1 < roots.size() ? ",\n" : "\n";
    }
    return out + "]";
}

}  // namespace engine
