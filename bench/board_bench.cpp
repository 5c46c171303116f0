// The board's costs on the largest boards the game takes, 14 buckets: a scene reload with the board
// rebuilt (goal 100 us), and the game logic of one frame while a ball moves (goal 20 us).
#include <benchmark/benchmark.h>

#include <vector>

#include "app/game_manager.h"
#include "backends/boot/boot_game.h"
#include "backends/common/folder_assets.h"
#include "backends/headless/headless_host.h"
#include "board/bucket.h"
#include "board/level_library.h"
#include "board/level_manager.h"
#include "content/bucket_layout.h"
#include "content/game_setup.h"
#include "platform/log.h"
#include "platform/move_hints.h"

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

// The desktop's search for the level's par runs on a worker thread, away from the frame: here the
// search is asked for and never answered, so a reload measures the scene and the board alone.
struct UnansweredHints final : MoveHints {
    void solve(HintBoard, const GameThread&, std::function<void(const HintSolution&)>) override {}
};

enum class ParSearch { OffTheFrame, InTheFrame };

// The game on the largest synthetic level, started and past its first frame.
struct BoardRun {
    explicit BoardRun(ParSearch par) {
        LevelContainers records;
        for (int c = 0; c < kLevelContainerCount; ++c)
            records.lists[size_t(c)] = std::make_shared<const std::vector<LevelItem>>(150, largestLevel());
        for (const char* key : {"installed", "tutorial_done"}) store.write(key, 1);
        host = std::make_unique<HeadlessHost>(60, &store);
        if (par == ParSearch::OffTheFrame) host->engine().services().provide<MoveHints>(std::make_shared<UnansweredHints>());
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

void reloadLoop(benchmark::State& state, ParSearch par) {
    BoardRun run(par);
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

// A scene reload and the build of a 14-bucket board, as the desktop pays it (the par's search on
// its worker thread).
void BM_SceneReload14Buckets(benchmark::State& state) { reloadLoop(state, ParSearch::OffTheFrame); }
BENCHMARK(BM_SceneReload14Buckets)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same with the par searched inside the frame, as the browser and the headless hosts do.
void BM_SceneReload14BucketsParSearchInFrame(benchmark::State& state) { reloadLoop(state, ParSearch::InTheFrame); }
BENCHMARK(BM_SceneReload14BucketsParSearchInFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Level 600 (fourteen buckets in two rows) from the committed levels, past its first frames.
std::unique_ptr<HeadlessHost> startLevel600(MemoryPreferenceStore& store) {
    for (const char* key : {"installed", "tutorial_done"}) store.write(key, 1);
    store.write("level", 599);
    auto host = std::make_unique<HeadlessHost>(60, &store);
    GameBoot boot;
    boot.assets = std::make_shared<FolderAssets>(BALLSORT_ASSETS_DIR);
    bootGame(host->engine(), boot);
    host->frames(3);
    log().take();
    return host;
}

// In a game the renderer runs between two steps (its framebuffers alone are megabytes) and leaves
// little of the scene in the caches: the step is timed after a pass over a buffer larger than the
// machine's last-level cache, so the figure is near what the desktop's frame timing reports, not
// that of a step run hot in a loop.
void evictCoreCaches(std::vector<char>& buffer) {
    for (size_t i = 0; i < buffer.size(); i += 64) buffer[i] = char(buffer[i] + 1);
    benchmark::ClobberMemory();
}

// One frame's game logic (engine step: input, updates, tweens, invocations) on level 600 with a ball
// always on its way: a tap every 12 frames, back and forth between the first and the last bucket,
// as the desktop's --bench-move does.
void moveLoop(benchmark::State& state, bool evict) {
    MemoryPreferenceStore store;
    auto host = startLevel600(store);
    EngineHost& engine = host->engine();
    GameManager& gm = *engine.scene().find("GameManager")->getComponent<GameManager>();
    LevelManager& lm = *gm.levelManager();
    Bucket* taps[] = {lm.buckets.front().get(), lm.buckets.back().get(), lm.buckets.back().get(),
                      lm.buckets.front().get()};
    std::vector<char> buffer(evict ? size_t(48) << 20 : 0);
    size_t frame = 0, moves = 0;
    for (auto _ : state) {
        if (evict) {
            state.PauseTiming();
            evictCoreCaches(buffer);
            state.ResumeTiming();
        }
        if (frame++ % 12 == 0 && gm.isClickAvailable) {
            gm.Clicked(*taps[moves++ % 4]);
        }
        engine.step(1.0f / 60);
    }
    state.counters["moves"] = double(moves) / 2;
    host->takeHaptics();
    log().take();
}

void BM_GameLogicFrameDuringMove(benchmark::State& state) { moveLoop(state, true); }
BENCHMARK(BM_GameLogicFrameDuringMove)->Unit(benchmark::kMicrosecond)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);

// The same step run hot in a loop, the caches holding the scene: the work itself.
void BM_GameLogicFrameDuringMoveHotCaches(benchmark::State& state) { moveLoop(state, false); }
BENCHMARK(BM_GameLogicFrameDuringMoveHotCaches)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace bs
