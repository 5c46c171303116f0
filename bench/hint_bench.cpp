// The hint's answer time: the next move of a shortest solution from the 20 hardest committed boards
// (by the states their proof explored, assets/levels/report.csv) and from 1,000 boards reached by
// random legal play from them. The benchmark's time is the 99th percentile of the 1,020 answers;
// the counters give the median, the slowest, how many answers were proven and how many gave a move.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/common/folder_assets.h"
#include "board/level_loader.h"
#include "content/bucket_layout.h"
#include "solver/solver.h"

namespace {

using bs::solver::Layout;

constexpr int kHardest = 20;
constexpr int kWalksPerBoard = 50;
constexpr int kLongestWalk = 40;

// A non-empty error means no boards: loadBoards returns on a failure before it stores any.
struct HintBoards {
    std::vector<Layout> boards;
    std::string error;
};

// Splits at every comma, with no notion of quotes. An empty cell between commas is kept, one after
// a trailing comma is not: "a,,b," gives three cells.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
    return out;
}

// Levels of report.csv, hardest first: most states explored, then longest solution.
std::vector<int> hardestLevels(const std::filesystem::path& report, std::string& error) {
    std::ifstream in(report);
    std::string line;
    // A missing or empty file fails here too, as it yields no header line. The cell count is
    // tested first so that column 10 exists when its name is compared.
    if (!std::getline(in, line) || cells(line).size() < 11 || cells(line)[10] != "states_explored") {
        error = "no usable " + report.string();
        return {};
    }
    struct Row {
        int level;
        unsigned long long states;
        int length;
    };
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> c = cells(line);
        rows.push_back({std::stoi(c[0]), std::stoull(c[10]), std::stoi(c[7])});
    }
    // Stable, so levels equal in both keys stay in the report's order and the same boards are
    // chosen each time.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.states != b.states ? a.states > b.states : a.length > b.length;
    });
    std::vector<int> levels;
    for (std::size_t i = 0; i < rows.size() && int(i) < kHardest; ++i) levels.push_back(rows[i].level);
    return levels;
}

HintBoards loadBoards() {
    HintBoards h;
    const std::filesystem::path dir = std::filesystem::path(BALLSORT_ASSETS_DIR) / "levels";
    const std::vector<int> levels = hardestLevels(dir / "report.csv", h.error);
    if (!h.error.empty()) return h;
    bs::SlotLayout slots;
    for (int e = 0; e < 4; ++e) slots.points[std::size_t(e)] = bs::content::slotPoint(e);
    const bs::FolderAssets folder(dir);
    std::vector<Layout> starts;
    for (const int level : levels) {
        // Levels count from 0 and container files from 1: with 150 records to a container, level
        // 599 is record 149 of container 4.
        const std::string name = bs::levelContainerFileName(level / bs::kRecordsPerContainer + 1);
        std::string why;
        const auto bytes = folder.read(name, why);
        const bs::LevelFileResult file =
            bytes ? bs::parseLevelContainer(*bytes, name, slots) : bs::unreadableLevelContainer(name, why);
        if (!file.ok()) {
            h.error = file.firstError();
            return h;
        }
        // The solver's layout keeps only the colours, in the order the record lists the balls; a
        // bucket without balls becomes an empty stack and still counts as a place to move to.
        Layout layout;
        for (const bs::LevelBucket& bucket : file.items[std::size_t(level % bs::kRecordsPerContainer)].buckets) {
            bs::solver::BallStack stack;
            for (const bs::LevelBucketBall& ball : bucket.balls) stack.push_back(ball.color);
            layout.push_back(stack);
        }
        starts.push_back(layout);
    }
    h.boards = starts;
    // Random legal play from a fixed linear congruential sequence, so every run measures the same
    // boards: walk k of a board makes 1 + k % kLongestWalk moves.
    std::uint32_t seed = 20240623u;
    // The low 8 bits are dropped because, modulo 2^32, they repeat within 256 draws, and the
    // remainder by the bucket count below would depend on them.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (const Layout& start : starts) {
        for (int walk = 0; walk < kWalksPerBoard; ++walk) {
            Layout board = start;
            // Only moves that applyMove accepts are counted; a refused pair is drawn again. Walk 0
            // makes 1 move, walk 39 makes 40 and walk 40 is back to 1, unless the board is
            // finished sooner.
            for (int made = 0; made < 1 + walk % kLongestWalk && !bs::solver::isFinished(board);) {
                const int n = int(board.size());
                if (bs::solver::applyMove(board, {int(next() % unsigned(n)), int(next() % unsigned(n))})) ++made;
            }
            h.boards.push_back(board);
        }
    }
    return h;
}

void BM_SolverHintP99(benchmark::State& state) {
    // Static, so the files are read and the walks played once, outside the measured answers, even
    // if the benchmark function is called again.
    static const HintBoards hints = loadBoards();
    if (!hints.error.empty()) {
        state.SkipWithError(hints.error.c_str());
        return;
    }
    std::vector<double> ms(hints.boards.size());
    int proven = 0, answered = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counters describe one pass over the boards and not a running
        // total.
        proven = answered = 0;
        for (std::size_t i = 0; i < hints.boards.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            const bs::solver::NextMove hint = bs::solver::nextMove(hints.boards[i]);
            ms[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            proven += hint.proven;
            answered += hint.move.has_value();
            benchmark::DoNotOptimize(hint.move);
        }
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        // With 1,020 answers this is index 1009 of the sorted times, which leaves ten slower ones
        // above it.
        const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        // The library expects seconds here, while the answers were timed in milliseconds.
        state.SetIterationTime(p99 / 1000.0);
        state.counters["median_ms"] = sorted[sorted.size() / 2];
        state.counters["max_ms"] = sorted.back();
    }
    state.counters["boards"] = double(hints.boards.size());
    state.counters["proven"] = proven;
    state.counters["answered"] = answered;
}
// The reported time is the percentile set by hand, not the length of the pass, so the pass count
// is fixed at one instead of being worked out from that small figure.
BENCHMARK(BM_SolverHintP99)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
