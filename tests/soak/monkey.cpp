// meadow_monkey: plays the game headless with seeded random input over every scene of the
// catalogue (taps, drags and rubs on what can be touched and anywhere, back keys, scene loads,
// restarts of the program on the same store file), interleaved with stretches of the scenario
// scripts, which get deeper into the activities than random input does. After every event it
// checks what must always hold in the progress store. The same seed plays the same game.
//
//   meadow_monkey [--seed N] [--events N] [--scripts DIR] [--save FILE] [--assets DIR] [--quiet]
//
// --save: a store file for the run (deleted first; without it the store is in memory and a
// restart starts from nothing).
// Exit status: 0 when every check held, 1 on a broken invariant (with the seed, the event number
// and the last events), 2 on a bad command line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/script_runner.h"
#include "engine/components/camera.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/register.h"
#include "engine/store/progress_store.h"
#include "game/register_game.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Settings {
    uint64_t seed = 1;
    long events = 2000;
    std::string scripts;
    std::string save;
    std::string assets = MEADOW_ASSETS_DIR;
    bool quiet = false;
};

// What must hold in the store whatever the child does: stock 0 to 4, a wallet that is never
// negative, animal counts within their caps. Returns the first broken rule, or "".
std::string brokenInvariant(const ProgressStore& s) {
    for (int k = 0; k <= 10; ++k) {
        const std::string key = "TotalProduct_" + std::to_string(k);
        const int v = s.getInt(key);
        if (v < 0 || v > 4) return key + " = " + std::to_string(v) + " (stock is 0 to 4)";
    }
    if (const int coins = s.getInt("TotalCoins_"); coins < 0)
        return "TotalCoins_ = " + std::to_string(coins) + " (the wallet is never negative)";
    for (const StoreEntry& en : s.entries()) {
        if (en.type != StoreType::Int) continue;
        int cap = -1;
        if (en.key == "CowCount" || en.key.ends_with("SheepCount")) cap = 2;
        else if (en.key == "TotalHen") cap = 4;
        if (cap >= 0 && (en.i < 0 || en.i > cap))
            return en.key + " = " + std::to_string(en.i) + " (0 to " + std::to_string(cap) + ")";
        if (en.key.starts_with("TotalProduct_") && (en.i < 0 || en.i > 4))
            return en.key + " = " + std::to_string(en.i) + " (stock is 0 to 4)";
    }
    return {};
}

class Monkey {
public:
    explicit Monkey(const Settings& s) : s_(s), rng_(s.seed) {
        if (!s_.scripts.empty()) {
            std::error_code ec;
            for (const auto& item : fs::directory_iterator(s_.scripts, ec))
                if (item.path().extension() == ".txt") scripts_.push_back(readLines(item.path()));
            std::sort(scripts_.begin(), scripts_.end());  // directory order is not repeatable
        }
    }

    int run() {
        if (!s_.save.empty())  // a fresh store, so that a seed always plays the same game
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(s_.save + suffix);
        start();
        for (long n = 1; n <= s_.events; ++n) {
            step();
            if (e_->quitRequested()) {  // the exit panel's yes: the program ends, and starts again
                remember("(the game quit)");
                restart();
            }
            const std::string broken = brokenInvariant(e_->store());
            if (!broken.empty()) {
                std::cerr << "meadow_monkey: seed " << s_.seed << ", event " << n << ", scene "
                          << e_->scenes().activeSceneName() << ": " << broken << "\nthe last events:\n";
                for (const std::string& h : history_) std::cerr << "  " << h << "\n";
                return 1;
            }
        }
        std::ostringstream counts;
        for (const auto& [what, count] : counts_) counts << " " << what << " " << count << ",";
        std::string c = counts.str();
        if (!c.empty()) c.pop_back();
        std::cout << "meadow_monkey: seed " << s_.seed << ", " << s_.events << " events (" << c.substr(1)
                  << "), " << frames_ << " frames, " << handlerErrors_
                  << " handler errors logged; every store check held\n";
        e_.reset();
        return 0;
    }

private:
    using Lines = std::vector<std::string>;

    static Lines readLines(const fs::path& p) {
        std::ifstream f(p);
        Lines out;
        for (std::string l; std::getline(f, l);) out.push_back(l);
        return out;
    }

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float uniformF(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    void remember(std::string what) {
        history_.push_back(std::move(what));
        if (history_.size() > 25) history_.pop_front();
    }

    void start() {
        EngineConfig cfg;
        cfg.assetsRoot = s_.assets;
        cfg.savePath = s_.save.empty() ? ":memory:" : s_.save;
        cfg.fixedStep = 1.0f / 60.0f;
        e_ = std::make_unique<Engine>(cfg);
        Random::shared().seed(s_.seed + restarts_);
        const auto& names = e_->scenes().names();
        const std::string first = names[static_cast<size_t>(uniform(0, static_cast<int>(names.size()) - 1))];
        if (!e_->scenes().loadNow(first)) {
            std::cerr << "meadow_monkey: scene " << first << " does not load: " << e_->scenes().lastError() << "\n";
            std::exit(1);
        }
        remember("start in " + first);
        frames(2);
    }

    void restart() {
        ++restarts_;
        count("restarts");
        e_.reset();  // quits as the app does: handlers run, the store is flushed
        start();
    }

    void frames(int n) {
        for (int i = 0; i < n && !e_->quitRequested(); ++i) {
            e_->frame(1.0f / 60.0f);
            ++frames_;
            for (const std::string& line : log::takeRecent())
                if (line.find("error in ") != std::string::npos) {
                    ++handlerErrors_;
                    if (!s_.quiet && handlerErrors_ <= 10) std::cerr << "  (handler error) " << line << "\n";
                }
        }
    }

    void count(const char* what) { ++counts_[what]; }

    // A screen point: on something that can be touched two times in three, else anywhere.
    Vec2 target() {
        if (uniform(0, 2) > 0) {
            std::vector<Vec2> points;
            Camera* cam = Camera::main();
            e_->world().forEach([&](GameObject& g) {
                if (!g.activeInHierarchy()) return;
                const bool touchable = !g.bindings().empty() || g.getComponent<Button>() ||
                                       (g.getComponent<Image>() && g.getComponent<Image>()->raycastTarget);
                if (!touchable) return;
                const Vec3 p = g.position();
                points.push_back(cam ? cam->worldToScreen(p)
                                     : Vec2{p.x * 100 + e_->outputWidth() * 0.5f, p.y * 100 + e_->outputHeight() * 0.5f});
            });
            if (!points.empty()) return points[static_cast<size_t>(uniform(0, static_cast<int>(points.size()) - 1))];
        }
        return {uniformF(0, static_cast<float>(e_->outputWidth())), uniformF(0, static_cast<float>(e_->outputHeight()))};
    }

    void pointer(PointerEvent::Type t, Vec2 p) { e_->input().push({t, p}); }

    // Moves the held pointer from a to b in n steps, a frame each.
    void glide(Vec2 a, Vec2 b, int n) {
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            pointer(PointerEvent::Move, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            frames(1);
        }
    }

    void step() {
        const int roll = uniform(0, 999);
        if (roll < 330) {
            const Vec2 p = target();
            remember(fmt("tap {:.0f},{:.0f}", p));
            count("taps");
            pointer(PointerEvent::Down, p);
            if (uniform(0, 3) == 0) frames(uniform(1, 20));  // a slow press
            pointer(PointerEvent::Up, p);
            frames(1);
        } else if (roll < 560) {
            const Vec2 a = target(), b = target();
            remember(fmt("drag {:.0f},{:.0f}", a) + fmt(" to {:.0f},{:.0f}", b));
            count("drags");
            pointer(PointerEvent::Down, a);
            frames(1);
            glide(a, b, uniform(2, 25));
            if (uniform(0, 4) == 0) frames(uniform(1, 30));  // held still at the end
            pointer(PointerEvent::Up, b);
            frames(1);
        } else if (roll < 660) {
            const Vec2 a = target(), c = target();
            const float w = uniformF(100, 900), h = uniformF(80, 500);
            remember(fmt("rub from {:.0f},{:.0f}", a) + fmt(" around {:.0f},{:.0f}", c));
            count("rubs");
            pointer(PointerEvent::Down, a);
            frames(1);
            Vec2 at = a;
            const int strokes = uniform(2, 10);
            for (int k = 0; k < strokes; ++k) {
                const Vec2 next{c.x + (k % 2 ? w : -w) * 0.5f, c.y - h * 0.5f + h * static_cast<float>(k) / strokes};
                glide(at, next, uniform(2, 8));
                at = next;
            }
            pointer(PointerEvent::Up, at);
            frames(1);
        } else if (roll < 710) {
            remember("back key");
            count("back keys");
            e_->input().pushBackKey();
            frames(1);
        } else if (roll < 830) {
            const int n = uniform(1, 150);
            remember("wait " + std::to_string(n) + " frames");
            count("waits");
            frames(n);
        } else if (roll < 880) {
            const auto& names = e_->scenes().names();
            const std::string name = names[static_cast<size_t>(uniform(0, static_cast<int>(names.size()) - 1))];
            remember("load " + name);
            count("loads");
            e_->scenes().load(name);
            frames(2);
        } else if (roll < 890) {
            remember("restart");
            restart();
        } else if (!scripts_.empty()) {
            stretch();
        } else {
            frames(1);
        }
    }

    // Runs a stretch of a scenario script: its own expectations may fail here (the monkey has
    // moved things), only the store checks count.
    void stretch() {
        const Lines& script = scripts_[static_cast<size_t>(uniform(0, static_cast<int>(scripts_.size()) - 1))];
        if (script.empty()) return;
        // A stretch from the top now and then: the way into an activity's later steps.
        const int from = uniform(0, 3) == 0 ? 0 : uniform(0, static_cast<int>(script.size()) - 1);
        const int to = std::min(static_cast<int>(script.size()), from + uniform(3, 40));
        std::string text;
        for (int i = from; i < to; ++i)
            if (script[static_cast<size_t>(i)].rfind("clear store", 0) != 0) text += script[static_cast<size_t>(i)] + "\n";
        remember("script lines " + std::to_string(from + 1) + ".." + std::to_string(to));
        count("script stretches");
        std::ostringstream sink;
        ScriptRunner runner(*e_, sink);
        runner.runText(text, "stretch");
        frames(1);
    }

    static std::string fmt(const char* pattern, Vec2 p) {
        char buf[64];
        std::string f(pattern);
        // {:.0f},{:.0f} -> %.0f,%.0f
        size_t at;
        while ((at = f.find("{:.0f}")) != std::string::npos) f.replace(at, 6, "%.0f");
        std::snprintf(buf, sizeof buf, f.c_str(), static_cast<double>(p.x), static_cast<double>(p.y));
        return buf;
    }

    Settings s_;
    std::mt19937_64 rng_;
    std::unique_ptr<Engine> e_;
    std::vector<Lines> scripts_;
    std::deque<std::string> history_;
    std::map<std::string, long> counts_;
    long frames_ = 0, handlerErrors_ = 0;
    uint64_t restarts_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "meadow_monkey: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        try {
            if (a == "--seed") s.seed = std::stoull(value());
            else if (a == "--events") s.events = std::stol(value());
            else if (a == "--scripts") s.scripts = value();
            else if (a == "--save") s.save = value();
            else if (a == "--assets") s.assets = value();
            else if (a == "--quiet") s.quiet = true;
            else {
                std::cerr << "meadow_monkey: unknown option " << a << "\n";
                return 2;
            }
        } catch (const std::exception&) {
            std::cerr << "meadow_monkey: bad value for " << a << "\n";
            return 2;
        }
    }
    log::init({}, true);
    registerEngineComponents();
    game::registerGameComponents();
    return Monkey(s).run();
}
