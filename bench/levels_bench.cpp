// Proving the shortest solution of the hardest committed level: the one whose proof explored the
// most states when it was generated (assets/levels/report.csv). Reported as the median of runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backends/common/folder_assets.h"
#include "board/level_loader.h"
#include "solver/solver.h"
#include "content/bucket_layout.h"

namespace {

// A non-empty error means the layout was not filled, so the caller must test it before solving.
struct HardestLevel {
    int level = -1;
    bs::solver::Layout layout;
    std::string error;
};

// Column `index` of one CSV line without quoting, as report.csv is written.
std::string column(const std::string& line, int index) {
    std::stringstream in(line);
    std::string cell;
    // Each pass overwrites the cell, so column 0 takes one read and column 10 takes eleven; the
    // last read is the answer.
    for (int i = 0; i <= index && std::getline(in, cell, ','); ++i) {
    }
    return cell;
}

HardestLevel findHardest() {
    HardestLevel h;
    const std::filesystem::path dir = std::filesystem::path(BALLSORT_ASSETS_DIR) / "levels";
    std::ifstream report(dir / "report.csv");
    std::string line;
    // A report that could not be opened fails the first read here, and one whose columns have
    // moved fails the name test, before any cell is parsed as a number.
    if (!std::getline(report, line) || column(line, 10) != "states_explored") {
        h.error = "no usable report.csv in " + dir.string();
        return h;
    }
    unsigned long long most = 0;
    while (std::getline(report, line)) {
        const unsigned long long states = std::stoull(column(line, 10));
        // Strictly greater, so the earlier row wins a tie.
        if (states > most) {
            most = states;
            h.level = std::stoi(column(line, 0));
        }
    }
    bs::SlotLayout slots;
    for (int e = 0; e < 4; ++e) slots.points[std::size_t(e)] = bs::content::slotPoint(e);
    // Level indexes count from 0 but containers from 1: with 150 records each, level 310 is record
    // 10 of container 3.
    const int container = h.level / bs::kRecordsPerContainer + 1;
    const bs::FolderAssets folder(dir);
    std::string why;
    const auto bytes = folder.read(bs::levelContainerFileName(container), why);
    // A failed read becomes the same result type as a failed parse, so the one check below covers
    // both.
    const bs::LevelFileResult file = bytes ? bs::parseLevelContainer(*bytes, bs::levelContainerFileName(container), slots)
                                           : bs::unreadableLevelContainer(bs::levelContainerFileName(container), why);
    if (!file.ok()) {
        h.error = file.firstError();
        return h;
    }
    // The solver gets colours alone, in the file's order; a bucket without balls still adds an
    // empty stack, because it is room to move into.
    for (const bs::LevelBucket& bucket : file.items[std::size_t(h.level % bs::kRecordsPerContainer)].buckets) {
        bs::solver::BallStack stack;
        for (const bs::LevelBucketBall& ball : bucket.balls) stack.push_back(ball.color);
        h.layout.push_back(stack);
    }
    return h;
}

void BM_SolveHardestCommittedLevel(benchmark::State& state) {
    // The library calls this function several times; the static keeps the file reading to the
    // first call and outside the timed loop.
    static const HardestLevel hardest = findHardest();
    if (!hardest.error.empty()) {
        state.SkipWithError(hardest.error.c_str());
        return;
    }
    bs::solver::Limits limits;
    limits.time_budget = std::chrono::seconds(60);
    // Declared outside the loop so that the counters can read the last run's result.
    bs::solver::Result r;
    for (auto _ : state) {
        r = bs::solver::solve(hardest.layout, limits);
        benchmark::DoNotOptimize(r.moves.data());
    }
    state.counters["level"] = hardest.level;
    state.counters["moves"] = double(r.moves.size());
    // Zero tells the reader that the last run ended without a proof, so its time is not that of a
    // full proof.
    state.counters["proven"] = r.proven_optimal ? 1 : 0;
    state.counters["states"] = double(r.states_explored);
}
BENCHMARK(BM_SolveHardestCommittedLevel)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
