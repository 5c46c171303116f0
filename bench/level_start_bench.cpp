// Starting the last level from its committed container: a new run of the game (the container not yet
// read, so the first scene start reads and checks it) and a scene reload on the same run (records
// already parsed). Both end when the board of level 600 is built.
#include <benchmark/benchmark.h>

#include "app/game_manager.h"
#include "assist/play_assist.h"
#include "backends/boot/boot_game.h"
#include "backends/common/folder_assets.h"
#include "backends/headless/headless_host.h"
#include "board/level_container_readers.h"
#include "board/level_loader.h"
#include "content/bucket_layout.h"
#include "content/game_setup.h"
#include "platform/log.h"
#include "platform/move_hints.h"

namespace bs {
namespace {

constexpr int32_t kLastLevel = 599;

// Where the level's par comes from in the first frame.
enum class Par {
    Shipped,   // the compiled-in shortest solution, checked on the board: a shipped level's start
    Searched,  // the hint service the headless host provides, its search in the frame (as in the
               // browser for a board that is not shipped)
    None,      // no hint service: the frame a desktop player waits for, whose search runs on a worker thread
};

std::unique_ptr<HeadlessHost> startLastLevel(MemoryPreferenceStore& store, Par par = Par::Shipped) {
    for (const char* key : {"installed", "tutorial_done"}) store.write(key, 1);
    store.write("level", kLastLevel);
    auto host = std::make_unique<HeadlessHost>(60, &store);
    if (par == Par::None) host->engine().services().provide<MoveHints>(nullptr);
    GameBoot boot;
    boot.assets = std::make_shared<FolderAssets>(BALLSORT_ASSETS_DIR);
    bootGame(host->engine(), boot);
    if (par == Par::Searched) {
        SceneObject* assist = host->engine().scene().find("PlayAssist");
        if (PlayAssist* a = assist ? assist->getComponent<PlayAssist>() : nullptr) a->shipped = {};
    }
    host->frames(1);
    return host;
}

GameManager& controller(HeadlessHost& host) {
    return *host.engine().scene().find("GameManager")->getComponent<GameManager>();
}

void BM_LevelStart600FreshRun(benchmark::State& state) {
    for (auto _ : state) {
        MemoryPreferenceStore store;
        auto host = startLastLevel(store);
        if (!controller(*host).levelManager()) state.SkipWithError("level 600 was not built");
        log().take();
    }
}
BENCHMARK(BM_LevelStart600FreshRun)->Unit(benchmark::kMillisecond);

// A level start that is not shipped, as an operator's own level 600 would be: what every fresh
// start cost before the solutions were compiled in. (Named apart from the FreshRun goal's rows.)
void BM_LevelStart600SearchedParFreshRun(benchmark::State& state) {
    for (auto _ : state) {
        MemoryPreferenceStore store;
        auto host = startLastLevel(store, Par::Searched);
        if (!controller(*host).levelManager()) state.SkipWithError("level 600 was not built");
        log().take();
    }
}
BENCHMARK(BM_LevelStart600SearchedParFreshRun)->Unit(benchmark::kMillisecond);

void BM_LevelStart600FreshRunNoParSearch(benchmark::State& state) {
    for (auto _ : state) {
        MemoryPreferenceStore store;
        auto host = startLastLevel(store, Par::None);
        if (!controller(*host).levelManager()) state.SkipWithError("level 600 was not built");
        log().take();
    }
}
BENCHMARK(BM_LevelStart600FreshRunNoParSearch)->Unit(benchmark::kMillisecond);

void BM_LevelStart600SceneReload(benchmark::State& state) {
    MemoryPreferenceStore store;
    auto host = startLastLevel(store);
    EngineHost& engine = host->engine();
    for (auto _ : state) {
        engine.loadScene(0);
        engine.step(1.0f / 60);
        engine.step(1.0f / 60);
        benchmark::DoNotOptimize(controller(*host).levelManager());
    }
    if (!controller(*host).levelManager()) state.SkipWithError("level 600 was not built");
    log().take();
}
BENCHMARK(BM_LevelStart600SceneReload)->Unit(benchmark::kMicrosecond);

SlotLayout slotLayout() {
    SlotLayout slots;
    for (int e = 0; e < 4; ++e) slots.points[size_t(e)] = content::slotPoint(e);
    return slots;
}

// The part of a fresh start spent on the level data: container_4.json (1 MB) read and checked the
// game's way, by the quick reader.
void BM_ReadAndCheckContainer4(benchmark::State& state) {
    const FolderAssets assets(BALLSORT_ASSETS_DIR);
    const SlotLayout slots = slotLayout();
    for (auto _ : state) {
        std::string why;
        const auto bytes = assets.read(levelContainerAssetName(4), why);
        const LevelFileResult r = parseLevelContainer(bytes ? *bytes : std::string(), "container_4.json", slots);
        if (!r.ok()) state.SkipWithError(r.firstError().c_str());
        benchmark::DoNotOptimize(r.items.data());
    }
}
BENCHMARK(BM_ReadAndCheckContainer4)->Unit(benchmark::kMillisecond);

// The same file by the full JSON reader alone, as a file the quick reader leaves to it is read
// (and as every file was read before the quick reader).
void BM_ReadAndCheckContainer4FullReader(benchmark::State& state) {
    const FolderAssets assets(BALLSORT_ASSETS_DIR);
    const SlotLayout slots = slotLayout();
    for (auto _ : state) {
        std::string why;
        const auto bytes = assets.read(levelContainerAssetName(4), why);
        const LevelFileResult r = readLevelContainerFully(bytes ? *bytes : std::string(), "container_4.json", slots);
        if (!r.ok()) state.SkipWithError(r.firstError().c_str());
        benchmark::DoNotOptimize(r.items.data());
    }
}
BENCHMARK(BM_ReadAndCheckContainer4FullReader)->Unit(benchmark::kMillisecond);

// Making the records of container_4.json from records already in memory: the least any reader
// costs (a form packed at build time would still make every record, bucket and ball), to weigh
// the quick reader against.
void BM_CopyContainer4Records(benchmark::State& state) {
    const FolderAssets assets(BALLSORT_ASSETS_DIR);
    std::string why;
    const auto bytes = assets.read(levelContainerAssetName(4), why);
    const LevelFileResult read = parseLevelContainer(bytes ? *bytes : std::string(), "container_4.json", slotLayout());
    if (!read.ok()) state.SkipWithError(read.firstError().c_str());
    for (auto _ : state) {
        const std::vector<LevelItem> copy = read.items;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyContainer4Records)->Unit(benchmark::kMillisecond);

// Reading the file alone, the floor under both.
void BM_ReadContainer4File(benchmark::State& state) {
    const FolderAssets assets(BALLSORT_ASSETS_DIR);
    for (auto _ : state) {
        std::string why;
        const auto bytes = assets.read(levelContainerAssetName(4), why);
        if (!bytes) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(bytes->data());
    }
}
BENCHMARK(BM_ReadContainer4File)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bs
