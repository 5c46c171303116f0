// The difficulty curve: how many colours and spare buckets a level has and how hard it is shaken.
#pragma once

#include "index_source.h"

namespace bs::levelgen {

inline constexpr int kLevelCount = 600;

struct LevelShape {
    int colours = 3;      // non-blank buckets, one colour each
    int blanks = 2;       // spare buckets, empty at the start
    int shakeMoves = 10;  // random moves before the closing pass
};

// The shape attempt `attempt` of level `level` (0-based) tries. The shake count varies from try to
// try around the curve; late levels sometimes try a single spare bucket, and give it up for two
// after a few tries that did not give a provably shortest solution in budget.
LevelShape planLevel(int level, int attempt, IndexSource& random);

// Colours of a level on the curve: 3 on the first levels, 12 on the last ones.
int coloursForLevel(int level);

}  // namespace bs::levelgen
