#pragma once
// Singleton<T>: the base of a scene component of which exactly one instance may exist. The
// instance is found or created on demand (`Instance`), a later copy destroys itself when its
// object is created, and the instance's root object survives scene loads.
//
//   class Music : public Zorvane::Common::Singleton<Music> { MEADOW_COMPONENT(Music) ... };
//
// All of it runs on the engine's main thread; `Instance` holds a per-type lock while it searches
// and creates, the creation handler takes none.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_loader.h"
#include "engine/world.h"

namespace Zorvane::Common {

template <typename T>
class Singleton : public engine::Component {
  public:
    static const engine::ClassInfo& staticClass() { return engine::classInfoOf<Singleton<T>>("Singleton"); }
    static void describe(engine::Describe<Singleton<T>>& d) {
        d.state("initialised", &Singleton::initialised).state("willDestroy", &Singleton::willDestroy);
    }

    /// The single T: the stored one while it lives; else the first active T in the scenes (the
    /// objects of the other ones are destroyed); else one built from the template
    /// "Singleton/<T>" in assets/prefabs; else a new object named after T with a T on it.
    static T* Instance() {
        if (T* t = instance.get()) return t;
        std::lock_guard lock(instanceLock);
        std::vector<T*> found;
        engine::world().forEach([&](engine::GameObject& g) {
            if (!g.activeInHierarchy() || g.isBeingDestroyed()) return;
            for (auto& c : g.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) found.push_back(t);
        });
        if (!found.empty()) {
            instance = engine::Ref<T>(found.front());
            for (size_t i = 1; i < found.size(); ++i) engine::world().destroy(found[i]->gameObject());
        }
        if (!instance.get()) instance = engine::Ref<T>(createInstance());
        T* t = instance.get();
        if (t && !t->initialised) {
            t->initialised = true;
            t->Ini();
        }
        return t;
    }
    /// The stored T without any search or creation (null when there is none).
    static T* UnSafeInstance() { return instance.get(); }
    /// True for a copy that found another instance at its creation and is being destroyed.
    bool WillBeDestroyed() const { return willDestroy; }

    /// The creation handler. Subclasses that override it call this first.
    void awake() override {
        T* self = static_cast<T*>(this);
        T* current = instance.get();
        if (current && current != self) {
            willDestroy = true;
            engine::world().destroy(gameObject());
            return;
        }
        if (!current) {
            instance = engine::Ref<T>(self);
            if (!initialised) {
                initialised = true;
                Ini();
            }
        }
        if (dontDestroyOnLoad) engine::world().keepAcrossLoads(instance.get()->gameObject());
    }
    /// A hook for subclasses, run once per instance when it becomes the instance.
    virtual void Ini() {}

    static inline engine::Ref<T> instance;
    static inline bool dontDestroyOnLoad = true;
    static inline std::mutex instanceLock;

  protected:
    bool initialised = false;
    bool willDestroy = false;

  private:
    static T* createInstance() {
        const std::string cls = T::staticClass().name;
        const std::string path = "Singleton/" + cls;
        std::error_code ec;
        engine::World& w = engine::world();
        engine::Obj root;
        if (std::filesystem::is_regular_file(
                std::filesystem::path(engine::Assets::root()) / "prefabs" / (path + ".yaml"), ec)) {
            root = engine::SceneLoader::buildPrefab(path);
            w.adoptRoot(root, w.activeSceneId());
            w.activateTree(root);
        } else {
            root = w.create(cls);
            if (!root->getComponent<T>()) root->template addComponent<T>();
        }
        return root->getComponentInChildren<T>(true);
    }
};

}  // namespace Zorvane::Common
