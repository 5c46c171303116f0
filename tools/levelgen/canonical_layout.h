// A key that two levels share exactly when one is the other with its buckets reordered and its
// colours renamed: such levels play the same, so the generator keeps only one of them.
#pragma once

#include <string>

#include "solver/solver.h"

namespace bs::levelgen {

std::string canonicalKey(const solver::Layout& layout);

}  // namespace bs::levelgen
