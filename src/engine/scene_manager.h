#pragma once
// Scenes by name from a catalogue (assets/scenes/build.yaml lists them in build order).
// Loading replaces the current scene at the end of the frame; kept objects stay. A malformed
// file is an error naming the file, line and problem, and the previous scene stays.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Progress of an asynchronous load.
class AsyncLoad {
public:
    float progress() const { return progress_; }  ///< 0..1
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    /// While false, the load stops at 0.9 and waits.
    bool allowActivation = true;
    /// A handle that no load backs and that reports done (progress 1).
    static std::shared_ptr<AsyncLoad> finished();

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
public:
    /// Reads the catalogue from assetsRoot/scenes/build.yaml (throws on a missing catalogue).
    void loadCatalogue(const std::string& assetsRoot);
    /// Known scene names in build order.
    const std::vector<std::string>& names() const { return names_; }
    bool has(const std::string& name) const;
    int indexOf(const std::string& name) const;

    /// Replaces the current scene with `name` at the end of this frame. Unknown names are
    /// refused with a log line; returns false then.
    /// Additive keeps the loaded scenes and adds this one.
    bool load(const std::string& name, bool additive = false);
    bool load(int buildIndex, bool additive = false);
    /// Loads over a few frames; additive keeps the current scene. An unknown name or index gives
    /// a handle that is done and failed at once.
    std::shared_ptr<AsyncLoad> loadAsync(const std::string& name, bool additive = false);
    std::shared_ptr<AsyncLoad> loadAsync(int buildIndex, bool additive = false);
    /// Builds and activates a scene now (start-up, tests). Returns false and logs on error.
    bool loadNow(const std::string& name, bool additive = false);
    /// Builds a scene from YAML text (tests, tools); `file` names it in messages.
    /// A scene that replaces the current one (by any of these calls) drops every load asked for
    /// before it took place: a splash's timed switch on its way when another scene was chosen
    /// does not land after it. A dropped async load reports done and failed.
    bool loadFromText(const std::string& text, const std::string& file, const std::string& sceneName,
                      bool additive = false);

    const std::string& activeSceneName() const { return active_; }
    /// Counts scenes built so far (a change tells the renderer to prepare the new pictures).
    int buildCount() const { return nextSceneId_; }
    int activeSceneIndex() const { return indexOf(active_); }
    /// Number of scenes loaded now (the active one and those added to it).
    int loadedSceneCount() const { return loadedCount_; }
    bool hasPending() const { return pending_.has_value() || !asyncs_.empty(); }
    /// Last load error message ("" when the last load worked).
    const std::string& lastError() const { return lastError_; }

    /// Called once the frame after a scene change was shown (presented in a window, rendered
    /// headless): logs "scene NAME ready in X ms" from the load request; nothing otherwise.
    void reportShown();
    /// A scene built and not shown yet counts as requested now (a window that loaded its first
    /// scene before it could draw).
    void restartShownClock() {
        if (!shownPending_.empty()) shownRequest_ = Clock::now();
    }
    /// End-of-frame stage: performs the pending load.
    void processPending();

    static SceneManager& current();

private:
    struct Pending {
        std::string name;
        bool additive = false;
        std::shared_ptr<AsyncLoad> async;
        int step = 0;
        uint64_t request = 0;  // order of the requests
    };
    bool build(const std::string& name, bool additive, uint64_t request);
    bool buildFromText(const std::string& text, const std::string& file, const std::string& sceneName, bool additive,
                       uint64_t request);
    void dropRequestsBefore(uint64_t request, const std::string& loaded);
    void markRequested() { requested_ = Clock::now(); }
    std::string root_;
    std::vector<std::string> names_;
    std::string active_;
    std::optional<Pending> pending_;
    std::vector<Pending> asyncs_;
    std::string lastError_;
    using Clock = std::chrono::steady_clock;
    Clock::time_point requested_{};  // the newest load request
    std::string shownPending_;       // a scene built and not yet shown
    Clock::time_point shownRequest_{};
    int nextSceneId_ = 1;
    uint64_t nextRequest_ = 1;
    int loadedCount_ = 0;
};

}  // namespace engine
