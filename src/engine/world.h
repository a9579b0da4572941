#pragma once
// The World owns every scene object and runs their lifecycle. One World per Engine; reached as
// World::current(). Calls that must not be made while the World dispatches a callback are noted.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/game_object.h"

namespace engine {

/// Maps objects of a cloned subtree to their copies.
class CloneMap {
public:
    Obj map(Obj original) const {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    Component* map(Component* original) const {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }
    std::unordered_map<Obj, Obj> objects;
    std::unordered_map<Component*, Component*> components;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of the running engine.
    static World& current();
    static World* currentOrNull();

    /// Creates an active empty object under parent (null: a root of the active scene).
    Obj create(std::string name, Obj parent = {});
    /// Copies original with its children and components (designer fields and state are copied;
    /// references into the copied subtree point into the copy). With a parent, the local
    /// transform is copied; without, the copy is a root at the original's world position.
    /// The copy's name is the original's with "(Clone)" appended, as an engine does.
    Obj instantiate(Obj original, Obj parent = {});
    /// Destroys obj and its children at the end of the frame (handles read as null after that).
    void destroy(Obj obj);
    /// Marks a root object (or the root of obj) to survive scene loads.
    void keepAcrossLoads(Obj obj);

    /// First active object with that name, or with that path when the text contains "/".
    Obj find(std::string_view nameOrPath) const;
    /// Object at an absolute path "/Root/Child" (inactive objects too), or null.
    Obj findByPath(std::string_view path, Obj from = {}) const;
    /// First active object tagged tag, or null.
    Obj findWithTag(Name tag) const;
    /// Every active object tagged tag, in hierarchy order.
    std::vector<Obj> findAllWithTag(Name tag) const;
    /// First object (inactive too when asked) whose name is name, active ones first.
    Obj findByName(std::string_view name, bool includeInactive) const;
    /// First component of class T on an active object, in hierarchy order.
    template <typename T>
    T* findComponent() const {
        T* found = nullptr;
        forEach([&](GameObject& g) {
            if (!found && g.activeInHierarchy())
                if (auto* c = g.getComponent<T>()) found = c;
        });
        return found;
    }

    /// Root objects: the scenes' roots in load order, then the kept ones.
    std::vector<Obj> roots() const;
    /// The scene's roots and then the kept ones, without a copy (the frame path); the lists
    /// must not change while they are walked, and hold null handles where roots were removed.
    const std::vector<Obj>& sceneRoots() const { return sceneRoots_; }
    const std::vector<Obj>& keptRoots() const { return keptRoots_; }
    /// Visits every object depth first in hierarchy (= draw) order.
    void forEach(const std::function<void(GameObject&)>& fn, bool includeKept = true) const;

    /// Calls handler `name` on every component of target that declares it (none is fine).
    /// Only components of class `cls` (or derived) when cls is given. Returns the number called.
    int sendMessage(Obj target, Name name, const Arg& arg = {}, const ClassInfo* cls = nullptr);

    /// Runs fn, catching and logging an exception with the object's path and the handler name.
    template <typename F>
    void guardedFast(const Component* c, const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            logHandlerError(c, what, e.what());
        }
    }

    // Frame stages, in engine order.
    void runStarts();
    void runUpdates();
    /// Immediate-mode GUI pass over live behaviours that draw.
    void runGui();
    /// Destroys what was marked during the frame.
    void processDestroyed();

    // Scenes.
    int activeSceneId() const { return activeScene_; }
    void setActiveSceneId(int id) { activeScene_ = id; }
    /// Destroys every root of scene `id` (not the kept ones), at once; for scene unloads.
    void destroySceneNow(int id);
    /// Destroys every root of every loaded scene (not the kept ones), at once.
    void destroyAllScenesNow();
    /// Destroys every object, kept ones too, with their handlers (the app is quitting).
    void destroyEverythingNow();
    /// Adds a freshly built, still inactive root to scene id; activate with activateTree.
    void adoptRoot(Obj root, int sceneId);
    /// Creates an object that is not active yet and not attached (for loaders and clones).
    Obj createDetached(std::string name);
    /// Runs awake/onEnable for every object under root that is active in the hierarchy.
    void activateTree(Obj root);
    /// Activates several roots: flags of all first, so every object is findable from the first
    /// awake (scene loads).
    void activateRoots(const std::vector<Obj>& roots);
    /// Puts a detached child under parent without running any handler (loaders).
    void attachDetached(Obj parent, Obj child);
    /// Frees a detached, never activated tree without running handlers (failed loads).
    void discardDetached(Obj root);
    size_t objectCount() const { return liveCount_; }

    /// Changes whenever which objects are active, their names, order or components may have
    /// changed; lookups over the whole tree keep their answer while it stays the same.
    uint64_t treeVersion() const { return treeVersion_; }
    void treeChanged() { ++treeVersion_; }
    /// A lookup's kept answer and the treeVersion() it was found at.
    struct KeptFind {
        uint64_t version = ~uint64_t{0};
        Component* found = nullptr;
    };
    /// Camera::main()'s kept answer.
    KeptFind& mainCameraFind() { return mainCamera_; }

    // Called by GameObject and Component.
    void onActiveChanged(GameObject& g);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void attachComponent(GameObject& g, std::unique_ptr<Component> c);
    GameObject* resolve(Obj o) const {
        if (o.index() >= slots_.size()) return nullptr;
        const Slot& s = slots_[o.index()];
        return (s.gen == o.generation() && s.obj) ? s.obj.get() : nullptr;
    }
    /// Root lists: removing a root leaves a hole that a later pass closes, so removing every
    /// root one by one (scene unloads) stays linear; the order of the others is kept.
    void removeRoot(Obj o);
    void addRoot(Obj o, int sceneId);
    /// Position of root g among the roots of its list (scene roots or kept roots).
    int rootIndex(const GameObject& g) const;
    /// Moves root g to position index of its list (clamped).
    void moveRoot(GameObject& g, int index);

    /// Hooks run when an object is finally destroyed (tweens, physics, ...).
    void addDestroyHook(std::function<void(GameObject&)> hook) { destroyHooks_.push_back(std::move(hook)); }

private:
    struct Slot {
        std::unique_ptr<GameObject> obj;
        uint32_t gen = 0;  // of the live object; 0 while the slot is free
    };
    void logHandlerError(const Component* c, const char* what, const char* msg);
    void collectActivation(GameObject& g, bool parentActive, std::vector<GameObject*>& out);
    void collectDeactivation(GameObject& g, std::vector<GameObject*>& out);
    void runEnable(GameObject& g);
    void destroyNow(GameObject& g);
    Obj cloneTree(GameObject& original, CloneMap& map);
    void forEachIn(const GameObject& g, const std::function<void(GameObject&)>& fn) const;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Obj>& rootsOf(const GameObject& g) { return g.keep_ ? keptRoots_ : sceneRoots_; }
    size_t& holesOf(const GameObject& g) { return g.keep_ ? keptHoles_ : sceneHoles_; }
    void compactRoots(std::vector<Obj>& list, size_t& holes);

    std::vector<Obj> sceneRoots_;  // null handles are holes left by removed roots
    std::vector<Obj> keptRoots_;
    size_t sceneHoles_ = 0, keptHoles_ = 0;
    std::vector<Component*> startQueue_;
    std::vector<Component*> updateList_;
    std::vector<Obj> destroyQueue_;
    std::vector<std::function<void(GameObject&)>> destroyHooks_;
    size_t liveCount_ = 0;
    uint64_t treeVersion_ = 0;
    KeptFind mainCamera_;
    int activeScene_ = 1;
    bool updating_ = false;
    World* previous_ = nullptr;
};

}  // namespace engine
