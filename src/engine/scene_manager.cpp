/*
 * Turns load requests into a change of scene. A plain load waits in a single slot and async loads
 * in a queue; processPending serves the slot first, then moves the queue on. These and the
 * immediate calls lead to buildFromText, which builds the new objects before it touches the old
 * ones, so a failed file leaves the world as it was. Request numbers grow, and a replacing scene
 * uses them to drop the loads asked for before it. The catalogue has to be read first, since loads
 * by name or index are checked against it.
 */
#include "engine/scene_manager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/yaml/document.h"

namespace engine {
namespace fs = std::filesystem;

SceneManager& SceneManager::current() { return Engine::current().scenes(); }

// Errors in the catalogue throw, while the load calls log and return. Names are appended as they
// pass the check, so after a throw on a bad name the list holds the ones before it.
void SceneManager::loadCatalogue(const std::string& assetsRoot) {
    root_ = assetsRoot;
    names_.clear();
    const std::string path = (fs::path(assetsRoot) / "scenes" / "build.yaml").string();
    std::ifstream f(path, std::ios::binary);
    if (!f) throw SceneError(path + ": cannot read the scene catalogue");
    std::stringstream text;
    text << f.rdbuf();
    yaml::Document doc;
    try {
        doc = yaml::parse(text.str(), path);
    } catch (const yaml::ParseError& e) {
        throw SceneError(std::string("cannot read the scene catalogue: ") + e.what());
    }
    const yaml::Node* scenes = doc.root().find("scenes");
    if (!scenes || !scenes->isSequence()) throw SceneError(path + ":1: the catalogue holds a list 'scenes'");
    for (const yaml::Node& n : scenes->items()) {
        const std::string name = n.str();
        // Catalogue names become file names: keep them plain.
        const bool plain = n.isScalar() && !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
        });
        if (!plain) throw SceneError(path + ":" + std::to_string(n.line()) + ": bad scene name '" + name + "'");
        names_.push_back(name);
    }
}

bool SceneManager::has(const std::string& name) const { return indexOf(name) >= 0; }

// Returns the position in build order, or -1. The catalogue may repeat a name; the first position
// counts then.
int SceneManager::indexOf(const std::string& name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

std::shared_ptr<AsyncLoad> AsyncLoad::finished() {
    auto op = std::make_shared<AsyncLoad>();
    op->done_ = true;
    op->progress_ = 1;
    return op;
}

bool SceneManager::load(const std::string& name, bool additive) {
    if (!has(name)) {
        log::error("cannot load scene '{}': it is not in the scene catalogue", name);
        return false;
    }
    // A second load in the same frame overwrites the first, so the last one wins. The request
    // number stays 0, below the numbers handed out from 1 up, so a replacing scene built before
    // the end-of-frame stage drops this load.
    pending_ = Pending{name, additive, nullptr, 0, 0};
    markRequested();
    return true;
}

bool SceneManager::load(int buildIndex, bool additive) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names_.size())) {
        log::error("cannot load scene number {}: the catalogue has {}", buildIndex, names_.size());
        return false;
    }
    return load(names_[static_cast<size_t>(buildIndex)], additive);
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(const std::string& name, bool additive) {
    if (!has(name)) {
        log::error("cannot load scene '{}': it is not in the scene catalogue", name);
        auto op = AsyncLoad::finished();
        op->failed_ = true;
        return op;
    }
    auto op = std::make_shared<AsyncLoad>();
    // Growing numbers are appended at the back, so the queue stays sorted by request;
    // processPending relies on that after a build.
    asyncs_.push_back(Pending{name, additive, op, 0, nextRequest_++});
    markRequested();
    return op;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int buildIndex, bool additive) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names_.size())) {
        log::error("cannot load scene number {}: the catalogue has {}", buildIndex, names_.size());
        auto op = AsyncLoad::finished();
        op->failed_ = true;
        return op;
    }
    return loadAsync(names_[static_cast<size_t>(buildIndex)], additive);
}

bool SceneManager::loadFromText(const std::string& text, const std::string& file, const std::string& sceneName,
                                bool additive) {
    return buildFromText(text, file, sceneName, additive, nextRequest_++);
}

void SceneManager::dropRequestsBefore(uint64_t request, const std::string& loaded) {
    if (pending_ && pending_->request < request) {
        log::info("scene {} not loaded: {} was loaded after it was asked for", pending_->name, loaded);
        pending_.reset();
    }
    for (auto it = asyncs_.begin(); it != asyncs_.end();) {
        // The scene's own request has left the queue by now. With 1 and 3 still waiting when
        // request 2 replaces the scene, 1 is dropped and 3 goes on.
        if (it->request > request) {
            ++it;
            continue;
        }
        log::info("scene {} not loaded: {} was loaded after it was asked for", it->name, loaded);
        it->async->failed_ = true;
        it->async->progress_ = 1;
        it->async->done_ = true;
        it = asyncs_.erase(it);
    }
}

bool SceneManager::buildFromText(const std::string& text, const std::string& file, const std::string& sceneName,
                                 bool additive, uint64_t request) {
    World& w = World::current();
    std::vector<Obj> roots;
    try {
        roots = SceneLoader::build(text, file);
    } catch (const SceneError& e) {
        lastError_ = e.what();
        log::error("scene '{}' was not loaded: {}", sceneName, e.what());
        return false;
    }
    lastError_.clear();
    const int id = ++nextSceneId_;
    if (!additive) {
        // Reached only after a successful build, so a broken file cancels no other load. An
        // additive scene cancels none either.
        dropRequestsBefore(request, sceneName);
        w.destroyAllScenesNow();
        w.setActiveSceneId(id);
        active_ = sceneName;
        // The touch in progress belonged to the scene that is gone.
        if (Engine* e = Engine::currentOrNull()) {
            e->input().sceneChanged();
            e->events().cancel();
        }
        loadedCount_ = 0;
    }
    ++loadedCount_;
    for (Obj r : roots) w.adoptRoot(r, id);
    w.activateRoots(roots);
    log::info("scene {} loaded", sceneName);
    if (!additive) {
        shownPending_ = sceneName;
        // A request time of zero means that no load was asked for by name or index yet, as when
        // loadFromText builds the first scene; the clock then starts now.
        shownRequest_ = requested_.time_since_epoch().count() ? requested_ : Clock::now();
    }
    return true;
}

bool SceneManager::build(const std::string& name, bool additive, uint64_t request) {
    const std::string path = (fs::path(root_) / "scenes" / (name + ".yaml")).string();
    std::string text;
    try {
        text = SceneLoader::readSceneFile(path);
    } catch (const SceneError& e) {
        lastError_ = e.what();
        log::error("scene '{}' was not loaded: {}", name, lastError_);
        return false;
    }
    return buildFromText(text, path, name, additive, request);
}

bool SceneManager::loadNow(const std::string& name, bool additive) {
    if (!has(name)) {
        lastError_ = "scene '" + name + "' is not in the scene catalogue";
        log::error("cannot load scene '{}': it is not in the scene catalogue", name);
        return false;
    }
    markRequested();
    return build(name, additive, nextRequest_++);
}

void SceneManager::reportShown() {
    if (shownPending_.empty()) return;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - shownRequest_).count();
    log::info("scene {} ready in {:.0f} ms", shownPending_, ms);
    shownPending_.clear();
}

void SceneManager::processPending() {
    if (pending_) {
        // Copied out and cleared before the build, which would otherwise find this request in the
        // slot and drop it as an older one.
        Pending p = *pending_;
        pending_.reset();
        // A scene change made now ends every load asked for before it, this frame's too.
        build(p.name, p.additive, nextRequest_++);
    }
    for (size_t i = 0; i < asyncs_.size();) {
        Pending& p = asyncs_[i];
        // A new request spends two passes here, at 0.3 and 0.6, and can be built on the third, at
        // 0.9.
        if (p.step < 2) {
            p.async->progress_ = 0.3f * static_cast<float>(++p.step);
            ++i;
            continue;
        }
        p.async->progress_ = 0.9f;
        // A held load keeps its place without blocking the ones behind it. If a later one replaces
        // the scene meanwhile, this one is dropped and reports failed.
        if (!p.async->allowActivation) {
            ++i;
            continue;
        }
        // Copies, because the erase below invalidates p. The entry has to leave the queue before
        // the build, since dropRequestsBefore also drops an equal number.
        auto op = p.async;
        const std::string name = p.name;
        const bool additive = p.additive;
        const uint64_t request = p.request;
        asyncs_.erase(asyncs_.begin() + static_cast<long>(i));
        const bool ok = build(name, additive, request);
        op->failed_ = !ok;
        op->progress_ = 1;
        op->done_ = true;
        // The build may have dropped older requests; the rest of the queue is newer than it.
        i = 0;
        while (i < asyncs_.size() && asyncs_[i].request < request) ++i;
    }
}

}  // namespace engine
