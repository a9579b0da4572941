// Named messages, delayed calls and timed routines, and how they end with their object.
#include "engine/routine.h"
#include "test_support.h"

using namespace engine;

namespace {

// Sends named messages, delayed calls and coroutine routines to components and checks what
// arrives, when, and that nothing arrives after the object is gone. Listener writes each call it
// receives into its list, so the tests can compare both order and arguments. Time passes just
// through the engine's run calls, in fixed steps, and the scheduler's counts show whether finished
// or dropped work is really gone.
class Listener : public Behaviour {
    MEADOW_COMPONENT(Listener)
public:
    std::vector<std::string> got;
    void Ping() { got.push_back("Ping"); }
    void Take(int n) { got.push_back("Take " + std::to_string(n)); }
    void Named(std::string s) { got.push_back("Named " + s); }
    void Who(Obj o) { got.push_back("Who " + (o ? o->name() : std::string("null"))); }
    Routine steps(float a, float b) {
        got.push_back("r0");
        co_await seconds(a);
        got.push_back("r1");
        co_await nextFrame();
        got.push_back("r2");
        // The outer routine stays suspended until the inner one has ended, so "r3" follows "i1".
        co_await inner(b);
        got.push_back("r3");
    }
    Routine inner(float b) {
        got.push_back("i0");
        co_await seconds(b);
        got.push_back("i1");
    }
    static void describe(Describe<Listener>& d) {
        d.handler("Ping", &Listener::Ping).handler("Take", &Listener::Take).handler("Named", &Listener::Named);
        d.handler("Who", &Listener::Who);
    }
};

// Derives from Component directly, so it shows that receiving messages doesn't depend on
// Behaviour.
class Other : public Component {
    MEADOW_COMPONENT(Other)
public:
    int pings = 0;
    void Ping() { ++pings; }
    static void describe(Describe<Other>& d) { d.handler("Ping", &Other::Ping); }
};

class MessagesTest : public testing_support::EngineTest {};

TEST_F(MessagesTest, MessageReachesEveryComponentThatDeclaresTheHandler) {
    Obj o = w().create("O");
    auto* l = o->addComponent<Listener>();
    auto* other = o->addComponent<Other>();
    // The result is the number of handlers called, here one on each component.
    EXPECT_EQ(w().sendMessage(o, "Ping"), 2);
    EXPECT_EQ(w().sendMessage(o, "Nobody"), 0);  // no handler is fine
    w().sendMessage(o, "Take", Arg(5));
    w().sendMessage(o, "Named", Arg("Reception"));
    w().sendMessage(o, "Who", Arg(o));
    w().sendMessage(o, "Who");  // a missing argument reads as its default
    EXPECT_EQ(l->got, (std::vector<std::string>{"Ping", "Take 5", "Named Reception", "Who O", "Who null"}));
    EXPECT_EQ(other->pings, 1);
    // A class as last argument limits the message to components of that class.
    EXPECT_EQ(w().sendMessage(o, "Ping", {}, &Other::staticClass()), 1);
    EXPECT_EQ(w().sendMessage(Obj(), "Ping"), 0);
}

TEST_F(MessagesTest, DelayedCallsRunOnGameTimeAndCancel) {
    Obj o = w().create("O");
    auto* l = o->addComponent<Listener>();
    l->invoke("Ping", 1.0f);
    l->invoke("Take", 0.5f);
    // 0.45 s is short of both calls; 0.1 s more passes the one due at 0.5 s but not the one at 1
    // s.
    e->runFor(0.45f);
    EXPECT_TRUE(l->got.empty());
    e->runFor(0.1f);
    // invoke() was given no argument, so Take receives 0.
    EXPECT_EQ(l->got, (std::vector<std::string>{"Take 0"}));
    l->cancelInvokes();
    e->runFor(1.0f);
    EXPECT_EQ(l->got.size(), 1u);
    EXPECT_EQ(e->scheduler().pendingInvokes(), 0u);
}

TEST_F(MessagesTest, DelayedCallEndsQuietlyWhenItsObjectIsDestroyed) {
    Obj o = w().create("O");
    o->addComponent<Listener>()->invoke("Ping", 0.5f);
    w().destroy(o);
    e->runFor(1.0f);  // would crash on a dangling component
    EXPECT_EQ(e->scheduler().pendingInvokes(), 0u);
}

TEST_F(MessagesTest, RoutineWaitsSecondsFramesAndNestedRoutines) {
    Obj o = w().create("O");
    auto* l = o->addComponent<Listener>();
    l->startRoutine(l->steps(1.0f, 0.5f));
    EXPECT_EQ(l->got, (std::vector<std::string>{"r0"}));  // runs at once up to its first wait
    e->runFor(0.95f);
    EXPECT_EQ(l->got.size(), 1u);
    // Which frame ends the wait depends on rounding of the summed steps. Going frame by frame
    // stops right at "r1", so that the single frame below tests the next-frame wait alone.
    for (int i = 0; i < 10 && l->got.size() == 1; ++i) e->runFrames(1);
    EXPECT_EQ(l->got, (std::vector<std::string>{"r0", "r1"}));
    e->runFrames(1);  // after the wait for the next frame, the nested routine starts at once
    EXPECT_EQ(l->got, (std::vector<std::string>{"r0", "r1", "r2", "i0"}));
    e->runFor(0.6f);
    EXPECT_EQ(l->got, (std::vector<std::string>{"r0", "r1", "r2", "i0", "i1", "r3"}));
    EXPECT_EQ(e->scheduler().routineCount(), 0u);
}

TEST_F(MessagesTest, RoutineEndsWhenItsObjectIsDestroyed) {
    Obj o = w().create("O");
    auto* l = o->addComponent<Listener>();
    l->startRoutine(l->steps(1.0f, 1.0f));
    e->runFor(0.5f);
    w().destroy(o);
    // Longer than both waits together, so a surviving routine would have had time to finish.
    e->runFor(3.0f);
    EXPECT_EQ(e->scheduler().routineCount(), 0u);
}

}  // namespace
