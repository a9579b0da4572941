// 10,000 moving sprites on a 1920x1080 canvas: (a) the engine's side of a frame (traversal,
// transforms, submission) into a backend that only counts, (b) the whole frame drawn by the
// software headless renderer. The time_per_sprite counter is the figure to compare.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/components/camera.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/log.h"
#include "engine/register.h"
#include "engine/render_system.h"

using namespace engine;

namespace {

constexpr int kSprites = 10000;

class CountingBackend : public RenderBackend {
  public:
    int width() const override { return 1920; }
    int height() const override { return 1080; }
    void begin(Color) override { ++calls; }
    void drawQuad(const QuadDraw& q) override { calls += q.sprite.id >= 0 ? 1 : 2; }
    void fillRect(float, float, float, float, Color) override { ++calls; }
    void drawText(const TextDraw&) override { ++calls; }
    void drawMask(const MaskDraw&) override { ++calls; }
    void end() override { ++calls; }
    bool saveScreenshot(const std::string&) override { return false; }
    Vec2 measureText(const std::string&, float, bool) override { return {}; }
    uint64_t calls = 0;
};

// A canvas of small pictures (48x48 reference pixels) that drift and bounce inside the reference
// screen; turned ones make the software renderer fill triangles instead of copying rectangles.
struct Field {
    explicit Field(bool turned) {
        log::init({}, true);
        registerEngineComponents();
        engine = std::make_unique<Engine>(EngineConfig{MEADOW_ASSETS_DIR, ":memory:", 1 / 60.f, false});
        World& w = engine->world();
        w.create("Main Camera")->addComponent<Camera>();
        Obj canvas = w.create("Canvas");
        canvas->setLocalScale({0.01f, 0.01f, 1});
        const Sprite art[] = {Sprite::named("coin"), Sprite::named("star"), Sprite::named("petal_pink"),
                              Sprite::named("sparkle")};
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-900, 900), y(-500, 500), v(-200, 200), turn(0, 360);
        for (int i = 0; i < kSprites; ++i) {
            Obj o = w.create("Sprite", canvas);
            o->setLocalPosition({x(rng), y(rng), 0});
            o->setLocalRotation(turned ? turn(rng) : 0);
            o->setSize({48, 48});
            o->addComponent<Image>()->sprite = art[i % 4];
            sprites.push_back(o.get());
            velocity.push_back({v(rng), v(rng)});
        }
    }
    void move(float dt) {
        for (size_t i = 0; i < sprites.size(); ++i) {
            Vec3 p = sprites[i]->localPosition();
            Vec2& vel = velocity[i];
            p.x += vel.x * dt;
            p.y += vel.y * dt;
            if (p.x < -940 || p.x > 940) vel.x = -vel.x;
            if (p.y < -520 || p.y > 520) vel.y = -vel.y;
            sprites[i]->setLocalPosition(p);
        }
    }
    std::unique_ptr<Engine> engine;
    std::vector<GameObject*> sprites;
    std::vector<Vec2> velocity;
};

void perSprite(benchmark::State& state) {
    state.counters["time_per_sprite"] = benchmark::Counter(
        kSprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EngineSideOfFrame(benchmark::State& state) {
    Field f(true);
    CountingBackend counter;
    for (auto _ : state) {
        f.move(1 / 60.f);
        f.engine->render().draw(counter);
    }
    benchmark::DoNotOptimize(counter.calls);
    perSprite(state);
}
BENCHMARK(BM_EngineSideOfFrame)->Unit(benchmark::kMillisecond);

void BM_WholeFrameSoftware(benchmark::State& state) {
    Field f(state.range(0) != 0);
    HeadlessRenderer r(1920, 1080);
    f.engine->setOutputSize(r.width(), r.height());
    f.engine->setRenderBackend(&r);
    f.engine->frame(1 / 60.f);  // rasterise the pictures once, outside the timing
    for (auto _ : state) {
        f.move(1 / 60.f);
        f.engine->frame(1 / 60.f);
    }
    f.engine->setRenderBackend(nullptr);
    perSprite(state);
}
BENCHMARK(BM_WholeFrameSoftware)->ArgName("turned")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
