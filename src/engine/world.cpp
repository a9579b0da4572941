#include "engine/world.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/reflect_ops.h"

namespace engine {
namespace {
World* g_current = nullptr;

// Generations are unique across every World of the process, so that a handle kept from an
// earlier World (a test's engine, a static instance) can never name an object of a later one.
uint32_t g_lastGeneration = 0;
uint32_t nextGeneration() {
    if (++g_lastGeneration == 0) ++g_lastGeneration;  // 0 never names a live object
    return g_lastGeneration;
}
}  // namespace

World::World() : previous_(g_current) {
    g_current = this;
    slots_.emplace_back();  // slot 0 is never used, so a zero handle is always null
}

World::~World() {
    // Tear down without running game handlers: the process or test is ending.
    for (auto& s : slots_) s.obj.reset();
    g_current = previous_;
}

World& World::current() {
    if (!g_current) throw EngineError("no World is running");
    return *g_current;
}
World* World::currentOrNull() { return g_current; }

Obj World::createDetached(std::string name) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    treeChanged();
    Slot& s = slots_[index];
    s.obj.reset(new GameObject());
    s.gen = nextGeneration();
    Obj h(index, s.gen);
    s.obj->self_ = h;
    s.obj->name_ = std::move(name);
    s.obj->sceneId_ = activeScene_;
    ++liveCount_;
    return h;
}

Obj World::create(std::string name, Obj parent) {
    Obj h = createDetached(std::move(name));
    GameObject& g = *h;
    if (GameObject* p = parent.get()) {
        g.parent_ = parent;
        g.sceneId_ = p->sceneId_;
        p->children_.push_back(h);
    } else {
        addRoot(h, activeScene_);
    }
    if (g.activeSelf_ && (!parent || parent->activeInHierarchy())) onActiveChanged(g);
    return h;
}

void World::addRoot(Obj o, int sceneId) {
    treeChanged();
    GameObject& g = *o;
    g.sceneId_ = sceneId;
    std::vector<Obj>& list = rootsOf(g);
    g.rootSlot_ = list.size();
    list.push_back(o);
}

void World::removeRoot(Obj o) {
    treeChanged();
    GameObject* g = resolve(o);
    if (!g) return;
    std::vector<Obj>& list = rootsOf(*g);
    if (g->rootSlot_ >= list.size() || list[g->rootSlot_] != o) return;  // not a listed root
    list[g->rootSlot_] = Obj();
    size_t& holes = holesOf(*g);
    if (++holes > 32 && holes * 2 > list.size()) compactRoots(list, holes);
}

void World::compactRoots(std::vector<Obj>& list, size_t& holes) {
    size_t n = 0;
    for (Obj r : list)
        if (GameObject* g = resolve(r)) {
            g->rootSlot_ = n;
            list[n++] = r;
        }
    list.resize(n);
    holes = 0;
}

int World::rootIndex(const GameObject& g) const {
    const std::vector<Obj>& list = g.keep_ ? keptRoots_ : sceneRoots_;
    if (g.rootSlot_ >= list.size() || list[g.rootSlot_] != g.self_) return 0;
    int index = 0;
    for (size_t i = 0; i < g.rootSlot_; ++i)
        if (!list[i].isNullHandle()) ++index;
    return index;
}

void World::moveRoot(GameObject& g, int index) {
    treeChanged();
    std::vector<Obj>& list = rootsOf(g);
    if (g.rootSlot_ >= list.size() || list[g.rootSlot_] != g.self_) return;
    compactRoots(list, holesOf(g));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(g.rootSlot_));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, g.self_);
    for (size_t i = 0; i < list.size(); ++i) list[i]->rootSlot_ = i;
}

void World::adoptRoot(Obj root, int sceneId) { addRoot(root, sceneId); }

void World::keepAcrossLoads(Obj obj) {
    GameObject* g = obj.get();
    if (!g) return;
    while (GameObject* p = g->parent_.get()) g = p;
    if (g->keep_) return;
    removeRoot(g->self_);
    g->keep_ = true;
    addRoot(g->self_, -1);
}

std::vector<Obj> World::roots() const {
    std::vector<Obj> r;
    r.reserve(sceneRoots_.size() - sceneHoles_ + keptRoots_.size() - keptHoles_);
    for (const auto* list : {&sceneRoots_, &keptRoots_})
        for (Obj o : *list)
            if (!o.isNullHandle()) r.push_back(o);
    return r;
}

void World::forEachIn(const GameObject& g, const std::function<void(GameObject&)>& fn) const {
    fn(const_cast<GameObject&>(g));
    for (size_t i = 0; i < g.children_.size(); ++i)
        if (GameObject* c = resolve(g.children_[i])) forEachIn(*c, fn);
}

void World::forEach(const std::function<void(GameObject&)>& fn, bool includeKept) const {
    const std::vector<Obj> rs = includeKept ? roots() : sceneRoots_;
    for (Obj r : rs)
        if (GameObject* g = resolve(r)) forEachIn(*g, fn);
}

// ---- activation and lifecycle ------------------------------------------------------------------

void World::collectActivation(GameObject& g, bool parentActive, std::vector<GameObject*>& out) {
    const bool active = parentActive && g.activeSelf_;
    if (active == g.activeInHierarchy_) return;  // subtree already in that state
    g.activeInHierarchy_ = active;
    out.push_back(&g);
    for (Obj c : g.children_)
        if (GameObject* cg = resolve(c)) collectActivation(*cg, active, out);
}

void World::runEnable(GameObject& g) {
    // Components added by a handler of this object are handled by attachComponent.
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component* c = g.components_[i].get();
        if (!g.activeInHierarchy_) return;
        if (!c->awoken_) {
            c->awoken_ = true;
            guardedFast(c, "awake", [c] { c->awake(); });
        }
        if (c->enabled_ && !c->live_ && g.activeInHierarchy_) enableComponent(*c);
    }
}

void World::onActiveChanged(GameObject& g) {
    treeChanged();
    GameObject* p = g.parent_.get();
    const bool parentActive = p ? p->activeInHierarchy_ : true;
    std::vector<GameObject*> changed;
    collectActivation(g, parentActive, changed);
    if (changed.empty()) return;
    const bool nowActive = changed.front()->activeInHierarchy_;
    std::vector<Obj> handles;
    handles.reserve(changed.size());
    for (GameObject* c : changed) handles.push_back(c->self_);
    for (Obj h : handles) {
        GameObject* c = resolve(h);
        if (!c) continue;
        if (nowActive) {
            if (c->activeInHierarchy_) runEnable(*c);
        } else if (!c->activeInHierarchy_) {
            for (size_t i = 0; i < c->components_.size(); ++i)
                if (c->components_[i]->live_) disableComponent(*c->components_[i]);
        }
    }
}

void World::activateTree(Obj root) {
    GameObject* g = root.get();
    if (!g) return;
    // Flags first, so that every object of the tree is findable from the first awake.
    g->activeInHierarchy_ = false;
    onActiveChanged(*g);
}

void World::activateRoots(const std::vector<Obj>& roots) {
    treeChanged();
    std::vector<GameObject*> changed;
    for (Obj r : roots)
        if (GameObject* g = r.get()) {
            g->activeInHierarchy_ = false;
            collectActivation(*g, true, changed);
        }
    std::vector<Obj> handles;
    for (GameObject* c : changed) handles.push_back(c->self_);
    for (Obj h : handles)
        if (GameObject* c = resolve(h); c && c->activeInHierarchy_) runEnable(*c);
}

void World::attachDetached(Obj parent, Obj child) {
    treeChanged();
    GameObject& p = *parent;
    GameObject& c = *child;
    c.parent_ = parent;
    p.children_.push_back(child);
}

void World::discardDetached(Obj root) {
    GameObject* g = root.get();
    if (!g) return;
    std::vector<GameObject*> all;
    forEachIn(*g, [&](GameObject& x) { all.push_back(&x); });
    if (GameObject* p = g->parent_.get()) {
        auto& ch = p->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), root), ch.end());
    }
    removeRoot(root);
    for (GameObject* x : all) {
        const uint32_t index = x->self_.index();
        Slot& s = slots_[index];
        s.obj.reset();
        s.gen = 0;
        freeSlots_.push_back(index);
        --liveCount_;
    }
}

void World::enableComponent(Component& c) {
    if (c.live_) return;
    c.live_ = true;
    if (c.wantsUpdate_) {
        c.updateSlot_ = static_cast<int>(updateList_.size());
        updateList_.push_back(&c);
    }
    if (!c.started_) startQueue_.push_back(&c);
    Component* pc = &c;
    guardedFast(pc, "onEnable", [pc] { pc->onEnable(); });
}

void World::disableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    if (c.updateSlot_ >= 0) {
        updateList_[c.updateSlot_] = nullptr;
        c.updateSlot_ = -1;
    }
    Component* pc = &c;
    guardedFast(pc, "onDisable", [pc] { pc->onDisable(); });
}

void World::attachComponent(GameObject& g, std::unique_ptr<Component> c) {
    treeChanged();
    Component* raw = c.get();
    raw->obj_ = g.self_;
    raw->go_ = &g;
    g.components_.push_back(std::move(c));
    if (g.activeInHierarchy_) {
        raw->awoken_ = true;
        guardedFast(raw, "awake", [raw] { raw->awake(); });
        if (raw->enabled_ && g.activeInHierarchy_) enableComponent(*raw);
    }
}

void World::runStarts() {
    while (!startQueue_.empty()) {
        std::vector<Component*> queue;
        queue.swap(startQueue_);
        for (Component* c : queue) {
            // A component destroyed since it was queued has been removed from the queue.
            if (c->started_ || !c->live_) continue;
            c->started_ = true;
            guardedFast(c, "start", [c] { c->start(); });
        }
    }
}

void World::runUpdates() {
    updating_ = true;
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (!c || !c->started_) continue;
        guardedFast(c, "update", [c] { c->update(); });
    }
    updating_ = false;
    // Compact the slots of components disabled during the frame.
    size_t w = 0;
    for (size_t i = 0; i < updateList_.size(); ++i) {
        if (Component* c = updateList_[i]) {
            c->updateSlot_ = static_cast<int>(w);
            updateList_[w++] = c;
        }
    }
    updateList_.resize(w);
}

void World::runGui() {
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_ && c->wantsGui_) guardedFast(c, "onGui", [c] { c->onGui(); });
    }
}

// ---- destruction -------------------------------------------------------------------------------

void World::destroy(Obj obj) {
    GameObject* g = obj.get();
    if (!g || g->pendingDestroy_) return;
    forEachIn(*g, [](GameObject& x) { x.pendingDestroy_ = true; });
    destroyQueue_.push_back(obj);
}

void World::destroyNow(GameObject& root) {
    treeChanged();
    std::vector<GameObject*> all;
    forEachIn(root, [&](GameObject& x) { all.push_back(&x); });
    for (GameObject* g : all) {
        g->activeInHierarchy_ = false;
        for (auto& c : g->components_)
            if (c->live_) disableComponent(*c);
    }
    for (GameObject* g : all)
        for (auto& c : g->components_) {
            Component* pc = c.get();
            guardedFast(pc, "onDestroy", [pc] { pc->onDestroy(); });
        }
    for (GameObject* g : all)
        for (auto& hook : destroyHooks_) hook(*g);
    std::vector<Component*> dying;
    for (GameObject* g : all)
        for (auto& c : g->components_) dying.push_back(c.get());
    if (!startQueue_.empty())
        std::erase_if(startQueue_, [&](Component* c) { return std::find(dying.begin(), dying.end(), c) != dying.end(); });
    root.detachFromParent();
    for (GameObject* g : all) {
        Slot& s = slots_[g->self_.index()];
        const uint32_t index = g->self_.index();
        s.obj.reset();
        s.gen = 0;
        freeSlots_.push_back(index);
        --liveCount_;
    }
    treeChanged();  // handlers above may have looked things up while the objects were going
}

void World::processDestroyed() {
    while (!destroyQueue_.empty()) {
        std::vector<Obj> queue;
        queue.swap(destroyQueue_);
        for (Obj o : queue)
            if (GameObject* g = o.get()) destroyNow(*g);
    }
}

void World::destroySceneNow(int id) {
    std::vector<Obj> victims;
    for (Obj r : sceneRoots_)
        if (GameObject* g = r.get(); g && g->sceneId_ == id) victims.push_back(r);
    for (Obj r : victims)
        if (GameObject* g = r.get()) destroyNow(*g);
}

void World::destroyAllScenesNow() {
    const std::vector<Obj> victims = sceneRoots_;
    for (Obj r : victims)
        if (GameObject* g = r.get()) destroyNow(*g);
}

void World::destroyEverythingNow() {
    processDestroyed();
    destroyAllScenesNow();
    const std::vector<Obj> kept = keptRoots_;
    for (Obj r : kept)
        if (GameObject* g = r.get()) destroyNow(*g);
}

// ---- finding -----------------------------------------------------------------------------------

Obj World::findByPath(std::string_view path, Obj from) const {
    std::string_view rest = path;
    const GameObject* cur = from.get();
    if (!rest.empty() && rest.front() == '/') {
        cur = nullptr;
        rest.remove_prefix(1);
    }
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        if (part == "..") {
            if (!cur) return {};
            next = cur->parent_.get();
            if (!next) return {};
            cur = next;
            continue;
        }
        const std::vector<Obj>& list = cur ? cur->children_ : sceneRoots_;
        for (Obj c : list)
            if (const GameObject* g = resolve(c); g && g->name_ == part) {
                next = g;
                break;
            }
        if (!next && !cur)
            for (Obj c : keptRoots_)
                if (const GameObject* g = resolve(c); g && g->name_ == part) {
                    next = g;
                    break;
                }
        if (!next) return {};
        cur = next;
    }
    return cur ? cur->self_ : Obj();
}

Obj World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        Obj o = findByPath(nameOrPath);
        return (o && o->activeInHierarchy()) ? o : Obj();
    }
    Obj found;
    forEach([&](GameObject& g) {
        if (!found && g.activeInHierarchy_ && g.name_ == nameOrPath) found = g.self_;
    });
    return found;
}

Obj World::findByName(std::string_view name, bool includeInactive) const {
    Obj active, inactive;
    forEach([&](GameObject& g) {
        if (g.name_ != name) return;
        if (g.activeInHierarchy_) {
            if (!active) active = g.self_;
        } else if (!inactive) {
            inactive = g.self_;
        }
    });
    return active ? active : (includeInactive ? inactive : Obj());
}

Obj World::findWithTag(Name tag) const {
    Obj found;
    forEach([&](GameObject& g) {
        if (!found && g.activeInHierarchy_ && g.tag_ == tag) found = g.self_;
    });
    return found;
}

std::vector<Obj> World::findAllWithTag(Name tag) const {
    std::vector<Obj> out;
    forEach([&](GameObject& g) {
        if (g.activeInHierarchy_ && g.tag_ == tag) out.push_back(g.self_);
    });
    return out;
}

// ---- messages ----------------------------------------------------------------------------------

int World::sendMessage(Obj target, Name name, const Arg& arg, const ClassInfo* cls) {
    GameObject* g = target.get();
    if (!g) return 0;
    int called = 0;
    for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        const ClassInfo& info = c->classInfo();
        if (cls && !info.isA(*cls)) continue;
        if (const HandlerInfo* h = info.findHandler(name)) {
            ++called;
            guardedFast(c, name.str().c_str(), [&] { h->call(c, arg); });
            g = target.get();  // the handler may have destroyed nothing yet (deferred), but stay safe
            if (!g) break;
        }
    }
    return called;
}

void World::logHandlerError(const Component* c, const char* what, const char* msg) {
    std::string where = "?";
    std::string cls = "?";
    if (c) {
        cls = c->classInfo().name;
        if (GameObject* g = c->gameObject().get()) where = g->path();
    }
    log::error("error in {}.{} at {}: {}", cls, what, where, msg);
}

// ---- cloning -----------------------------------------------------------------------------------

Obj World::cloneTree(GameObject& original, CloneMap& map) {
    Obj copy = createDetached(original.name_);
    GameObject& g = *copy;
    map.objects[original.self_] = copy;
    g.tag_ = original.tag_;
    g.activeSelf_ = original.activeSelf_;
    g.localPos_ = original.localPos_;
    g.rotation_ = original.rotation_;
    g.scale_ = original.scale_;
    g.size_ = original.size_;
    g.bindings_ = original.bindings_;
    for (auto& c : original.components_) {
        std::unique_ptr<Component> cc(c->classInfo().create());
        cc->obj_ = copy;
        cc->go_ = &g;
        cc->enabled_ = c->enabled_;
        map.components[c.get()] = cc.get();
        g.components_.push_back(std::move(cc));
    }
    for (Obj ch : original.children_) {
        if (GameObject* oc = resolve(ch)) {
            Obj cc = cloneTree(*oc, map);
            GameObject& ccg = *cc;
            ccg.parent_ = copy;
            resolve(copy)->children_.push_back(cc);
        }
    }
    return copy;
}

Obj World::instantiate(Obj original, Obj parent) {
    GameObject& src = *original;
    CloneMap map;
    Obj copy = cloneTree(src, map);
    // Second pass: copy field values with references remapped into the copy.
    for (auto& [from, to] : map.components) {
        copyFields(*from, *to, map);
        to->copyCustom(*from, map);
    }
    for (auto& [from, to] : map.objects)
        for (EventBinding& b : resolve(to)->bindings_) {
            b.target = map.map(b.target);
            if (auto* o = std::get_if<Obj>(&b.arg.value)) *o = map.map(*o);
        }
    GameObject& g = *copy;
    g.name_ += "(Clone)";
    if (GameObject* p = parent.get()) {
        g.parent_ = parent;
        p->children_.push_back(copy);
        forEachIn(g, [&](GameObject& x) { x.sceneId_ = p->sceneId_; });
    } else {
        const Vec3 wp = src.position();
        g.localPos_ = wp;
        addRoot(copy, activeScene_);
        forEachIn(g, [&](GameObject& x) { x.sceneId_ = activeScene_; });
    }
    if (g.activeSelf_ && (!parent || parent->activeInHierarchy())) activateTree(copy);
    return copy;
}

}  // namespace engine
