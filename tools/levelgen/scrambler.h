// What the level generator needs from a scrambler: a bucket arrangement in, ball stacks out.
// The stacks follow the game's re-create and shake operations: every non-blank bucket starts with
// four balls of its own colour, random legal moves shake the board, and a closing pass pours the
// balls that ended in blank buckets back into the others.
#pragma once

#include <string>
#include <vector>

#include "index_source.h"

namespace bs::levelgen {

struct ScrambledBall {
    int color = 0;  // the scrambler's colour id, 0..11
    int name = 0;   // k of the ball's object name "Ball_k", given when it was made
};

using ScrambledStack = std::vector<ScrambledBall>;  // bottom ball first

struct ScrambleResult {
    std::vector<ScrambledStack> stacks;  // board order
    std::vector<int> colourOrder;        // the twelve colour ids in the order the buckets took them
    std::string error;                   // set, with no stacks, when the arrangement cannot be shaken
    bool ok() const { return error.empty(); }
};

class Scrambler {
public:
    virtual ~Scrambler() = default;
    // blank[i]: bucket i is a spare that is empty in the finished layout.
    virtual ScrambleResult scramble(const std::vector<bool>& blank, IndexSource& random, int shakeMoves) = 0;
};

}  // namespace bs::levelgen
