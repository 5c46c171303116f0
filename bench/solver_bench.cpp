// Solver speed on shaken boards of growing size; each run proves the shortest solution.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "solver/solver.h"

namespace {

using bs::solver::Layout;

// A solved board shaken by legal moves from a fixed linear congruential sequence, so every run
// measures the same boards.
Layout shakenBoard(int colours, int blanks, int moves, std::uint32_t seed) {
    Layout l(colours + blanks);
    for (int c = 0; c < colours; ++c) l[c] = {c + 1, c + 1, c + 1, c + 1};
    int last = -1;
    for (int made = 0; made < moves;) {
        seed = seed * 1664525u + 1013904223u;
        const int from = int((seed >> 8) % l.size());
        seed = seed * 1664525u + 1013904223u;
        const int to = int((seed >> 8) % l.size());
        if (from == last) continue;  // moving the same ball twice in a row shakes nothing
        if (bs::solver::applyMove(l, {from, to})) {
            ++made;
            last = to;
        }
    }
    // Pour the spare buckets back so the board starts full, as levels do.
    for (int spare = colours; spare < colours + blanks; ++spare) {
        for (int to = 0; !l[spare].empty(); to = (to + 1) % colours) bs::solver::applyMove(l, {spare, to});
    }
    return l;
}

void BM_SolveShaken(benchmark::State& state) {
    const int colours = int(state.range(0));
    const Layout board = shakenBoard(colours, 2, 8 * colours, 12345u + std::uint32_t(colours));
    bs::solver::Limits limits;
    limits.time_budget = std::chrono::milliseconds(60'000);
    std::uint64_t states = 0;
    std::size_t length = 0;
    bool proven = false;
    for (auto _ : state) {
        const bs::solver::Result r = bs::solver::solve(board, limits);
        states = r.states_explored;
        length = r.moves.size();
        proven = r.proven_optimal;
        benchmark::DoNotOptimize(r.moves.data());
    }
    state.counters["moves"] = double(length);
    state.counters["states"] = double(states);
    state.counters["proven"] = proven ? 1 : 0;
}
BENCHMARK(BM_SolveShaken)->DenseRange(3, 11, 2)->Unit(benchmark::kMillisecond);

}  // namespace
