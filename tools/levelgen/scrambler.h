// What the level generator needs from a scrambler: a bucket arrangement and a seed in, ball stacks
// out. The stacks follow the game's re-create and shake operations: every non-blank bucket starts
// with four balls of its own colour, random legal moves shake the board, and a closing pass pours
// the balls that ended in blank buckets back into the others.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bs::levelgen {

struct ScrambledBall {
    int color = 0;  // the scrambler's colour id, 0..11
    int name = 0;   // k of the ball's object name "Ball_k", given when it was made
};

using ScrambledStack = std::vector<ScrambledBall>;  // bottom ball first

struct ScrambleResult {
    std::vector<ScrambledStack> stacks;  // board order
    std::vector<int> freshColours;       // the colour each non-blank bucket took before shaking, board order
    std::string error;                   // set, with no stacks, when the arrangement cannot be shaken
    bool ok() const { return error.empty(); }
};

class Scrambler {
public:
    virtual ~Scrambler() = default;
    // blank[i]: bucket i is a spare that is empty in the finished layout. `seed` seeds the game's
    // random source before the first draw, so one seed names one board.
    virtual ScrambleResult scramble(const std::vector<bool>& blank, std::uint64_t seed, int shakeMoves) = 0;
};

// Why the game's scrambler would refuse this arrangement, or empty when it takes it: it has one
// colour per non-blank bucket, and shaking needs somewhere to put a ball and a second colour, so
// that the previous target is never the only bucket holding balls.
std::string scrambleRefusal(const std::vector<bool>& blank, int shakeMoves);

}  // namespace bs::levelgen
