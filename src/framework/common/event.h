#pragma once
// Framework events: multicast lists of callbacks. Adding and removing replace the whole list
// atomically (compare-and-swap), so a subscriber may come or go from any thread, and raising
// calls a snapshot: callbacks added or removed during a raise take effect at the next one.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Zorvane::Common::Api {

template <typename... A>
class Event {
  public:
    using Callback = std::function<void(A...)>;
    /// Identifies one subscription, for Remove.
    using Subscription = uint64_t;

    Event() : _list(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Subscribes `callback` (an empty one is ignored and gets 0).
    Subscription Add(Callback callback) {
        if (!callback) return 0;
        const Subscription id = _next.fetch_add(1) + 1;
        update([&](List& l) { l.emplace_back(id, callback); });
        return id;
    }
    /// Unsubscribes; an unknown id does nothing.
    void Remove(Subscription id) {
        update([&](List& l) { std::erase_if(l, [id](const auto& e) { return e.first == id; }); });
    }
    bool HasSubscribers() const { return !_list.load()->empty(); }
    /// Calls every subscriber, in the order they subscribed.
    void Raise(A... args) const {
        const std::shared_ptr<const List> snapshot = _list.load();
        for (const auto& e : *snapshot) e.second(args...);
    }

  private:
    using List = std::vector<std::pair<Subscription, Callback>>;
    template <typename F>
    void update(F&& change) {
        std::shared_ptr<const List> seen = _list.load();
        for (;;) {
            auto next = std::make_shared<List>(*seen);
            change(*next);
            if (_list.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }
    std::atomic<std::shared_ptr<const List>> _list;
    std::atomic<Subscription> _next{0};
};

}  // namespace Zorvane::Common::Api
