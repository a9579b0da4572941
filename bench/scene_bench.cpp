// Scene costs: loading a generated 2,000-object UI scene from YAML text (with the bare parse into the
// document model of the same text as the baseline), one engine frame with nothing to draw over a
// scene of images, with and without a share of trivial behaviours (the empty scene is the
// baseline), and unloading many roots against as many children of one root.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/register.h"
#include "engine/yaml/document.h"

#include "alloc_counter.h"

using namespace engine;

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kSceneObjects = 2000;
constexpr int kScreens = 10;
constexpr int kPanelsPerScreen = 10;
/// Seconds: a load takes a tenth of a second or more, so the run's short minimum would time one.
constexpr double kLoadMinSeconds = 1.0;

/// References to other objects and a bindable handler, as the game's controllers carry.
class Link : public Component {
    MEADOW_COMPONENT(Link)
  public:
    Obj target;
    Ref<Image> image;
    int pings = 0;
    void Ping() { ++pings; }
    static void describe(Describe<Link>& d) {
        d.field("target", &Link::target).field("image", &Link::image).handler("Ping", &Link::Ping);
    }
};

/// The least a behaviour can do in update.
class TickCounter : public Behaviour {
    MEADOW_COMPONENT(TickCounter)
  public:
    int frames = 0;
    void update() override { ++frames; }
    static void describe(Describe<TickCounter>&) {}
};

std::unique_ptr<Engine> makeEngine() {
    log::init({}, true);
    registerEngineComponents();
    ClassRegistry::add(Link::staticClass());
    EngineConfig config;
    config.assetsRoot = MEADOW_ASSETS_DIR;
    config.fixedStep = kFrameSeconds;
    config.loadCatalogue = false;
    return std::make_unique<Engine>(config);
}

const char* const kSprites[] = {"panel",     "slot",      "coin", "product_0",
                                "product_3", "product_7", "tray", "star"};

// Canvas / Screen{s} (Image, CanvasGroup) / Panel{p} (Image, every third a Text) / Item{i} (Image;
// every tenth a Text, every 25th a CanvasGroup, every fourth a Link to an item of the next screen
// and to its first sibling, with a click binding). kSceneObjects objects in all.
std::string generatedScene() {
    const int panels = kScreens * kPanelsPerScreen;
    const int items = kSceneObjects - 1 - kScreens - panels;
    std::string y;
    y.reserve(1 << 20);
    y += "objects:\n  - name: Canvas\n    scale: 0.01\n    children:\n";
    int item = 0;
    for (int s = 0; s < kScreens; ++s) {
        const std::string screen = std::to_string(s);
        y += "      - name: Screen" + screen + "\n        size: [1920, 1080]\n        components:\n";
        y += "          - Image: { sprite: home_bg, raycastTarget: false }\n";
        y += "          - CanvasGroup: { alpha: 1, interactable: true }\n        children:\n";
        for (int p = 0; p < kPanelsPerScreen; ++p) {
            const int panelIndex = s * kPanelsPerScreen + p;
            y += "          - name: Panel" + std::to_string(p) + "\n";
            y += "            pos: [" + std::to_string(-800 + 160 * p) + ", " + std::to_string(300 - 60 * p) +
                 "]\n";
            y += "            size: [400, 300]\n            components:\n";
            y += "              - Image: { sprite: panel, color: \"#FFFFFFE0\" }\n";
            if (p % 3 == 0)
                y += "              - Text: { text: \"Panel " + std::to_string(p) + "\", fontSize: 40 }\n";
            y += "            children:\n";
            const int inPanel = items / panels + (panelIndex < items % panels ? 1 : 0);
            for (int i = 0; i < inPanel; ++i, ++item) {
                y += "              - name: Item" + std::to_string(i) + "\n";
                y += "                pos: [" + std::to_string(-150 + 30 * (i % 10)) + ", " +
                     std::to_string(100 - 50 * (i / 10)) + "]\n";
                y += "                size: [120, 120]\n                components:\n";
                y += "                  - Image: { sprite: " +
                     std::string(kSprites[item % std::size(kSprites)]) + ", fillAmount: 0.5 }\n";
                if (item % 10 == 0)
                    y += "                  - Text: { text: \"" + std::to_string(item) + "\" }\n";
                if (item % 25 == 0) y += "                  - CanvasGroup: { alpha: 0.5 }\n";
                if (item % 4 == 0) {
                    y += "                  - Link: { target: /Canvas/Screen" +
                         std::to_string((s + 1) % kScreens) + "/Panel" + std::to_string(p) + "/Item" +
                         std::to_string(i % 17) + ", image: ../Item0 }\n";
                    y += "                on:\n                  click: { call: Link.Ping, arg: self }\n";
                }
            }
        }
    }
    return y;
}

void BM_ParseSceneYaml(benchmark::State& state) {
    const std::string text = generatedScene();
    for (auto _ : state) {
        yaml::Document doc = yaml::parse(text, "bench.yaml");
        benchmark::DoNotOptimize(doc.root());
    }
    state.SetItemsProcessed(state.iterations() * kSceneObjects);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseSceneYaml)->MinTime(kLoadMinSeconds)->Unit(benchmark::kMillisecond);

// Times loadFromText alone: the previous copy is unloaded first, outside the timed part (its cost
// is reported as unload_ms), so no PauseTiming is needed.
void BM_LoadScene(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto engine = makeEngine();
    World& world = engine->world();
    const std::string text = generatedScene();
    double unloadSeconds = 0;
    long allocations = 0;
    for (auto _ : state) {
        const auto unloadStart = Clock::now();
        world.destroySceneNow(world.activeSceneId());
        const auto loadStart = Clock::now();
        const long allocationsBefore = t_allocations;
        const bool loaded = engine->scenes().loadFromText(text, "bench.yaml", "Bench");
        const auto loadEnd = Clock::now();
        allocations += t_allocations - allocationsBefore;
        if (!loaded) {
            state.SkipWithError(engine->scenes().lastError().c_str());
            return;
        }
        unloadSeconds += std::chrono::duration<double>(loadStart - unloadStart).count();
        state.SetIterationTime(std::chrono::duration<double>(loadEnd - loadStart).count());
    }
    if (world.objectCount() != kSceneObjects)
        state.SkipWithError("the scene does not hold the expected objects");
    const double loads = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kSceneObjects);
    state.counters["unload_ms"] = unloadSeconds * 1e3 / loads;
    state.counters["allocs_per_load"] = static_cast<double>(allocations) / loads;
}
BENCHMARK(BM_LoadScene)->UseManualTime()->MinTime(kLoadMinSeconds)->Unit(benchmark::kMillisecond);

// One frame with no render backend over a canvas holding `objects` images, `behaviours` of which
// (spread evenly) also carry a TickCounter.
void BM_EmptyFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int behaviours = static_cast<int>(state.range(1));
    auto engine = makeEngine();
    World& world = engine->world();
    const Obj canvas = world.create("Canvas");
    canvas->setLocalScale({0.01f, 0.01f, 1});
    const Sprite sprite = Sprite::named("coin");
    TickCounter* counter = nullptr;
    for (int i = 0; i < objects; ++i) {
        const Obj o = world.create("Item" + std::to_string(i), canvas);
        o->setLocalPosition({static_cast<float>(i % 40) * 45, static_cast<float>(i / 40) * 45, 0});
        o->addComponent<Image>()->sprite = sprite;
        if (behaviours > 0 && i % (objects / behaviours) == 0) counter = o->addComponent<TickCounter>();
    }
    engine->runFrames(2);  // runs the starts and lets per-frame buffers reach their size
    const int framesBefore = counter ? counter->frames : 0;
    const long allocationsBefore = t_allocations;
    for (auto _ : state) engine->frame(kFrameSeconds);
    const long allocations = t_allocations - allocationsBefore;
    if (counter && counter->frames - framesBefore != state.iterations())
        state.SkipWithError("updates did not run");
    state.SetItemsProcessed(state.iterations() * objects);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptyFrame)
    ->ArgNames({"objects", "behaviours"})
    ->Args({0, 0})
    ->Args({1000, 0})
    ->Args({1000, 100})
    ->Unit(benchmark::kMicrosecond);

// Unloading a scene of `range(0)` objects that are all roots, or all children of one root: both
// must grow linearly with the objects (the complexity fit reports it).
void BM_UnloadObjects(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const bool asRoots = state.range(1) != 0;
    auto engine = makeEngine();
    World& world = engine->world();
    for (auto _ : state) {
        state.PauseTiming();
        const Obj parent = asRoots ? Obj() : world.create("Parent");
        for (int i = 0; i < objects; ++i) world.create("Object", parent);
        state.ResumeTiming();
        world.destroySceneNow(world.activeSceneId());
    }
    state.SetComplexityN(objects);
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_UnloadObjects)
    ->ArgNames({"objects", "roots"})
    ->ArgsProduct({{10000, 40000, 160000}, {1}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnloadObjects)
    ->ArgNames({"objects", "roots"})
    ->ArgsProduct({{10000, 40000, 160000}, {0}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
