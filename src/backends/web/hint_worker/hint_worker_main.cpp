// The hint worker's program: the solver alone, built as a second small module that runs in a
// dedicated Web Worker (hint_worker.js), so that a long proof never holds up the page's frames.
// One call per request: a board in, a shortest solution (or none within the limits) out.
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/solver_hint.h"

namespace {
// [proven, move count, from, to, from, to, ...], kept until the next call.
std::vector<int32_t> answer;
}  // namespace

// `cells`: the bucket count, then for each bucket its ball count and its colour ids, bottom ball
// first. A malformed board (sizes that run past `length`) is answered as unproven.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* ballsort_hint_solve(const int32_t* cells, int32_t length,
                                                                   int32_t timeMs, int32_t states) {
    bs::solver::Layout layout;
    int32_t at = 0;
    bool whole = length > 0;
    if (whole) {
        const int32_t buckets = cells[at++];
        for (int32_t b = 0; b < buckets && whole; ++b) {
            if (at >= length) {
                whole = false;
                break;
            }
            const int32_t size = cells[at++];
            if (size < 0 || size > length - at) {
                whole = false;
                break;
            }
            layout.emplace_back(cells + at, cells + at + size);
            at += size;
        }
    }
    answer.assign({0, 0});
    if (!whole) return answer.data();
    bs::solver::Limits limits;
    limits.time_budget = std::chrono::milliseconds(timeMs);
    limits.state_budget = std::uint64_t(states);
    const auto moves = bs::solver::provenShortestSolution(layout, limits);
    if (!moves) return answer.data();
    answer = {1, int32_t(moves->size())};
    for (const bs::solver::Move& m : *moves) {
        answer.push_back(m.from);
        answer.push_back(m.to);
    }
    return answer.data();
}
