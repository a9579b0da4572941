/*
 * Runs delayed handler calls and coroutine routines against game time. A delayed call waits in a
 * list until runInvokes finds it due; a routine runs at once up to its first wait, which writes
 * the time and frame of its return into the shared state that runRoutines checks. Running code may
 * add calls or routines, so both runners take an entry out of its list first, and they resolve the
 * owner's handle before using the component pointer.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/world.h"

namespace engine {

namespace {
constexpr float kEpsilon = 1e-5f;
}

// Both limits must pass: a wait of 0.5 s begun at time 2 in frame 10 ends in the first run from
// frame 11 on that has reached 2.5. A wait of 0 still lasts until the next frame.
void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    const Time& t = Engine::current().time();
    h.promise().state->wakeAt = t.time + seconds;
    h.promise().state->wakeFrame = t.frameCount + 1;
}

void WaitFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    const Time& t = Engine::current().time();
    h.promise().state->wakeAt = t.time;
    h.promise().state->wakeFrame = t.frameCount + 1;
}

void Scheduler::invoke(Component* c, Name name, float seconds, float now) {
    calls_.push_back({c->gameObject(), c, name, now + std::max(0.0f, seconds), order_++});
}

void Scheduler::cancelInvokes(const Component* c) {
    std::erase_if(calls_, [c](const Call& k) { return k.comp == c; });
}

size_t Scheduler::pendingInvokes(const Component* c) const {
    if (!c) return calls_.size();
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [c](const Call& k) { return k.comp == c; }));
}

void Scheduler::runInvokes(float now) {
    if (calls_.empty()) return;
    World& w = World::current();
    const uint64_t last = order_;
    // Calls made by a handler run in a later frame at the earliest.
    for (;;) {
        auto due = calls_.end();
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (it->order >= last || it->due > now + kEpsilon) continue;
            // Earliest due first, ties in the order they were made: A due at 1, B at 0.5 and C at
            // 1 run as B, A, C. The scan starts over after each call, as a handler may add or
            // cancel calls.
            if (due == calls_.end() || it->due < due->due || (it->due == due->due && it->order < due->order)) due = it;
        }
        if (due == calls_.end()) break;
        Call call = *due;
        calls_.erase(due);
        if (!w.resolve(call.owner)) continue;  // the object is gone: the call ends quietly
        const HandlerInfo* h = call.comp->classInfo().findHandler(call.name);
        if (!h) continue;
        w.guardedFast(call.comp, call.name.str().c_str(), [&] { h->call(call.comp, Arg()); });
    }
}

void Scheduler::start(Component* owner, Routine r, float now) {
    if (!r) return;
    auto state = std::make_shared<RoutineState>();
    // The waits write through the promise's state, so it has to be set before the first resume.
    r.handle().promise().state = state;
    state->leaf = r.handle();
    routines_.push_back({owner->gameObject(), owner, std::move(r), state});
    resume(routines_.back(), now);
    if (routines_.back().state->done) routines_.pop_back();
}

void Scheduler::resume(Running& r, float now) {
    (void)now;
    // Taken before resuming: a routine started inside may grow the vector and leave r dangling,
    // while the state stays put on the heap.
    RoutineState& s = *r.state;
    Component* comp = r.comp;
    World::current().guardedFast(comp, "routine", [&] {
        s.leaf.resume();
        if (s.error) {
            auto e = s.error;
            s.error = nullptr;
            s.done = true;
            std::rethrow_exception(e);
        }
    });
}

void Scheduler::runRoutines(float now, long frame) {
    if (routines_.empty()) return;
    World& w = World::current();
    // Routines started while this runs wait for the next frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        Running& r = routines_[i];
        if (r.state->done) continue;
        if (!w.resolve(r.owner)) {
            r.state->done = true;
            continue;
        }
        if (r.state->wakeFrame > frame || r.state->wakeAt > now + kEpsilon) continue;
        // Move out: resuming may start new routines and grow the vector.
        Running local = std::move(r);
        resume(local, now);
        routines_[i] = std::move(local);
    }
    std::erase_if(routines_, [](const Running& r) { return r.state->done; });
}

void Scheduler::clear() {
    // The order counter runs on, so calls made after a clear inside a handler still count as newer
    // than the limit runInvokes took.
    calls_.clear();
    routines_.clear();
}

void Component::invoke(Name handler, float seconds) {
    Engine& e = Engine::current();
    e.scheduler().invoke(this, handler, seconds, e.time().time);
}

void Component::cancelInvokes() { Engine::current().scheduler().cancelInvokes(this); }

void Component::startRoutine(Routine routine) {
    Engine& e = Engine::current();
    e.scheduler().start(this, std::move(routine), e.time().time);
}

}  // namespace engine
