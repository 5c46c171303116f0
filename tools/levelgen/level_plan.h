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
// try around the curve; every sixth late level has a single spare bucket on a smaller board.
LevelShape planLevel(int level, int attempt, IndexSource& random);

// How a level picks among its tries: the longest proven shortest solution of its first `tries`
// acceptable-shaped tries, none longer than `maxMoves`. More tries on later levels steepen the
// curve; the first levels stay short so a new player finishes them in a minute.
struct LevelChoice {
    int tries = 1;
    int maxMoves = 1000;
};
LevelChoice choiceForLevel(int level);

// Levels that stay short at the start of the game, and how short.
inline constexpr int kGentleLevels = 5;
inline constexpr int kGentleMaxMoves = 10;

// Colours of a level on the curve: 3 on the first levels, 12 on the last ones.
int coloursForLevel(int level);

}  // namespace bs::levelgen
