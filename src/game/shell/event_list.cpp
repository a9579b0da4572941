/*
 * Keeps a list of handler calls, read from a scene or added in code, and sends them as messages
 * when its owner raises it. Loading checks classes and handlers at once but finds the target
 * objects later, through a deferred step, so the list is ready to raise only after the deferred
 * work has run. Cloning copies the calls and then redirects the objects in them.
 */
#include "game/shell/event_list.h"

#include <string>

#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/scene_loader.h"
#include "engine/world.h"
#include "engine/yaml/document.h"

namespace game {
using namespace engine;

void EventList::raise() const {
    // Copy: a handler may load a scene or rebuild the holder.
    const std::vector<Call> calls = calls_;
    for (const Call& c : calls)
        if (c.target) world().sendMessage(c.target, c.handler, c.arg, c.cls);
}

void EventList::add(Obj target, const ClassInfo& cls, std::string_view handler, Arg arg) {
    calls_.push_back({target, &cls, Name(std::string(handler)), std::move(arg)});
}

namespace {

// An empty path means the holder, and a path without a leading slash is searched from the holder.
// "/Panel/Close" splits into "Panel" and "Close": the roots of the scene being loaded are tried
// first, so a same-named object elsewhere in the world doesn't win. Without a matching root the
// whole world is searched.
Obj resolvePath(SceneLoadContext& ctx, Obj holder, const std::string& path) {
    if (path.empty()) return holder;
    if (path.front() != '/') return world().findByPath(path, holder);
    const size_t slash = path.find('/', 1);
    const std::string first = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    for (Obj r : ctx.roots)
        if (r->name() == first) return rest.empty() ? r : world().findByPath(rest, r);
    return world().findByPath(path);
}

}  // namespace

void EventList::load(const yaml::Node& n, SceneLoadContext& ctx, Obj holder) {
    calls_.clear();
    if (n.isNull()) return;
    if (!n.isSequence()) ctx.fail(n, "an event list is a list of Class.Handler or { call, target, arg }");
    for (const yaml::Node& item : n.items()) {
        std::string call, target;
        Arg arg;
        if (item.isScalar()) {
            call = item.str();
        } else if (item.isMap()) {
            for (const yaml::Entry& e : item.entries()) {
                const std::string k = ctx.readKey(e.key);
                if (k == "call")
                    call = ctx.readString(e.value);
                else if (k == "target")
                    target = ctx.readString(e.value);
                else if (k == "arg") {
                    const std::string s = ctx.readString(e.value);
                    if (s == "self")
                        arg = Arg(holder);
                    else if (!s.empty() && s.find_first_not_of("-0123456789") == std::string::npos)
                        arg = Arg(ctx.readInt(e.value));
                    else
                        arg = Arg(s);
                } else
                    ctx.fail(e.key, "unknown event key '" + k + "' (call, target, arg)");
            }
        } else {
            ctx.fail(item, "an event is Class.Handler or { call, target, arg }");
        }
        // The first dot splits the call: "ExitPanel.PanelIn" gives the class ExitPanel and the
        // handler PanelIn.
        const size_t dot = call.find('.');
        if (dot == std::string::npos) ctx.fail(item, "event call '" + call + "' must be Class.Handler");
        const ClassInfo* cls = ClassRegistry::find(call.substr(0, dot));
        if (!cls) ctx.fail(item, "unknown component in event call '" + call + "'");
        const Name handler(call.substr(dot + 1));
        if (!cls->findHandler(handler))
            ctx.fail(item, call.substr(0, dot) + " has no handler '" + call.substr(dot + 1) + "'");
        const size_t index = calls_.size();
        calls_.push_back({holder, cls, handler, arg});
        const yaml::Node* at = &item;
        // Deferred because the target may be an object that isn't built yet. The index is captured
        // instead of a pointer, as later push_backs can move the calls. This list must stay at its
        // address, with its calls intact, until the step has run.
        ctx.defer([this, &ctx, index, holder, target, at] {
            Obj t = resolvePath(ctx, holder, target);
            if (!t) ctx.fail(*at, "event target '" + target + "' names no object");
            calls_[index].target = t;
        });
    }
}

void EventList::copyFrom(const EventList& from, const CloneMap& map) {
    calls_ = from.calls_;
    for (Call& c : calls_) {
        c.target = map.map(c.target);
        // Object arguments are mapped like targets, so an argument written as "self" means the
        // clone in the clone's list.
        if (Obj* o = std::get_if<Obj>(&c.arg.value)) *o = map.map(*o);
    }
}

}  // namespace game
