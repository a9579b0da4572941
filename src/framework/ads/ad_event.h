#pragma once
// The events of the advertising framework: multicast lists of callbacks that take one message.
// Subscribers are called in subscription order; removing a subscriber removes the last added
// entry equal to it. Adding and removing are safe against a concurrent add or remove on the same
// event: each replaces the whole list atomically. Raising calls the subscribers on the caller's
// thread from the list as it was when raising began.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zorvane::Ads::Api {

/// A subscriber: a function with an identity, the object it belongs to and which of its
/// functions it is, so that the same subscriber can be removed again.
class AdEventHandler {
  public:
    using Fn = std::function<void(const std::string&)>;
    AdEventHandler() = default;
    /// A subscriber with an identity of its own (keep a copy to remove it later).
    explicit AdEventHandler(Fn fn) : token_(std::make_shared<const char>(0)), fn_(std::move(fn)) {
        key_ = token_.get();
    }
    /// A subscriber named by (target, key): equal to every handler made with the same pair.
    AdEventHandler(const void* target, const void* key, Fn fn)
        : target_(target), key_(key), fn_(std::move(fn)) {}

    void operator()(const std::string& message) const {
        if (fn_) fn_(message);
    }
    bool operator==(const AdEventHandler& o) const { return target_ == o.target_ && key_ == o.key_; }

  private:
    const void* target_ = nullptr;
    const void* key_ = nullptr;
    std::shared_ptr<const char> token_;
    Fn fn_;
};

/// The add and remove side of an event: what a contract hands out.
class AdEventSlot {
  public:
    AdEventSlot() : list_(std::make_shared<const List>()) {}
    AdEventSlot(const AdEventSlot&) = delete;
    AdEventSlot& operator=(const AdEventSlot&) = delete;

    void add(AdEventHandler h) {
        update([&](List& l) { l.push_back(h); });
    }
    void remove(const AdEventHandler& h) {
        update([&](List& l) {
            for (auto it = l.rbegin(); it != l.rend(); ++it)
                if (*it == h) {
                    l.erase(std::next(it).base());
                    return;
                }
        });
    }
    bool hasSubscribers() const { return !list_.load()->empty(); }

  protected:
    using List = std::vector<AdEventHandler>;
    template <typename F>
    void update(F&& change) {
        std::shared_ptr<const List> seen = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*seen);
            change(*next);
            if (list_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }
    std::atomic<std::shared_ptr<const List>> list_;
};

/// An event owned by the class that raises it.
class AdEvent : public AdEventSlot {
  public:
    /// Calls every subscriber with `message`; a subscriber added or removed meanwhile takes
    /// effect for the next raise.
    void raise(const std::string& message) const {
        const std::shared_ptr<const List> now = list_.load();
        for (const AdEventHandler& h : *now) h(message);
    }
    /// Drops every subscriber.
    void clear() { list_.store(std::make_shared<const List>()); }
};

}  // namespace Zorvane::Ads::Api
