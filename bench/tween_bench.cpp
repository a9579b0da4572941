// Per-frame cost of the tween service: value tweens and move tweens advanced once per frame (move
// tweens on roots and under a canvas scaled 0.01, as the game's UI), and start() of a move tween
// that replaces a running one. Heap allocations of the frame thread are counted by the replaced
// global operator new below; in steady state there should be none.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/register.h"

#include "alloc_counter.h"

using namespace engine;

namespace {

constexpr int kTweens = 64000;
constexpr float kFrameSeconds = 1.0f / 60.0f;
/// Seconds; at 60 frames a second no tween ends during any run (60 million frames).
constexpr float kLongDuration = 1e6f;

std::unique_ptr<Engine> makeEngine() {
    log::init({}, true);
    registerEngineComponents();
    EngineConfig config;
    config.assetsRoot = MEADOW_ASSETS_DIR;
    config.fixedStep = kFrameSeconds;
    config.loadCatalogue = false;
    return std::make_unique<Engine>(config);
}

/// The parent for tweened objects: none (depth 0), a canvas scaled 0.01, then panels below it.
Obj makeParents(World& world, int depth) {
    Obj parent;
    for (int level = 0; level < depth; ++level) {
        parent = world.create(level == 0 ? "Canvas" : "Panel" + std::to_string(level), parent);
        if (level == 0)
            parent->setLocalScale({0.01f, 0.01f, 1});
        else
            parent->setLocalPosition({40, -25, 0});
    }
    return parent;
}

std::vector<Obj> makeObjects(World& world, int count, Obj parent) {
    std::vector<Obj> objects;
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        objects.push_back(world.create("Item" + std::to_string(i), parent));
        objects.back()->setLocalPosition({static_cast<float>(i % 200), static_cast<float>(i / 200), 0});
    }
    return objects;
}

TweenRequest moveRequest(Obj target, float x) {
    TweenRequest r{target, TweenKind::Move, {x, 3, 0}};
    r.duration = kLongDuration;
    return r;
}

/// Nanoseconds per item as a counter: the inverse of the item rate.
benchmark::Counter perItem(double items) {
    return benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Times advance() over the running tweens and reports the cost per tween and allocations per frame.
void measureAdvance(benchmark::State& state, TweenService& tweens) {
    tweens.advance(kFrameSeconds);  // the first advance clears the started-this-frame flags
    const size_t running = tweens.activeCount();
    const long allocationsBefore = t_allocations;
    for (auto _ : state) tweens.advance(kFrameSeconds);
    const long allocations = t_allocations - allocationsBefore;
    if (tweens.activeCount() != running) state.SkipWithError("tweens ended during the measurement");
    const double items = static_cast<double>(state.iterations()) * static_cast<double>(running);
    state.SetItemsProcessed(static_cast<int64_t>(items));
    state.counters["time_per_tween"] = perItem(items);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_AdvanceValueTweens(benchmark::State& state) {
    auto engine = makeEngine();
    TweenService& tweens = engine->tweens();
    tweens.reserve(kTweens);
    for (Obj o : makeObjects(engine->world(), kTweens, {})) {
        TweenRequest r{o, TweenKind::Value};
        r.fromValue = 0;
        r.toValue = 1;
        r.duration = kLongDuration;
        tweens.start(r);
    }
    measureAdvance(state, tweens);
}
BENCHMARK(BM_AdvanceValueTweens)->Unit(benchmark::kMicrosecond);

// Depth 0: roots; 1: children of the scaled canvas; 3: two panels further down.
void BM_AdvanceMoveTweens(benchmark::State& state) {
    auto engine = makeEngine();
    TweenService& tweens = engine->tweens();
    tweens.reserve(kTweens);
    const Obj parent = makeParents(engine->world(), static_cast<int>(state.range(0)));
    for (Obj o : makeObjects(engine->world(), kTweens, parent)) tweens.start(moveRequest(o, 5));
    measureAdvance(state, tweens);
}
BENCHMARK(BM_AdvanceMoveTweens)->ArgName("depth")->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// Every object already runs a move tween; each start() asks for a different end point, so it
// replaces the running tween (an identical request would be dropped instead).
void BM_StartReplacingMoveTween(benchmark::State& state) {
    constexpr int kObjects = 1000;
    auto engine = makeEngine();
    TweenService& tweens = engine->tweens();
    const Obj parent = makeParents(engine->world(), static_cast<int>(state.range(0)));
    std::vector<TweenRequest> requests;
    for (Obj o : makeObjects(engine->world(), kObjects, parent)) requests.push_back(moveRequest(o, 5));
    for (const TweenRequest& r : requests) tweens.start(r);
    tweens.advance(kFrameSeconds);

    float x = 5;
    const long allocationsBefore = t_allocations;
    for (auto _ : state) {
        x = -x;
        for (TweenRequest& r : requests) {
            r.to.x = x;
            benchmark::DoNotOptimize(tweens.start(r));
        }
    }
    const long allocations = t_allocations - allocationsBefore;
    if (tweens.activeCount() != kObjects) state.SkipWithError("start() did not replace the running tween");
    const double starts = static_cast<double>(state.iterations()) * kObjects;
    state.SetItemsProcessed(static_cast<int64_t>(starts));
    state.counters["time_per_start"] = perItem(starts);
    state.counters["allocs_per_start"] = static_cast<double>(allocations) / starts;
}
BENCHMARK(BM_StartReplacingMoveTween)->ArgName("depth")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
