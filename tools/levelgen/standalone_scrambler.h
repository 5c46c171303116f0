// The game's re-create, shake and close operations reproduced on plain ball stacks, draw for draw,
// so the generator makes realistic levels without a running scene. The rejection loops of the
// source and target draws are capped, so a board that breaks their preconditions cannot hang.
#pragma once

#include "scrambler.h"

namespace bs::levelgen {

class StandaloneScrambler final : public Scrambler {
public:
    // Rejected draws allowed before the first acceptable candidate in list order is taken, as in
    // the game's scrambler, so both make the same draws. With an acceptable candidate in the list
    // this is never reached in practice; it only bounds the loop.
    static constexpr int kMaxDraws = 1000;

    ScrambleResult scramble(const std::vector<bool>& blank, IndexSource& random, int shakeMoves) override;
};

// The colour order of a fresh board: 0..11 after two passes of the insertion sort whose comparison
// is a coin (1 - 2r for r drawn from [0, 10)).
std::vector<int> shuffledColourOrder(IndexSource& random);

}  // namespace bs::levelgen
