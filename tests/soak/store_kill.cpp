// meadow_store_kill: the durability of the progress store when the game is killed. Again and
// again it starts a game that writes the store every frame (60 frames a second, as a window
// runs), kills it with SIGKILL at a random moment, and reopens the store. Each time the file
// must pass SQLite's integrity check, nothing may have been set aside, every frame must be
// whole (all of its writes or none), and at most the frame the game was in when it died may be
// lost. The same seed kills at the same moments.
//
//   meadow_store_kill [--kills N] [--seed N] [--dir DIR]
//
// Exit status: 0 when every round held, 1 otherwise.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/register.h"
#include "engine/store/progress_store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kSlots = 64;  // keys "slot0".."slot63": frame n writes slot n % 64

std::string textOf(int frame) { return "frame " + std::to_string(frame) + std::string(static_cast<size_t>(frame % 97), '.'); }

// Writes, every frame n: "frame" = n, "slot{n % 64}" = n, "text" = textOf(n), "half" = n / 2.
class FrameWriter : public Behaviour {
    MEADOW_COMPONENT(FrameWriter)
public:
    int next = 1;
    void update() override {
        ProgressStore& s = store();
        s.setInt("slot" + std::to_string(next % kSlots), next);
        s.setString("text", textOf(next));
        s.setFloat("half", static_cast<float>(next) / 2);
        s.setInt("frame", next);
        ++next;
    }
    static void describe(Describe<FrameWriter>&) {}
};

// The game that gets killed: continues from the stored frame, reports every finished frame.
int writer(const std::string& path) {
    log::init({}, true);
    registerEngineComponents();
    ClassRegistry::add(FrameWriter::staticClass());
    EngineConfig cfg;
    cfg.savePath = path;
    Engine e(cfg);
    auto* w = e.world().create("Writer")->addComponent<FrameWriter>();
    w->next = e.store().getInt("frame") + 1;
    const auto period = std::chrono::microseconds(16667);
    auto due = std::chrono::steady_clock::now();
    for (;;) {
        const int frame = w->next;
        e.frame(1.0f / 60.0f);  // the store hands this frame's writes to its writer thread here
        std::printf("%d\n", frame);
        std::fflush(stdout);
        // Paced as the window paces: a frame late because the machine was busy is not followed
        // by a burst of frames to catch up (which would hand the store several frames in the
        // same millisecond, faster than any commit).
        due = std::max(due + period, std::chrono::steady_clock::now());
        std::this_thread::sleep_until(due);
    }
}

bool integrityOk(const std::string& path, std::string& what) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        what = "cannot open the file";
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW;
    if (ok) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        what = text ? text : "";
        ok = what == "ok";
    } else {
        what = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// Checks the reopened store against the last frame the game reported. Returns "" or the problem.
std::string check(const ProgressStore& s, int reported, int& stored) {
    stored = s.getInt("frame");
    if (stored == 0 && reported <= 1 && s.entries().empty()) return {};  // killed before its first commit
    if (stored < reported - 1)
        return "frame " + std::to_string(stored) + " stored, " + std::to_string(reported) +
               " reported: more than the last frame was lost";
    if (s.getString("text") != textOf(stored) || s.getFloat("half") != static_cast<float>(stored) / 2)
        return "frame " + std::to_string(stored) + " is not whole";
    for (int n = std::max(1, stored - kSlots + 1); n <= stored; ++n)
        if (s.getInt("slot" + std::to_string(n % kSlots)) != n)
            return "slot of frame " + std::to_string(n) + " is not frame " + std::to_string(n) + "'s";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    int kills = 20;
    uint64_t seed = 1;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--write" && hasValue) return writer(argv[++i]);
        if (a == "--kills" && hasValue) kills = std::atoi(argv[++i]);
        else if (a == "--seed" && hasValue) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--dir" && hasValue) dir = argv[++i];
        else {
            std::cerr << "usage: meadow_store_kill [--kills N] [--seed N] [--dir DIR]\n";
            return 2;
        }
    }
    log::init({}, true);
    const bool ownDir = dir.empty();
    if (ownDir) dir = (fs::temp_directory_path() / ("meadow-kill-" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (fs::path(dir) / "progress.db").string();
    std::mt19937_64 rng(seed);
    int lostFrames[3] = {0, 0, 0};  // rounds that lost 0, 1 or more frames

    for (int round = 1; round <= kills; ++round) {
        int out[2];
        if (::pipe(out) != 0) return 1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execl("/proc/self/exe", argv[0], "--write", path.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(out[1]);
        // Kill at a random moment: in the first frames (opening) up to well into the run.
        const int ms = std::uniform_int_distribution<int>(5, 400)(rng);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string printed;
        char buf[4096];
        for (ssize_t got; (got = ::read(out[0], buf, sizeof buf)) > 0;) printed.append(buf, static_cast<size_t>(got));
        ::close(out[0]);
        int reported = 0;  // the last whole line
        if (const size_t end = printed.rfind('\n'); end != std::string::npos) {
            const size_t start = end == 0 ? std::string::npos : printed.rfind('\n', end - 1);
            reported = std::atoi(printed.c_str() + (start == std::string::npos ? 0 : start + 1));
        }
        if (!WIFSIGNALED(status)) {
            std::cerr << "round " << round << ": the game ended by itself (status " << status << ")\n";
            return 1;
        }

        std::string problem, what;
        int stored = 0;
        {
            ProgressStore s(path);
            for (const std::string& line : log::takeRecent()) problem += (problem.empty() ? "" : "; ") + line;
            if (problem.empty()) problem = check(s, reported, stored);
        }
        for (const auto& item : fs::directory_iterator(dir))
            if (item.path().filename().string().find(".corrupt-") != std::string::npos)
                problem = "the store was set aside as " + item.path().string();
        if (problem.empty() && !integrityOk(path, what)) problem = "integrity check: " + what;
        if (!problem.empty()) {
            std::cerr << "meadow_store_kill: seed " << seed << ", round " << round << " (killed after " << ms
                      << " ms, frame " << reported << " reported): " << problem << "\n";
            return 1;
        }
        ++lostFrames[std::min(2, std::max(0, reported - stored))];
    }
    std::cout << "meadow_store_kill: seed " << seed << ", " << kills << " kills; integrity ok, nothing set aside; "
              << "rounds losing no frame " << lostFrames[0] << ", the last frame " << lostFrames[1] << "\n";
    if (ownDir) fs::remove_all(dir);
    return 0;
}
