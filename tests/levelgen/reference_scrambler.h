// The game's re-create, shake and close operations reproduced on plain ball stacks, draw for draw
// from the same random source. The generator uses the game's own scrambler on the engine; this copy
// stays as the reference its tests hold that scrambler to, so a change in how the game draws shows
// as a failing comparison rather than as quietly different levels.
#pragma once

#include "scrambler.h"

namespace bs::levelgen {

class StandaloneScrambler final : public Scrambler {
public:
    // Rejected draws allowed before the first acceptable candidate in list order is taken, as in
    // the game's scrambler. With an acceptable candidate in the list this is never reached in
    // practice; it only bounds the loop.
    static constexpr int kMaxDraws = 1000;

    ScrambleResult scramble(const std::vector<bool>& blank, std::uint64_t seed, int shakeMoves) override;
};

}  // namespace bs::levelgen
