// The difficulty curve: how many colours and spare buckets a level has and how hard it is shaken.
#pragma once

#include <cstdint>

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
    // A level with a goal aims at it instead: of `screened` drawn tries, those whose lower bound
    // says they are near the goal (see aimOrder) are solved first, at most `tries` of them, and
    // the first proven to reach the goal ends the search; else the longest proven one is kept.
    int goal = 0;  // 0: no aim, the longest of the window as above
    int screened = 0;
    std::uint64_t stateBudget = 0;  // per try; 0: the generator's own
    // The proof's sharp bound: it proves the long finale boards within their budget. Off for the
    // other levels, whose choices were made without it and would change with it.
    bool sharpBound = false;
};
LevelChoice choiceForLevel(int level);

// The order an aimed level solves its screened tries in, by each try's lower bound: a board can
// be proven to need `goal` moves within a budget only when its bound is close below that, so
// the bounds goal - 2 and goal - 1 come first, then lower ones, nearest first.
int aimOrder(int bound, int goal);

// The last levels of the game, on two spare buckets, aim at `kFinaleGoal` moves.
inline constexpr int kFinaleLevels = 50;
inline constexpr int kFinaleGoal = 40;

// Every sixth late level has a single spare bucket on a smaller board.
bool isSingleSpare(int level);

// Levels that stay short at the start of the game, and how short.
inline constexpr int kGentleLevels = 5;
inline constexpr int kGentleMaxMoves = 10;

// Colours of a level on the curve: 3 on the first levels, 12 on the last ones.
int coloursForLevel(int level);

}  // namespace bs::levelgen
