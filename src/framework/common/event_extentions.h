#pragma once
// Raising an event handler (a sender and an argument object) that may be empty.
#include <functional>
#include <type_traits>

namespace Zorvane::Common::Extentions {

/// The argument object of a plain event.
struct EventArgs {};
/// An event handler: the sender (may be null) and the argument object.
template <typename T = EventArgs>
using EventHandler = std::function<void(const void* sender, const T& args)>;

class EventExtentions {
  public:
    /// Calls `eventHandler` with sender and args when it is set.
    template <typename T>
    static void Raise(const EventHandler<T>& eventHandler, const void* sender,
                      const std::type_identity_t<T>& args) {
        if (eventHandler) eventHandler(sender, args);
    }
    /// The same without a sender.
    template <typename T>
    static void Raise(const EventHandler<T>& eventHandler, const std::type_identity_t<T>& args) {
        if (eventHandler) eventHandler(nullptr, args);
    }
};

}  // namespace Zorvane::Common::Extentions
