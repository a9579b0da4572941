#include "engine/scene_loader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "engine/yaml/document.h"

namespace engine {
namespace fs = std::filesystem;

// ---- typed readers -----------------------------------------------------------------------------

int SceneLoadContext::line(const yaml::Node& n) const { return n.line(); }

void SceneLoadContext::fail(const yaml::Node& at, const std::string& what) const {
    throw SceneError(file_ + ":" + std::to_string(line(at)) + ": " + what);
}

std::string SceneLoadContext::readKey(const yaml::Node& key) const {
    return key.isNull() ? "null" : key.str();
}

float SceneLoadContext::readFloat(const yaml::Node& n) const {
    if (const auto v = n.toFloat()) return *v;
    fail(n, "expected a number");
}

int SceneLoadContext::readInt(const yaml::Node& n) const {
    if (const auto v = n.toInt()) return *v;
    fail(n, "expected an integer");
}

bool SceneLoadContext::readBool(const yaml::Node& n) const {
    if (const auto v = n.toBool()) return *v;
    fail(n, "expected true or false");
}

std::string SceneLoadContext::readString(const yaml::Node& n) const {
    if (n.isNull()) return {};
    if (!n.isScalar()) fail(n, "expected a text");
    return n.str();
}

Vec2 SceneLoadContext::readVec2(const yaml::Node& n) const {
    if (!n.isSequence() || n.size() < 2 || n.size() > 3) fail(n, "expected [x, y]");
    return {readFloat(n[0]), readFloat(n[1])};
}

Vec3 SceneLoadContext::readVec3(const yaml::Node& n, float defaultZ) const {
    if (!n.isSequence() || n.size() < 2 || n.size() > 3) fail(n, "expected [x, y] or [x, y, z]");
    return {readFloat(n[0]), readFloat(n[1]), n.size() == 3 ? readFloat(n[2]) : defaultZ};
}

Color SceneLoadContext::readColor(const yaml::Node& n) const {
    if (n.isScalar()) {
        const std::string s = n.str();
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] == '#') {
                try {
                    const unsigned long v = std::stoul(s.substr(1), nullptr, 16);
                    if (s.size() == 7)
                        return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1};
                    return {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
                            (v & 255) / 255.0f};
                } catch (const std::exception&) {
                }
            }
        }
        fail(n, "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    }
    if (!n.isSequence() || n.size() < 3 || n.size() > 4) fail(n, "expected a colour [r, g, b] or [r, g, b, a]");
    return {readFloat(n[0]), readFloat(n[1]), readFloat(n[2]), n.size() == 4 ? readFloat(n[3]) : 1.0f};
}

Sprite SceneLoadContext::readSprite(const yaml::Node& n) const {
    const std::string s = readString(n);
    return s.empty() ? Sprite{} : Sprite::named(s);
}

AudioClip SceneLoadContext::readClip(const yaml::Node& n) const {
    const std::string s = readString(n);
    return s.empty() ? AudioClip{} : AudioClip::named(s);
}

// ---- building ----------------------------------------------------------------------------------

namespace {

std::map<std::string, std::string, std::less<>> prefabCatalogue() {
    std::map<std::string, std::string, std::less<>> out;
    std::error_code ec;
    const fs::path dir = fs::path(Assets::root()) / "prefabs";
    if (!fs::is_directory(dir, ec)) return out;
    // Prefabs in sub-folders are named by their relative path: "Singleton/Name".
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".yaml") {
            fs::path rel = fs::relative(e.path(), dir, ec);
            rel.replace_extension();
            out[rel.generic_string()] = e.path().string();
        }
    return out;
}

void checkSize(size_t bytes, const std::string& file) {
    if (bytes > SceneLoader::kMaxFileBytes)
        throw SceneError(file + ":1: the file is larger than " + std::to_string(SceneLoader::kMaxFileBytes >> 20) +
                         " MiB");
}

// What one scene file (with its prefabs) has made so far, against the caps of SceneLoader, and
// the latest write of every field, so that a deferred reference of a value set over again is
// dropped instead of written into storage that the newer value replaced.
struct BuildState {
    std::vector<Obj> created;  // every object made, to free them all when the file fails
    size_t parts = 0;          // objects, components, field values and bindings
    std::map<std::pair<const Component*, const FieldInfo*>, unsigned> writes;
};

struct Builder {
    SceneLoadContext& ctx;
    std::vector<Obj>* sceneRoots = nullptr;  // the top file's roots, for absolute paths
    bool runtime = false;                    // a prefab built during play: the world is the scene
    World& w = World::current();
    int prefabDepth = 0;
    std::vector<std::unique_ptr<Builder>> keepAlive;  // nested prefab builders (fixups use them)
    BuildState* state = nullptr;
    std::unique_ptr<SceneLoadContext> ctxOwner;
    std::unique_ptr<yaml::Document> docOwner;  // a prefab's nodes, which deferred fixups point at

    Obj resolve(Obj holder, const std::string& path, const yaml::Node& at) {
        if (path.empty() || path == "~") return {};
        Obj found;
        if (path.front() == '/') {
            const size_t slash = path.find('/', 1);
            const std::string first = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
            const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
            if (sceneRoots)
                for (Obj r : *sceneRoots)
                    if (r->name() == first) {
                        found = rest.empty() ? r : w.findByPath(rest, r);
                        break;
                    }
            if (!found && runtime) found = w.findByPath(path);
            if (!found)  // objects kept across loads
                for (Obj r : w.roots())
                    if (r->keptAcrossLoads() && r->name() == first) {
                        found = rest.empty() ? r : w.findByPath(rest, r);
                        break;
                    }
        } else {
            found = w.findByPath(path, holder);
        }
        if (!found) ctx.fail(at, "reference '" + path + "' names no object");
        return found;
    }

    // Counts one more thing the file makes; a file whose aliases repeat large parts many times
    // over stops here instead of filling the memory.
    void count(const yaml::Node& at, bool object) {
        if (object && state->created.size() >= SceneLoader::kMaxObjects)
            ctx.fail(at, "the file makes more than " + std::to_string(SceneLoader::kMaxObjects) +
                             " objects (an alias repeated too often?)");
        if (++state->parts > SceneLoader::kMaxParts)
            ctx.fail(at, "the file makes more than " + std::to_string(SceneLoader::kMaxParts) +
                             " objects, components, values and bindings (an alias repeated too often?)");
    }

    // Reads one value of field f of component c (element `index` of an array field). `stamp` is
    // the field's write this value belongs to; a reference resolved later is dropped when the
    // field was written again since.
    void loadValue(const FieldInfo& f, Component& c, size_t index, unsigned stamp, const yaml::Node& n,
                   Obj holder) {
        count(n, false);
        void* p = f.isArray ? f.elem(&c, index) : f.addr(&c);
        switch (f.kind) {
            case FieldKind::Int: *static_cast<int*>(p) = ctx.readInt(n); break;
            case FieldKind::Float: *static_cast<float*>(p) = ctx.readFloat(n); break;
            case FieldKind::Bool: *static_cast<bool*>(p) = ctx.readBool(n); break;
            case FieldKind::String: *static_cast<std::string*>(p) = ctx.readString(n); break;
            case FieldKind::Vec2: *static_cast<Vec2*>(p) = ctx.readVec2(n); break;
            case FieldKind::Vec3: *static_cast<Vec3*>(p) = ctx.readVec3(n); break;
            case FieldKind::Color: *static_cast<Color*>(p) = ctx.readColor(n); break;
            case FieldKind::Sprite: *static_cast<Sprite*>(p) = ctx.readSprite(n); break;
            case FieldKind::Clip: *static_cast<AudioClip*>(p) = ctx.readClip(n); break;
            case FieldKind::Object:
            case FieldKind::ComponentRef: {
                const std::string path = ctx.readString(n);
                const yaml::Node* at = &n;
                const FieldInfo* fp = &f;
                Component* cp = &c;
                BuildState* st = state;
                // Resolved once the whole file exists, into the field's storage of that time.
                ctx.defer([this, fp, cp, index, stamp, st, path, at, holder] {
                    if (st->writes[{cp, fp}] != stamp) return;  // set again later: the later value holds
                    void* p = fp->isArray ? fp->elem(cp, index) : fp->addr(cp);
                    Obj o = resolve(holder, path, *at);
                    if (fp->kind == FieldKind::Object) {
                        *static_cast<Obj*>(p) = o;
                        return;
                    }
                    if (!o) {
                        fp->setRef(p, {}, nullptr);
                        return;
                    }
                    Component* c = o->getComponent(*fp->refClass());
                    if (!c) ctx.fail(*at, "'" + path + "' has no " + fp->refClass()->name + " component");
                    fp->setRef(p, o, c);
                });
                break;
            }
        }
    }

    void loadField(Component& c, const FieldInfo& f, const yaml::Node& n, Obj holder) {
        const unsigned stamp = ++state->writes[{&c, &f}];
        if (f.isArray) {
            if (!n.isSequence()) ctx.fail(n, "field '" + f.name + "' expects a list");
            f.resize(&c, n.size());
            for (size_t i = 0; i < n.size(); ++i) loadValue(f, c, i, stamp, n[i], holder);
        } else {
            loadValue(f, c, 0, stamp, n, holder);
        }
    }

    void loadComponent(GameObject& g, const yaml::Node& item, bool merge) {
        std::string clsName;
        const yaml::Node* fields = nullptr;
        if (item.isScalar()) {
            clsName = item.str();
        } else if (item.isMap() && item.size() == 1) {
            clsName = ctx.readKey(item.entries()[0].key);
            fields = &item.entries()[0].value;
        } else {
            ctx.fail(item, "a component is written as ClassName: { field: value }");
        }
        count(item, false);
        const ClassInfo* cls = ClassRegistry::find(clsName);
        if (!cls) ctx.fail(item, "unknown component '" + clsName + "'");
        if (!cls->create) ctx.fail(item, "component '" + clsName + "' cannot be created");
        Component* c = merge ? g.getComponent(*cls) : nullptr;
        if (c && &c->classInfo() != cls) c = nullptr;
        if (!c) c = g.addComponent(*cls);
        if (!fields || fields->isNull()) return;
        if (!fields->isMap()) ctx.fail(*fields, "fields of '" + clsName + "' must be a map");
        for (const yaml::Entry& e : fields->entries()) {
            const std::string key = ctx.readKey(e.key);
            if (key == "enabled") {
                c->setEnabled(ctx.readBool(e.value));
                continue;
            }
            const FieldInfo* f = cls->findField(key);
            if (f && f->readOnly) ctx.fail(e.key, "'" + key + "' of " + clsName + " is run-time state, not a scene field");
            if (f) {
                loadField(*c, *f, e.value, g.self());
                continue;
            }
            if (!c->loadCustom(key, e.value, ctx)) ctx.fail(e.key, "unknown field '" + key + "' on " + clsName);
        }
    }

    static EventKind eventKind(const std::string& s, bool& ok) {
        static const std::pair<const char*, EventKind> kinds[] = {
            {"beginDrag", EventKind::BeginDrag}, {"drag", EventKind::Drag},
            {"endDrag", EventKind::EndDrag},     {"click", EventKind::Click},
            {"pointerDown", EventKind::PointerDown}, {"pointerUp", EventKind::PointerUp},
            {"buttonClick", EventKind::ButtonClick}, {"valueChanged", EventKind::ValueChanged}};
        for (auto& [n, k] : kinds)
            if (s == n) {
                ok = true;
                return k;
            }
        ok = false;
        return EventKind::Click;
    }

    void loadBinding(GameObject& g, EventKind kind, const yaml::Node& n) {
        count(n, false);
        EventBinding b;
        b.kind = kind;
        b.line = ctx.line(n);
        std::string call, target;
        const yaml::Node* argNode = nullptr;
        if (n.isScalar()) {
            call = n.str();
        } else if (n.isMap()) {
            for (const yaml::Entry& e : n.entries()) {
                const std::string k = ctx.readKey(e.key);
                if (k == "call") call = ctx.readString(e.value);
                else if (k == "target") target = ctx.readString(e.value);
                else if (k == "arg") argNode = &e.value;
                else ctx.fail(e.key, "unknown binding key '" + k + "' (call, target, arg)");
            }
        } else {
            ctx.fail(n, "a binding is \"Class.Handler\" or { call, target, arg }");
        }
        const size_t dot = call.find('.');
        if (dot == std::string::npos) ctx.fail(n, "binding call '" + call + "' must be Class.Handler");
        const std::string clsName = call.substr(0, dot), handler = call.substr(dot + 1);
        b.cls = ClassRegistry::find(clsName);
        if (!b.cls) ctx.fail(n, "unknown component '" + clsName + "' in binding");
        if (!b.cls->findHandler(Name(handler))) ctx.fail(n, clsName + " has no handler '" + handler + "'");
        b.handler = Name(handler);
        Obj self = g.self();
        if (argNode && !argNode->isNull()) {
            if (argNode->isScalar()) {
                const std::string s = argNode->str();
                if (s == "self") {
                    b.arg = Arg(self);
                } else {
                    try {
                        size_t used = 0;
                        const int i = std::stoi(s, &used);
                        if (used == s.size()) b.arg = Arg(i);
                        else b.arg = Arg(std::stof(s));
                    } catch (const std::exception&) {
                        b.arg = Arg(s);
                    }
                    if (auto* f = std::get_if<float>(&b.arg.value); f && s.find_first_not_of("-+.0123456789eE") != std::string::npos)
                        b.arg = Arg(s);
                }
            } else if (const yaml::Node* obj = argNode->find("obj")) {
                const std::string path = ctx.readString(*obj);
                const yaml::Node* at = argNode;
                const size_t index = g.bindings().size();
                ctx.defer([this, self, index, path, at] { (*self).bindings()[index].arg = Arg(resolve(self, path, *at)); });
            } else if (const yaml::Node* text = argNode->find("string")) {
                b.arg = Arg(ctx.readString(*text));
            } else {
                ctx.fail(*argNode, "arg is a number, a text, self, { obj: PATH } or { string: TEXT }");
            }
        }
        const size_t index = g.bindings().size();
        g.bindings().push_back(b);
        const yaml::Node* at = &n;
        const ClassInfo* cls = b.cls;
        ctx.defer([this, self, index, target, at, cls, clsName] {
            Obj t = target.empty() ? self : resolve(self, target, *at);
            if (!t->getComponent(*cls)) ctx.fail(*at, "binding target '" + t->path() + "' has no " + clsName + " component");
            (*self).bindings()[index].target = t;
        });
    }

    void applyCommon(GameObject& g, const yaml::Node& node, bool isInstance) {
        for (const yaml::Entry& e : node.entries()) {
            const std::string key = ctx.readKey(e.key);
            const yaml::Node& v = e.value;
            if (key == "name") g.setName(ctx.readString(v));
            else if (key == "tag") g.setTag(Name(ctx.readString(v)));
            else if (key == "active") g.setActiveFlagForLoad(ctx.readBool(v));
            else if (key == "pos") g.setLocalPosition(ctx.readVec3(v, g.localPosition().z));
            else if (key == "rot") g.setLocalRotation(ctx.readFloat(v));
            else if (key == "scale") {
                if (v.isScalar()) {
                    const float s = ctx.readFloat(v);
                    g.setLocalScale({s, s, s});
                } else {
                    g.setLocalScale(ctx.readVec3(v, 1));
                }
            } else if (key == "size") g.setSize(ctx.readVec2(v));
            else if (key == "components") {
                if (!v.isSequence()) ctx.fail(v, "components must be a list");
                for (const yaml::Node& item : v.items()) loadComponent(g, item, isInstance);
            } else if (key == "children") {
                if (!v.isSequence()) ctx.fail(v, "children must be a list");
                for (const yaml::Node& child : v.items()) {
                    Obj c = buildObject(child);
                    w.attachDetached(g.self(), c);
                }
            } else if (key == "on") {
                if (!v.isMap()) ctx.fail(v, "on must map events to bindings");
                for (const yaml::Entry& event : v.entries()) {
                    bool ok = false;
                    const std::string name = ctx.readKey(event.key);
                    const EventKind k = eventKind(name, ok);
                    if (!ok) ctx.fail(event.key, "unknown event '" + name + "'");
                    if (event.value.isSequence())
                        for (const yaml::Node& b : event.value.items()) loadBinding(g, k, b);
                    else
                        loadBinding(g, k, event.value);
                }
            } else if (key == "prefab" || (key == "override" && isInstance)) {
                continue;  // handled by buildObject
            } else {
                ctx.fail(e.key, "unknown object key '" + key + "'");
            }
        }
    }

    Obj buildObject(const yaml::Node& node) {
        if (!node.isMap()) ctx.fail(node, "an object must be a map");
        if (++ctx.depth > SceneLoader::kMaxDepth)
            ctx.fail(node, "objects nested deeper than " + std::to_string(SceneLoader::kMaxDepth) + " levels");
        Obj o;
        if (const yaml::Node* p = node.find("prefab")) {
            o = instantiatePrefab(ctx.readString(*p), *p);
            applyCommon(*o, node, true);
            if (const yaml::Node* ov = node.find("override")) {
                if (!ov->isMap()) ctx.fail(*ov, "override maps child paths to object fields");
                for (const yaml::Entry& e : ov->entries()) {
                    const std::string path = ctx.readKey(e.key);
                    Obj target = w.findByPath(path, o);
                    if (!target) ctx.fail(e.key, "override path '" + path + "' names no object of the prefab");
                    applyCommon(*target, e.value, true);
                }
            }
        } else {
            if (!node.find("name")) ctx.fail(node, "an object needs a name");
            count(node, true);
            o = w.createDetached("");
            state->created.push_back(o);
            applyCommon(*o, node, false);
        }
        --ctx.depth;
        return o;
    }

    Obj instantiatePrefab(const std::string& name, const yaml::Node& at) {
        const auto catalogue = prefabCatalogue();
        auto it = catalogue.find(name);
        if (it == catalogue.end()) ctx.fail(at, "unknown prefab '" + name + "'");
        if (++prefabDepth > 8) ctx.fail(at, "prefabs nested more than 8 deep (a prefab that contains itself?)");
        std::unique_ptr<yaml::Document> doc;
        try {
            doc = std::make_unique<yaml::Document>(yaml::parse(SceneLoader::readSceneFile(it->second), it->second));
        } catch (const yaml::ParseError& e) {
            throw SceneError(e.what());
        }
        const yaml::Node* object = doc->root().find("object");
        if (!object) throw SceneError(it->second + ":1: a prefab file holds one 'object'");
        // Errors inside the prefab name the prefab's file. The nested builder and its context
        // stay alive with this one, because the deferred fixups point at them.
        auto inner = std::make_unique<SceneLoadContext>(it->second);
        inner->depth = ctx.depth;
        auto sub = std::make_unique<Builder>(Builder{*inner});
        sub->sceneRoots = sceneRoots;
        sub->runtime = runtime;
        sub->state = state;
        sub->prefabDepth = prefabDepth;
        sub->ctxOwner = std::move(inner);
        sub->docOwner = std::move(doc);
        Obj o = sub->buildObject(*object);
        for (auto& f : sub->ctx.fixups()) ctx.defer(std::move(f));
        sub->ctx.fixups().clear();
        keepAlive.push_back(std::move(sub));
        --prefabDepth;
        return o;
    }
};

void discardAll(const std::vector<Obj>& created) {
    for (Obj o : created)
        if (o) World::current().discardDetached(o);
}

std::vector<Obj> runBuild(const yaml::Node& doc, SceneLoadContext& ctx, Builder& b) {
    std::vector<Obj> roots;
    BuildState state;
    b.state = &state;
    std::vector<Obj>& created = state.created;
    try {
        const yaml::Node* objects = doc.find("objects");
        if (!objects || !objects->isSequence())
            throw SceneError(ctx.file() + ":1: a scene file holds a list 'objects'");
        for (const yaml::Entry& e : doc.entries()) {
            const std::string k = ctx.readKey(e.key);
            if (k != "objects") ctx.fail(e.key, "unknown scene key '" + k + "' (objects)");
        }
        // Roots first by name, so that absolute references can find later roots.
        for (const yaml::Node& n : objects->items()) {
            Obj o = b.buildObject(n);
            roots.push_back(o);
            ctx.roots.push_back(o);
        }
        for (size_t i = 0; i < ctx.fixups().size(); ++i) ctx.fixups()[i]();
    } catch (...) {
        discardAll(created);
        throw;
    }
    return roots;
}

}  // namespace

std::string SceneLoader::readSceneFile(const std::string& path) {
    std::error_code ec;
    const auto bytes = fs::file_size(path, ec);
    if (!ec) checkSize(static_cast<size_t>(bytes), path);
    std::ifstream f(path, std::ios::binary);
    if (!f) throw SceneError(path + ": cannot open the file");
    std::stringstream ss;
    ss << f.rdbuf();
    std::string text = ss.str();
    checkSize(text.size(), path);  // a file that grew while it was read
    return text;
}

std::vector<Obj> SceneLoader::build(const std::string& text, const std::string& file) {
    checkSize(text.size(), file);
    yaml::Document doc;
    try {
        doc = yaml::parse(text, file);
    } catch (const yaml::ParseError& e) {
        throw SceneError(e.what());
    }
    SceneLoadContext ctx(file);
    Builder b{ctx};
    b.sceneRoots = &ctx.roots;
    return runBuild(doc.root(), ctx, b);
}

Obj SceneLoader::buildPrefab(const std::string& name) {
    SceneLoadContext ctx("prefab " + name);
    Builder b{ctx};
    b.runtime = true;
    BuildState state;
    b.state = &state;
    std::vector<Obj>& created = state.created;
    const yaml::Node at{};  // from no file: line 0
    try {
        Obj o = b.instantiatePrefab(name, at);
        for (size_t i = 0; i < ctx.fixups().size(); ++i) ctx.fixups()[i]();
        return o;
    } catch (...) {
        discardAll(created);
        throw;
    }
}

}  // namespace engine
