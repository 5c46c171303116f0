// A proven shortest solution from a board the player reached, for the game's hint: the search of
// solver.h with the game's board type in and out, and nothing unproven passed on.
#pragma once

#include <optional>

#include "solver/solver.h"

namespace bs::solver {

// The moves of a shortest solution from `layout` (empty when it is finished already), or nothing
// when the layout is refused, has no solution, or no solution was proven shortest within `limits`.
std::optional<std::vector<Move>> provenShortestSolution(const Layout& layout, const Limits& limits = {});

}  // namespace bs::solver
