// The game's own scrambler, run on a headless engine: a board of real "Bucket" template instances
// under a LevelManager, whose ReCreateLevel and ShakeLevel(i) make the layout from the engine's
// random source, seeded per board.
//
// Each instance owns its engine and shares nothing with others: worker threads each use their own.
#pragma once

#include <memory>

#include "scrambler.h"

namespace bs {
class HeadlessHost;
}

namespace bs::levelgen {

class EngineScrambler final : public Scrambler {
public:
    EngineScrambler();
    ~EngineScrambler() override;
    EngineScrambler(const EngineScrambler&) = delete;
    EngineScrambler& operator=(const EngineScrambler&) = delete;

    ScrambleResult scramble(const std::vector<bool>& blank, std::uint64_t seed, int shakeMoves) override;

private:
    std::unique_ptr<HeadlessHost> host_;
};

}  // namespace bs::levelgen
