#pragma once
// Timed routines as C++20 coroutines:
//   engine::Routine StopAnim(Obj a) { co_await engine::seconds(3); ...; co_await other(); }
// Started with Component::startRoutine; a routine ends quietly when its owner object is destroyed.
#include <coroutine>
#include <exception>
#include <memory>

namespace engine {

/// Shared by a routine and the routines it awaits: what the scheduler waits for.
struct RoutineState {
    std::coroutine_handle<> leaf;  ///< innermost routine to resume
    float wakeAt = 0;              ///< game time at which to resume
    long wakeFrame = 0;            ///< first frame in which it may resume
    bool done = false;
    std::exception_ptr error;
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    p.state->leaf = p.parent;
                    return p.parent;
                }
                p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            if (state) state->error = std::current_exception();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { reset(); }

    /// Awaiting a routine runs it to its end before the awaiting routine goes on.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        auto& child = h_.promise();
        child.state = awaiting.promise().state;
        child.parent = awaiting;
        child.state->leaf = h_;
        return h_;
    }
    void await_resume() const noexcept {}

    Handle handle() const { return h_; }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = nullptr;
    }
    Handle h_;
};

/// Pause the routine for `s` seconds of game time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds seconds(float s) { return {s}; }

/// Pause the routine until the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitFrame nextFrame() { return {}; }

}  // namespace engine
