/*
 * Reads, prints and copies component fields through their descriptions, without knowing the
 * component types. A ClassInfo lists fields and handlers, and the registry finds it by name.
 * fieldNumber() and fieldText() resolve a field and an index to an address with valuePtr(), then
 * switch on the field's kind to cast and format it; copyFields() works the same way on two
 * components, sending references through a CloneMap. The casts rely on the kind, so a FieldInfo
 * must name the type its accessors really return.
 */
#include "engine/reflect.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/reflect_ops.h"
#include "engine/world.h"

namespace engine {

const char* toString(FieldKind k) {
    switch (k) {
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::Bool: return "bool";
        case FieldKind::String: return "string";
        case FieldKind::Vec2: return "vec2";
        case FieldKind::Vec3: return "vec3";
        case FieldKind::Color: return "color";
        case FieldKind::Sprite: return "picture";
        case FieldKind::Clip: return "sound clip";
        case FieldKind::Object: return "object reference";
        case FieldKind::ComponentRef: return "component reference";
    }
    return "?";
}

// With duplicate names the first field wins, unlike findHandler(), where the last one does.
const FieldInfo* ClassInfo::findField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* ClassInfo::findHandler(Name n) const {
    auto it = handlerIndex_.find(n.id());
    return it == handlerIndex_.end() ? nullptr : &handlers[it->second];
}

bool ClassInfo::isA(const ClassInfo& other) const {
    if (this == &other) return true;
    return std::any_of(bases.begin(), bases.end(), [&](const ClassInfo* b) { return b->isA(other); });
}

// Maps name ids to positions: a base handler at 0 and a derived one of the same name at 3 leave
// index 3. Call it after the last handler is added, since findHandler() reads only this index.
void ClassInfo::finish() {
    // A derived class's handler of the same name wins over its base's (it is added later).
    for (size_t i = 0; i < handlers.size(); ++i) handlerIndex_[handlers[i].name.id()] = i;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) out += fmt::format("\\u{:04x}", static_cast<unsigned char>(ch));
                else out += ch;
        }
    }
    return out + "\"";
}

namespace {
// Built on first use, so add() works even when called from another file's static initializer.
// std::less<> lets find() take a string_view without building a string.
std::map<std::string, const ClassInfo*, std::less<>>& registry() {
    static std::map<std::string, const ClassInfo*, std::less<>> r;
    return r;
}

void copyValue(const FieldInfo& f, void* dst, const void* src, const CloneMap& map) {
    switch (f.kind) {
        case FieldKind::Int: *static_cast<int*>(dst) = *static_cast<const int*>(src); break;
        case FieldKind::Float: *static_cast<float*>(dst) = *static_cast<const float*>(src); break;
        case FieldKind::Bool: *static_cast<bool*>(dst) = *static_cast<const bool*>(src); break;
        case FieldKind::String:
            *static_cast<std::string*>(dst) = *static_cast<const std::string*>(src);
            break;
        case FieldKind::Vec2: *static_cast<Vec2*>(dst) = *static_cast<const Vec2*>(src); break;
        case FieldKind::Vec3: *static_cast<Vec3*>(dst) = *static_cast<const Vec3*>(src); break;
        case FieldKind::Color: *static_cast<Color*>(dst) = *static_cast<const Color*>(src); break;
        case FieldKind::Sprite: *static_cast<Sprite*>(dst) = *static_cast<const Sprite*>(src); break;
        case FieldKind::Clip: *static_cast<AudioClip*>(dst) = *static_cast<const AudioClip*>(src); break;
        case FieldKind::Object: *static_cast<Obj*>(dst) = map.map(*static_cast<const Obj*>(src)); break;
        case FieldKind::ComponentRef: {
            Component* c = f.getRef(src);
            Obj o = f.getRefObj(src);
            Component* mc = c ? map.map(c) : nullptr;
            // The object comes from the mapped component so the two stay together; with none, the
            // source's object handle is kept beside a null component.
            f.setRef(dst, mc ? mc->gameObject() : o, mc);
            break;
        }
    }
}

std::string objPath(Obj o) {
    GameObject* g = o.get();
    return g ? g->path() : std::string();
}

std::string valueJson(const FieldInfo& f, const void* p) {
    switch (f.kind) {
        case FieldKind::Int: return std::to_string(*static_cast<const int*>(p));
        case FieldKind::Float: return fmt::format("{}", *static_cast<const float*>(p));
        case FieldKind::Bool: return *static_cast<const bool*>(p) ? "true" : "false";
        case FieldKind::String: return jsonString(*static_cast<const std::string*>(p));
        case FieldKind::Vec2: {
            auto v = *static_cast<const Vec2*>(p);
            return fmt::format("[{}, {}]", v.x, v.y);
        }
        case FieldKind::Vec3: {
            auto v = *static_cast<const Vec3*>(p);
            return fmt::format("[{}, {}, {}]", v.x, v.y, v.z);
        }
        case FieldKind::Color: {
            auto c = *static_cast<const Color*>(p);
            return fmt::format("[{}, {}, {}, {}]", c.r, c.g, c.b, c.a);
        }
        case FieldKind::Sprite: return jsonString(static_cast<const Sprite*>(p)->name());
        case FieldKind::Clip: return jsonString(static_cast<const AudioClip*>(p)->name());
        case FieldKind::Object: {
            Obj o = *static_cast<const Obj*>(p);
            return o ? jsonString(objPath(o)) : "null";
        }
        case FieldKind::ComponentRef: {
            // Judged by the component, not the object: a reference that yields no component prints
            // null even when its object is alive.
            Obj o = f.getRef(p) ? f.getRefObj(p) : Obj();
            return o ? jsonString(objPath(o)) : "null";
        }
    }
    return "null";
}

// Gives plain text where valueJson() gives JSON: a string Tree comes without quotes, and a null
// reference is empty rather than null. Other kinds print the same in both.
std::string valueText(const FieldInfo& f, const void* p) {
    switch (f.kind) {
        case FieldKind::String: return *static_cast<const std::string*>(p);
        case FieldKind::Sprite: return static_cast<const Sprite*>(p)->name();
        case FieldKind::Clip: return static_cast<const AudioClip*>(p)->name();
        case FieldKind::Object: return objPath(*static_cast<const Obj*>(p));
        case FieldKind::ComponentRef: return f.getRef(p) ? objPath(f.getRefObj(p)) : std::string();
        default: return valueJson(f, p);
    }
}

// A plain field accepts only a negative index, meaning the field itself; an array of 3 accepts 0
// to 2. Anything else gives null, which callers must handle. The const_cast is for accessors that
// take a non-const pointer; callers only read through the result.
const void* valuePtr(const Component& c, const FieldInfo& f, int index) {
    auto* cc = const_cast<Component*>(&c);
    if (!f.isArray) return index < 0 ? f.addr(cc) : nullptr;
    if (index < 0 || static_cast<size_t>(index) >= f.size(cc)) return nullptr;
    return f.elem(cc, index);
}
}  // namespace

// Keeps the pointer, so info must outlive the registry's use. A second class of the same name
// replaces the first.
void ClassRegistry::add(const ClassInfo& info) { registry()[info.name] = &info; }

const ClassInfo* ClassRegistry::find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::all() {
    std::vector<const ClassInfo*> out;
    for (auto& [n, c] : registry()) out.push_back(c);
    return out;
}

void copyFields(const Component& from, Component& to, const CloneMap& map) {
    auto* src = const_cast<Component*>(&from);
    // The fields come from the source's class, so the target must be of that class or derived from
    // it.
    for (const FieldInfo& f : from.classInfo().fields) {
        if (f.isArray) {
            const size_t n = f.size(src);
            // Sized before copying, so each element has an address in the target and surplus ones
            // disappear.
            f.resize(&to, n);
            for (size_t i = 0; i < n; ++i) copyValue(f, f.elem(&to, i), f.elem(src, i), map);
        } else {
            copyValue(f, f.addr(&to), f.addr(src), map);
        }
    }
}

std::string fieldToJson(const Component& c, const FieldInfo& f) {
    auto* cc = const_cast<Component*>(&c);
    if (!f.isArray) return valueJson(f, f.addr(cc));
    std::string out = "[";
    const size_t n = f.size(cc);
    for (size_t i = 0; i < n; ++i) {
        if (i) out += ", ";
        out += valueJson(f, f.elem(cc, i));
    }
    return out + "]";
}

std::optional<double> fieldNumber(const Component& c, const FieldInfo& f, int index) {
    // An array without an index counts as its length: 3 elements give 3.0.
    if (f.isArray && index < 0) return static_cast<double>(f.size(const_cast<Component*>(&c)));
    const void* p = valuePtr(c, f, index);
    if (!p) return std::nullopt;
    switch (f.kind) {
        case FieldKind::Int: return *static_cast<const int*>(p);
        case FieldKind::Float: return *static_cast<const float*>(p);
        case FieldKind::Bool: return *static_cast<const bool*>(p) ? 1.0 : 0.0;
        default: return std::nullopt;
    }
}

std::string fieldText(const Component& c, const FieldInfo& f, int index) {
    const void* p = valuePtr(c, f, index);
    // No address means either a whole array, printed as JSON, or a bad index, which gives an empty
    // text.
    if (!p) return f.isArray && index < 0 ? fieldToJson(c, f) : std::string();
    return valueText(f, p);
}

}  // namespace engine
