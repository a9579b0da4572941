/*
 * Watches the asset folders by comparing file times and reloads the active scene when something
 * changed, and draws an inspector over the game. poll() drives the watching and also measures
 * frame times, while drawing comes through the overlay callback registered with the engine. A
 * failed reload leaves its message in error_, which the overlay shows until a later load succeeds.
 * The inspector is immediate-mode: lists are rebuilt on each draw, and a button's effect is
 * applied right where it is drawn.
 */
#include "engine/dev/dev_tools.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/reflect_ops.h"
#include "engine/store/progress_store.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(500);
constexpr Color kPanel{0.08f, 0.09f, 0.12f, 0.88f};
constexpr Color kButton{0.25f, 0.3f, 0.4f, 0.95f};
constexpr Color kSelected{0.35f, 0.5f, 0.3f, 0.95f};

struct Row {
    Obj obj;
    int depth;
};

// Walks depth first and puts a parent before its children, so the flat list reads as an indented
// tree. Inactive objects are included.
void collect(GameObject& g, int depth, std::vector<Row>& out) {
    out.push_back({g.self(), depth});
    for (Obj c : g.children())
        if (GameObject* k = c.get()) collect(*k, depth + 1, out);
}

std::string storeText(const StoreEntry& s) {
    switch (s.type) {
        case StoreType::Int: return std::to_string(s.i);
        case StoreType::Float: return fmt::format("{:g}", s.f);
        case StoreType::String: return "\"" + s.s + "\"";
    }
    return {};
}

}  // namespace

DevTools::DevTools(Engine& e, std::string assetsRoot) : e_(e), root_(std::move(assetsRoot)) {
    // The first scan is the baseline; with an empty map the first check would report every file as
    // changed.
    stamps_ = scan();
    e_.setGuiOverlay([this] { drawOverlay(); });
    log::info("developer tools: hot reload of {} (scenes, prefabs, art); F12 shows the inspector", root_);
}

// The overlay callback holds this object's pointer, so it has to be detached before the object
// goes.
DevTools::~DevTools() { e_.setGuiOverlay({}); }

std::map<fs::path, fs::file_time_type> DevTools::scan() const {
    std::map<fs::path, fs::file_time_type> out;
    for (const char* dir : {"scenes", "prefabs", "art"}) {
        // With an error code instead of exceptions, a missing folder is skipped and the others are
        // still scanned.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(fs::path(root_) / dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const auto ext = it->path().extension();
            if (ext != ".yaml" && ext != ".svg" && ext != ".png") continue;
            out[it->path()] = it->last_write_time(ec);
        }
    }
    return out;
}

void DevTools::poll() {
    const auto now = std::chrono::steady_clock::now();
    // The first call has no earlier frame to measure from, so it only sets the start time.
    if (lastFrame_.time_since_epoch().count() != 0) {
        const double ms = std::chrono::duration<double, std::milli>(now - lastFrame_).count();
        // A running average that gives the new frame 5 percent: an average of 16 ms and a frame of
        // 36 ms give 15.2 + 1.8 = 17 ms.
        frameMs_ = frameMs_ == 0 ? ms : frameMs_ * 0.95 + ms * 0.05;
        // The worst time fades by half a percent per frame, so an old spike gives way: 100 ms
        // shows as 99.5 on the next frame unless that one is slower.
        worstMs_ = std::max(worstMs_ * 0.995, ms);
    }
    lastFrame_ = now;
    if (now - lastPoll_ < kPollInterval) return;
    lastPoll_ = now;
    checkNow();
}

bool DevTools::checkNow() {
    auto fresh = scan();
    if (fresh == stamps_) return false;
    bool pictures = false, scenes = false;
    for (const auto& [path, stamp] : fresh) {
        auto old = stamps_.find(path);
        // A file counts as changed when it is new or its time differs in either direction, so
        // restoring an older copy is noticed too.
        if (old != stamps_.end() && old->second == stamp) continue;
        (path.extension() == ".yaml" ? scenes : pictures) = true;
        log::info("changed: {}", path.string());
    }
    // The loop above walks only the files that exist now, so a deletion shows as a smaller count.
    if (fresh.size() < stamps_.size()) scenes = true;  // a file went away
    // Stored before the reload, so a broken file is tried once per edit and not again at each
    // poll.
    stamps_ = std::move(fresh);
    // Pictures are dropped before the scene loads, so a reload after a mixed change does not meet
    // the old ones.
    if (pictures && onPicturesChanged) onPicturesChanged();
    if (!scenes) return true;
    const std::string name = e_.scenes().activeSceneName();
    if (name.empty()) return true;
    // The store is untouched, so the scene comes back on the step the child was at.
    if (e_.scenes().loadNow(name)) {
        error_.clear();
        log::info("reloaded scene {}", name);
    } else {
        // Still returns true below: the result tells that files changed, not that the reload
        // worked.
        error_ = e_.scenes().lastError();
        log::warn("reload of {} failed, the running scene stays: {}", name, error_);
    }
    return true;
}

bool DevTools::nudgeField(Component& c, const FieldInfo& f, double delta) {
    // Arrays and fields without an address function have no single value to step.
    if (f.isArray || !f.addr) return false;
    // The casts below rely on the field's kind matching the member's real type.
    void* p = f.addr(&c);
    switch (f.kind) {
        // The step is rounded to the nearest whole number, so a delta of 0.4 leaves an int as it
        // is.
        case FieldKind::Int: *static_cast<int*>(p) += static_cast<int>(std::lround(delta)); return true;
        case FieldKind::Float: *static_cast<float*>(p) += static_cast<float>(delta); return true;
        case FieldKind::Bool: *static_cast<bool*>(p) = !*static_cast<bool*>(p); return true;
        default: return false;
    }
}

void DevTools::drawOverlay() {
    const float W = Gui::screenWidth(), H = Gui::screenHeight();
    if (!error_.empty()) {
        GuiStyle st;
        st.fontSize = std::max(14.0f, H / 40);
        st.align = 0;
        st.color = {1, 0.85f, 0.8f, 1};
        Gui::panel({0, H - H / 8, W, H / 8}, {0.55f, 0.1f, 0.1f, 0.92f});
        Gui::label({W / 60, H - H / 8, W - W / 30, H / 8}, "Scene file error: " + error_, st);
    }
    // The error bar above does not depend on the inspector being open.
    if (inspector_) drawInspector();
}

void DevTools::drawInspector() {
    const float W = Gui::screenWidth(), H = Gui::screenHeight();
    // Sizes follow the screen height, with a floor that keeps rows readable: a height of 720 gives
    // rows of 22.5, while below 512 they stay at 16.
    const float x0 = W * 0.58f, pw = W - x0, row = std::max(16.0f, H / 32), pad = row * 0.2f;
    GuiStyle text;
    text.fontSize = row * 0.7f;
    text.align = 0;
    GuiStyle btn = text;
    btn.align = 1;
    btn.background = kButton;
    Gui::panel({x0, 0, pw, H}, kPanel);

    // Header: the two lists and the frame timings.
    float y = pad;
    // Switching lists goes back to the top, since a scroll position in one list means nothing in
    // the other.
    if (Gui::button({x0 + pad, y, pw * 0.18f, row}, "Tree", btn)) tab_ = 0, firstRow_ = 0;
    if (Gui::button({x0 + pad * 2 + pw * 0.18f, y, pw * 0.18f, row}, "Store", btn)) tab_ = 1, firstRow_ = 0;
    Gui::label({x0 + pw * 0.42f, y, pw * 0.56f, row},
               fmt::format("frame {:.1f} ms, worst {:.1f} ms  {}", frameMs_, worstMs_, e_.scenes().activeSceneName()),
               text);
    y += row + pad;
    // The tree takes 12 rows to leave room for the selected object's fields below; the store has
    // the panel to itself and takes 26.
    const float listTop = y, listRows = tab_ == 0 ? 12 : 26;
    if (Gui::button({x0 + pw - pad - row * 1.6f, listTop, row * 1.6f, row}, "up", btn))
        firstRow_ = std::max(0, firstRow_ - static_cast<int>(listRows) / 2);
    // This may run past the end; the clamp in either list below brings it back, so scrolling stops
    // at the last entry.
    if (Gui::button({x0 + pw - pad - row * 1.6f, listTop + row * (listRows - 1), row * 1.6f, row}, "down", btn))
        firstRow_ += static_cast<int>(listRows) / 2;
    const float listW = pw - pad * 3 - row * 1.6f;

    if (tab_ == 1) {
        const auto entries = e_.store().entries();
        // The inner max keeps the upper bound at 0 for an empty store, because clamp needs its low
        // bound no greater than its high one.
        firstRow_ = std::clamp(firstRow_, 0, std::max(0, static_cast<int>(entries.size()) - 1));
        for (int i = 0; i < listRows && firstRow_ + i < static_cast<int>(entries.size()); ++i) {
            const StoreEntry& s = entries[static_cast<size_t>(firstRow_ + i)];
            Gui::label({x0 + pad, listTop + i * row, listW, row}, s.key + " = " + storeText(s), text);
        }
        return;
    }

    std::vector<Row> rows;
    for (Obj r : e_.world().roots())
        if (GameObject* g = r.get()) collect(*g, 0, rows);
    firstRow_ = std::clamp(firstRow_, 0, std::max(0, static_cast<int>(rows.size()) - 1));
    for (int i = 0; i < listRows && firstRow_ + i < static_cast<int>(rows.size()); ++i) {
        const Row& r = rows[static_cast<size_t>(firstRow_ + i)];
        GameObject* g = r.obj.get();
        if (!g) continue;
        GuiStyle st = text;
        st.background = r.obj == selected_ ? kSelected : Color{0, 0, 0, 0};
        if (!g->activeInHierarchy()) st.color = {0.6f, 0.6f, 0.6f, 1};
        const std::string label = std::string(static_cast<size_t>(r.depth) * 2, ' ') + g->name();
        // The click is handled after this row's background was chosen, so the highlight moves on
        // the next draw.
        if (Gui::button({x0 + pad, listTop + i * row, listW, row}, label, st)) selected_ = r.obj;
    }

    // The selected object's components with their described fields; numbers get - and +.
    y = listTop + listRows * row + pad * 2;
    // The handle is resolved on each draw, so when it no longer leads to an object the prompt
    // appears instead.
    GameObject* sel = selected_.get();
    if (!sel) {
        Gui::label({x0 + pad, y, pw - pad * 2, row}, "Select an object above", text);
        return;
    }
    Gui::label({x0 + pad, y, pw - pad * 2, row}, sel->path(), text);
    y += row;
    for (const auto& comp : sel->components()) {
        // The field area does not scroll; rows that would pass the bottom of the panel are left
        // out.
        if (y > H - row) break;
        const ClassInfo& ci = comp->classInfo();
        GuiStyle head = text;
        head.color = {1, 0.85f, 0.4f, 1};
        Gui::label({x0 + pad, y, pw - pad * 2, row}, ci.name, head);
        y += row;
        for (const FieldInfo& f : ci.fields) {
            if (y > H - row) break;
            const bool number = !f.isArray && (f.kind == FieldKind::Int || f.kind == FieldKind::Float ||
                                                f.kind == FieldKind::Bool);
            // Two buttons of 1.4 rows each fit in the 3 rows kept free, with a gap of 0.2 between
            // them.
            const float valueW = number ? pw - pad * 4 - row * 3 : pw - pad * 3;
            Gui::label({x0 + pad * 2, y, valueW, row}, f.name + " = " + fieldText(*comp, f), text);
            if (number) {
                // Bools ignore the step and flip, so - and + do the same for them.
                const double step = f.kind == FieldKind::Float ? 0.1 : 1;
                if (Gui::button({x0 + pw - pad - row * 3, y, row * 1.4f, row}, "-", btn))
                    nudgeField(*comp, f, -step);
                if (Gui::button({x0 + pw - pad - row * 1.4f, y, row * 1.4f, row}, "+", btn))
                    nudgeField(*comp, f, step);
            }
            y += row;
        }
    }
}

}  // namespace engine
