#pragma once
// A designer-bound list of handler calls that a component raises itself (a drag component's
// "on drag", a button's "on click", "after an unlock"). Written in a scene like an object's event
// bindings: a list of `Class.Handler` or `{ call: Class.Handler, target: PATH, arg: ... }`;
// a target left out means the object holding the component.
#include <string_view>
#include <vector>

#include "engine/arg.h"
#include "engine/handle.h"
#include "engine/name.h"

namespace engine {
class ClassInfo;
class CloneMap;
class SceneLoadContext;
namespace yaml {
class Node;
}
}  // namespace engine

namespace game {

class EventList {
  public:
    struct Call {
        engine::Obj target;
        const engine::ClassInfo* cls = nullptr;
        engine::Name handler;
        engine::Arg arg;
    };

    /// True when at least one handler is bound.
    bool bound() const { return !calls_.empty(); }
    /// Calls every bound handler in order; targets that are gone are skipped.
    void raise() const;
    /// Adds a call (for components built in code).
    void add(engine::Obj target, const engine::ClassInfo& cls, std::string_view handler,
             engine::Arg arg = {});
    /// Reads the list from a scene file; holder is the object of the component.
    void load(const engine::yaml::Node& n, engine::SceneLoadContext& ctx, engine::Obj holder);
    /// Copies another list for a clone, pointing targets inside the cloned subtree into the copy.
    void copyFrom(const EventList& from, const engine::CloneMap& map);

  private:
    std::vector<Call> calls_;
};

}  // namespace game
