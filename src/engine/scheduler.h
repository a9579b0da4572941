#pragma once
// Delayed calls (named handlers after some game seconds) and timed routines. Both hold the
// owner's handle and end quietly when the owner object is gone.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {

class Scheduler {
public:
    /// Calls handler `name` of component c after `seconds` of game time (0 = next stage run).
    void invoke(Component* c, Name name, float seconds, float now);
    void cancelInvokes(const Component* c);
    /// Number of pending delayed calls of c (all components when null).
    size_t pendingInvokes(const Component* c = nullptr) const;
    /// Starts the routine at once (it runs until its first wait).
    void start(Component* owner, Routine r, float now);
    /// Runs the delayed calls that are due at game time `now`.
    void runInvokes(float now);
    /// Resumes routines whose wait is over.
    void runRoutines(float now, long frame);
    size_t routineCount() const { return routines_.size(); }
    void clear();

private:
    struct Call {
        Obj owner;
        Component* comp;
        Name name;
        float due;
        uint64_t order;
    };
    struct Running {
        Obj owner;
        Component* comp;
        Routine root;
        std::shared_ptr<RoutineState> state;
    };
    void resume(Running& r, float now);
    std::vector<Call> calls_;
    std::vector<Running> routines_;
    uint64_t order_ = 0;
};

}  // namespace engine
