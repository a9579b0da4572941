// The tween service's rules: ease curves, replacement, identical requests, value tweens, stop-all,
// loops, completion and update messages, and no heap allocation in steady state.
#include <atomic>
#include <cstdlib>
#include <new>

#include "test_support.h"

// Counting replacements of the global allocation functions (malloc-backed on purpose). Only the
// thread that switches counting on counts: the engine's own threads (the asset scan) do not.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> g_allocs{0};
// True just around the measured cycle of the last test, so allocations made by its setup and its
// checks stay out of the count.
static thread_local bool g_counting = false;

void* operator new(std::size_t n) {
    if (g_counting) ++g_allocs;
    // malloc may return null for zero bytes, which would look like a failure here, so at least one
    // byte is asked for.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

// Records the messages tweens send. The three completion handlers differ in their parameter, so
// the text in done shows which one ran and with what.
class Sink : public Component {
    MEADOW_COMPONENT(Sink)
public:
    std::vector<std::string> done;
    std::vector<float> values;
    void OnComplete() { done.push_back("plain"); }
    void OnCompleteInt(int n) { done.push_back("int " + std::to_string(n)); }
    void OnCompleteObj(Obj o) { done.push_back("obj " + (o ? o->name() : std::string("null"))); }
    void OnUpdate(float v) { values.push_back(v); }
    static void describe(Describe<Sink>& d) {
        d.handler("OnComplete", &Sink::OnComplete)
            .handler("OnCompleteInt", &Sink::OnCompleteInt)
            .handler("OnCompleteObj", &Sink::OnCompleteObj)
            .handler("OnUpdate", &Sink::OnUpdate);
    }
};

class TweenTest : public testing_support::EngineTest {
protected:
    TweenTest() {
        target = w().create("T");
        // The receiver is a separate object, so it can outlive the tween's target when a test
        // destroys that.
        sinkObj = w().create("Sink");
        sink = sinkObj->addComponent<Sink>();
    }
    TweenRequest move(Vec3 to, float time) {
        TweenRequest r{target, TweenKind::Move, to};
        r.duration = time;
        return r;
    }
    Obj target, sinkObj;
    Sink* sink;
};

TEST(Ease, SpringFollowsItsFormulaOvershootsAndEndsExactly) {
    // k(v) = (sin(v*pi*(0.2 + 2.5 v^3)) * (1 - v)^2.2 + v) * (1 + 1.2 (1 - v))
    const struct {
        float v, k;
    } table[] = {{0.0f, 0.0f}, {0.25f, 0.6633f}, {0.5f, 1.0510f}, {0.75f, 0.9863f}, {0.9f, 1.0042f}, {1.0f, 1.0f}};
    for (const auto& row : table) {
        const double v = row.v;
        // At v = 0 both terms in the first bracket are 0. At v = 1 the factor (1 - v) removes the
        // sine and the last bracket is 1, which leaves exactly 1.
        const double k = (std::sin(v * M_PI * (0.2 + 2.5 * v * v * v)) * std::pow(1 - v, 2.2) + v) * (1 + 1.2 * (1 - v));
        EXPECT_NEAR(easeValue(Ease::Spring, 0, 1, row.v), k, 1e-5) << "v=" << row.v;
        // Compares the formula written here with fixed values, so a slip in it can't go unnoticed
        // by matching the same slip in the engine.
        EXPECT_NEAR(k, row.k, 2e-3) << "v=" << row.v;
    }
    EXPECT_EQ(easeValue(Ease::Spring, 2, 5, 1.0f), 5.0f);
    EXPECT_EQ(easeValue(Ease::Spring, 2, 5, 1.5f), 5.0f);  // clamped
    // A quarter of the way from 2 to 4 is 2.5.
    EXPECT_FLOAT_EQ(easeValue(Ease::Linear, 2, 4, 0.25f), 2.5f);
}

TEST_F(TweenTest, PopUpStartsAtZeroThisFrameAndSettlesOnOneAfterItsTime) {
    target->setLocalScale({0, 0, 0});
    e->tweens().beginFrame();  // as inside a frame: the first advance is the next frame's
    TweenRequest r{target, TweenKind::Scale, {1, 1, 1}};
    r.ease = Ease::Spring;
    r.duration = 1;
    e->tweens().start(r);
    e->tweens().advance(1 / 60.f);
    // The first advance after start() doesn't move the tween, so the object stays at scale zero
    // for this frame.
    EXPECT_EQ(target->localScale().x, 0);
    float peak = 0;
    // 59 steps leave the tween one short of its second; the step after the loop completes it.
    for (int i = 0; i < 59; ++i) {
        e->tweens().advance(1 / 60.f);
        peak = std::max(peak, target->localScale().x);
    }
    EXPECT_GT(peak, 1.05f);  // the spring overshoots 1 before it settles
    e->tweens().advance(1 / 60.f);
    // Exact equality on purpose: the end value is set as given, not approached.
    EXPECT_EQ(target->localScale().x, 1.0f);
    EXPECT_FALSE(e->tweens().isTweening(target));
}

TEST_F(TweenTest, SameKindReplacesUnlessIdenticalAndValueTweensAreExempt) {
    TweenRequest a = move({10, 0, 0}, 1);
    a.onComplete = "OnComplete";
    a.completeTarget = sinkObj;
    EXPECT_NE(e->tweens().start(a), 0u);
    e->tweens().advance(0.5f);
    // start() gives 0 for a dropped request and another number for an accepted one.
    EXPECT_EQ(e->tweens().start(a), 0u);  // identical: dropped, the running one goes on
    e->tweens().advance(0.5f);
    EXPECT_FLOAT_EQ(target->position().x, 10);
    // One completion after 0.5 + 0.5 s shows that the dropped request neither restarted the tween
    // nor added a second one.
    EXPECT_EQ(sink->done, (std::vector<std::string>{"plain"}));

    // Accepted this time, because the earlier identical tween has ended.
    e->tweens().start(a);
    e->tweens().advance(0.5f);
    TweenRequest b = move({0, 4, 0}, 1);
    e->tweens().start(b);  // replaces a without its completion
    e->tweens().advance(1.0f);
    // Still the one entry from the first run: enough time has passed for a to finish, so it would
    // have reported had it not been replaced.
    EXPECT_EQ(sink->done.size(), 1u);
    EXPECT_NEAR(target->position().y, 4, 1e-5);
    EXPECT_EQ(e->tweens().activeCount(), 0u);

    // With a value tween on the object, move tweens stack instead of replacing.
    TweenRequest v{target, TweenKind::Value};
    v.fromValue = 0;
    v.toValue = 1;
    v.duration = 5;
    e->tweens().start(v);
    e->tweens().start(move({1, 1, 0}, 1));
    e->tweens().start(move({2, 2, 0}, 1));
    // The value tween and both moves are running.
    EXPECT_EQ(e->tweens().activeCount(), 3u);
}

TEST_F(TweenTest, StopAllEndsWithoutCompletionAndLoopsRestartFromTheStart) {
    target->setPosition({0, 0, 0});
    TweenRequest r = move({2, 0, 0}, 1);
    r.loop = true;
    r.onComplete = "OnComplete";
    r.completeTarget = sinkObj;
    e->tweens().start(r);
    e->tweens().advance(0.5f);
    EXPECT_NEAR(target->position().x, 1, 1e-5);
    // 0.5 + 0.75 = 1.25 s, which is 0.25 s into the second run and so x = 0.25 * 2 = 0.5.
    e->tweens().advance(0.75f);  // wrapped: a quarter into the second run
    EXPECT_NEAR(target->position().x, 0.5f, 1e-4);
    e->tweens().stopAll(target);
    e->tweens().advance(1);
    EXPECT_TRUE(sink->done.empty());
    // Stopping leaves the object where it was, neither at the end nor back at the start.
    EXPECT_NEAR(target->position().x, 0.5f, 1e-4);
}

TEST_F(TweenTest, CompletionCarriesItsParameterAndValueTweensReportEveryFrame) {
    TweenRequest a = move({1, 0, 0}, 0.1f);
    a.onComplete = "OnCompleteInt";
    a.completeTarget = sinkObj;
    a.completeParam = Arg(3);
    e->tweens().start(a);
    TweenRequest b{sinkObj, TweenKind::Scale, {2, 2, 2}};
    b.duration = 0.1f;
    b.onComplete = "OnCompleteObj";
    b.completeTarget = sinkObj;
    b.completeParam = Arg(target);
    e->tweens().start(b);
    TweenRequest v{target, TweenKind::Value};
    v.fromValue = 0;
    v.toValue = 1;
    v.duration = 0.1f;
    v.onUpdate = "OnUpdate";
    v.updateTarget = sinkObj;
    v.onComplete = "NoSuchHandler";  // ignored
    v.completeTarget = sinkObj;
    e->tweens().start(v);
    // Four steps of 0.025 s make up the whole 0.1 s, so the value tween reports about 0.25, 0.5,
    // 0.75 and 1.
    for (int i = 0; i < 4; ++i) e->tweens().advance(0.025f);
    // Both completions arrive in the order the tweens were started.
    EXPECT_EQ(sink->done, (std::vector<std::string>{"int 3", "obj T"}));
    ASSERT_EQ(sink->values.size(), 4u);
    EXPECT_NEAR(sink->values[0], 0.25f, 1e-5);
    EXPECT_NEAR(sink->values[3], 1.0f, 1e-5);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectEndsQuietly) {
    TweenRequest a = move({1, 0, 0}, 1);
    a.onComplete = "OnComplete";
    a.completeTarget = sinkObj;
    e->tweens().start(a);
    w().destroy(target);
    e->runFrames(2);
    EXPECT_EQ(e->tweens().activeCount(), 0u);
    // The receiver is still alive, so the empty list means that the completion was dropped and not
    // that nobody could take it.
    EXPECT_TRUE(sink->done.empty());
}

TEST_F(TweenTest, SteadyStateAllocatesNothing) {
    std::vector<Obj> objs;
    for (int i = 0; i < 200; ++i) objs.push_back(w().create("o"));
    auto cycle = [&] {
        for (size_t i = 0; i < objs.size(); ++i) {
            TweenRequest r{objs[i], i % 2 ? TweenKind::Move : TweenKind::Scale, {1, 2, 0}};
            r.duration = 0.05f;
            r.onComplete = "OnCompleteObj";
            r.completeTarget = sinkObj;
            r.completeParam = Arg(objs[i]);
            e->tweens().start(r);
        }
        // Four steps of 1/60 s come to about 0.067 s, more than the 0.05 s duration, so the tweens
        // finish within their cycle and the next one starts afresh.
        for (int f = 0; f < 4; ++f) e->tweens().advance(1 / 60.f);
    };
    cycle();  // warm up the pools
    sink->done.clear();
    // Room for more than the 200 completions of a cycle, so that growth of this list isn't counted
    // against the service.
    sink->done.reserve(1000);
    g_allocs = 0;
    g_counting = true;
    cycle();
    g_counting = false;
    // Only the sink's own strings allocate; the service itself does not.
    const long sinkStrings = static_cast<long>(sink->done.size());
    // Allows one allocation for each recorded string. Anything beyond that has to come from
    // starting, advancing or completing the tweens.
    EXPECT_LE(g_allocs.load(), sinkStrings) << "tween service allocated";
}

}  // namespace
