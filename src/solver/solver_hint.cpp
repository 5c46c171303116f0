/*
 * Gates the solver's answer: its moves pass only if a replay also finishes the board.
 */
#include "solver/solver_hint.h"

namespace bs::solver {

std::optional<std::vector<Move>> provenShortestSolution(const Layout& layout, const Limits& limits) {
    if (layoutError(layout)) return std::nullopt;
    if (isFinished(layout)) return std::vector<Move>{};
    Result r = solve(layout, limits);
    if (!r.solved || !r.proven_optimal || !replayFinishes(layout, r.moves)) return std::nullopt;
    // A returned member is not moved implicitly; without std::move the vector would be copied.
    return std::move(r.moves);
}

}  // namespace bs::solver
