// The board's costs on the largest level the game takes, 14 buckets holding 48 balls: a scene
// reload with the board rebuilt (goal 1 ms), and the game logic of one frame while a ball moves
// (goal 20 us).
#include <benchmark/benchmark.h>

#include "app/game_manager.h"
#include "backends/boot/boot_game.h"
#include "backends/headless/headless_host.h"
#include "board/bucket.h"
#include "board/level_library.h"
#include "board/level_manager.h"
#include "content/bucket_layout.h"
#include "content/game_setup.h"
#include "platform/log.h"

namespace bs {
namespace {

// Two rows of seven: twelve full buckets, one colour each, and two blank ones.
LevelItem largestLevel() {
    LevelItem item;
    for (int k = 0; k < 14; ++k) {
        LevelBucket b;
        b.name = "Bucket_" + std::to_string(k);
        b.bucket_id = k;
        b.isBlank = k >= 12;
        b.position = {(float(k % 7) - 3) * content::kBucketSpacing, 0, float(k / 7) * content::kRowDepth};
        for (int slot = 0; slot < 4 && !b.isBlank; ++slot) {
            LevelBucketBall ball;
            ball.name = "Ball_" + std::to_string(3 - slot);
            ball.bucket_id = k;
            ball.color = 1 + (k + slot) % 12;
            ball.pos = b.position + content::slotPoint(3 - slot);
            ball.sca = {content::kBallScale, content::kBallScale, content::kBallScale};
            b.balls.push_back(ball);
        }
        item.buckets.push_back(b);
    }
    return item;
}

// The game on the largest level, started and past its first frame.
struct BoardRun {
    BoardRun() {
        LevelContainers records;
        for (int c = 0; c < kLevelContainerCount; ++c)
            records.lists[size_t(c)] = std::make_shared<const std::vector<LevelItem>>(150, largestLevel());
        for (const char* key : {"installed", "tutorial_done"}) store.write(key, 1);
        host = std::make_unique<HeadlessHost>(60, &store);
        GameBoot boot;
        boot.records = &records;
        bootGame(host->engine(), boot);
        host->frames(1);
        log().take();
    }
    GameManager& gm() { return *host->engine().scene().find("GameManager")->getComponent<GameManager>(); }

    MemoryPreferenceStore store;
    std::unique_ptr<HeadlessHost> host;
};

void BM_SceneReloadWith14BucketBoard(benchmark::State& state) {
    BoardRun run;
    EngineHost& engine = run.host->engine();
    for (auto _ : state) {
        engine.loadScene(0);
        engine.step(1.0f / 60);  // the old scene goes, scene 0 is built
        engine.step(1.0f / 60);  // the controller starts and builds the board
        benchmark::DoNotOptimize(run.gm().levelManager());
    }
    state.counters["buckets"] = double(run.gm().levelManager()->buckets.size());
    log().take();
}
BENCHMARK(BM_SceneReloadWith14BucketBoard)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameDuringAMove(benchmark::State& state) {
    BoardRun run;
    EngineHost& engine = run.host->engine();
    GameManager& gm = run.gm();
    LevelManager& lm = *gm.levelManager();
    // Back and forth between a full bucket and a blank one, so a ball is always lifting or dropping.
    Bucket* taps[] = {lm.buckets[0].get(), lm.buckets[12].get(), lm.buckets[12].get(), lm.buckets[0].get()};
    size_t next = 0;
    for (auto _ : state) {
        if (gm.isClickAvailable) gm.Clicked(*taps[next++ % 4]);
        engine.step(1.0f / 60);
    }
    state.counters["moves"] = double(next) / 2;
    run.host->takeHaptics();
}
BENCHMARK(BM_FrameDuringAMove)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace bs
