// Engine frame overhead: 1,000 objects with a per-frame component, 100 tweens always running.
#include <benchmark/benchmark.h>

#include "backends/headless/headless_host.h"
#include "platform/engine.h"

namespace bs {
namespace {

// A per-frame component with next to no work of its own, so the figure is the engine's overhead:
// visiting every object, dispatching updates, running the tweens that move 100 of them.
struct Ticker : Component {
    int ticks = 0;
    void onUpdate() override { ++ticks; }
};

// Keeps its tween going: each one restarts itself from its completion callback.
void startLoop(Tweens& tweens, SceneObject& o, int index) {
    tweens.on(o, "bench" + std::to_string(index))
        .to({0, 0, 0}, {0, 1, 0}, 0.5f, Easing::QuadInOut)
        .progress([&o](const Tween& t) { o.setLocalPosition(t.value()); })
        .complete([&tweens, &o, index](const Tween&) { startLoop(tweens, o, index); })
        .start();
}

void BM_EngineFrame1000Objects100Tweens(benchmark::State& state) {
    HeadlessHost host;
    EngineHost& engine = host.engine();
    std::vector<SceneObject*> objects;
    engine.setSceneBuilder(0, [&](Scene& s) {
        SceneObject& root = s.createObject("root");
        for (int i = 0; i < 1000; ++i) {
            SceneObject& o = s.createObject("o" + std::to_string(i), &root);
            o.addComponent<Ticker>();
            objects.push_back(&o);
        }
    });
    engine.launch();
    host.frames(1);
    for (int i = 0; i < 100; ++i) startLoop(engine.tweens(), *objects[size_t(i) * 10], i);
    for (auto _ : state) engine.step(1.0f / 60);
    state.counters["tweens"] = double(engine.tweens().running());
}
BENCHMARK(BM_EngineFrame1000Objects100Tweens)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace bs
