#pragma once
// Calling a callback that may be empty.
#include <functional>
#include <type_traits>

namespace Zorvane::Common::Extentions {

class ActionExtentions {
  public:
    /// Calls `action` with the arguments when it is set; an empty one does nothing.
    template <typename... T>
    static void Raise(const std::function<void(T...)>& action, std::type_identity_t<T>... args) {
        if (action) action(args...);
    }
};

}  // namespace Zorvane::Common::Extentions
