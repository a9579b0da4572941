#pragma once
// Developer tools of `--dev` runs: hot reload of scene, prefab and picture files, and an
// inspector overlay (scene tree, the selected object's described fields, editable live, the
// progress store, frame timings) drawn with the immediate-mode GUI. It reads the one
// description table per class, so a new component shows up without extra code.
//
// Frame thread only. poll() before each frame; the overlay draws itself through
// Engine::setGuiOverlay once attached.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/handle.h"

namespace engine {

class Engine;
class Component;
struct FieldInfo;

class DevTools {
public:
    /// Watches root/scenes, root/prefabs and root/art; attaches the overlay to e.
    DevTools(Engine& e, std::string assetsRoot);
    ~DevTools();
    DevTools(const DevTools&) = delete;
    DevTools& operator=(const DevTools&) = delete;

    /// Looks at the watched files about twice a second; a change reloads the active scene (the
    /// store, and with it each activity's step, stays). A malformed edit keeps the running scene
    /// and shows its file:line message until a later edit loads.
    void poll();
    /// Reloads now if any watched file changed since the last look; true when something did.
    bool checkNow();
    /// Called when pictures changed, so the renderer forgets what it prepared.
    std::function<void()> onPicturesChanged;

    void toggleInspector() { inspector_ = !inspector_; }
    bool inspectorShown() const { return inspector_; }
    void select(Obj o) { selected_ = o; }
    Obj selected() const { return selected_; }
    /// Steps a number field of c by delta (ints by whole steps, bools toggle); false when the
    /// field is not a scalar number. What the inspector's - and + buttons do.
    static bool nudgeField(Component& c, const FieldInfo& f, double delta);
    /// The message of the last failed reload ("" when the scene runs from the current files).
    const std::string& reloadError() const { return error_; }

private:
    void drawOverlay();
    void drawInspector();
    std::map<std::filesystem::path, std::filesystem::file_time_type> scan() const;

    Engine& e_;
    std::string root_;
    std::map<std::filesystem::path, std::filesystem::file_time_type> stamps_;
    std::chrono::steady_clock::time_point lastPoll_{}, lastFrame_{};
    double frameMs_ = 0, worstMs_ = 0;
    std::string error_;
    bool inspector_ = false;
    int tab_ = 0;        // 0 tree, 1 store
    int firstRow_ = 0;   // scroll position of the list
    Obj selected_;
};

}  // namespace engine
