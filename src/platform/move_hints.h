// Shortest solutions from a board, for the hint and the completion screen's "best possible": the
// game hands a board over and gets the moves of a shortest solution back later on the game thread.
// The host provides the search (a worker thread on the desktop, a bounded search in the frame on the
// single-threaded browser, at once in headless runs); game code never sees how or where it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/game_thread.h"

namespace bs {

// Colour ids per bucket, bottom ball first, buckets in the level's order.
using HintBoard = std::vector<std::vector<int32_t>>;

struct HintMove {
    int32_t from = 0;  // bucket positions in the board's order
    int32_t to = 0;
    bool operator==(const HintMove&) const = default;
};

struct HintSolution {
    bool proven = false;          // `moves` is a shortest solution; false: none found within the search's budget
    std::vector<HintMove> moves;  // empty and proven when the board is already finished
};

class MoveHints {
public:
    virtual ~MoveHints() = default;
    // Searches from `board`. `done` runs on the game thread through `gameThread`, never inside this
    // call, and not at all once that engine has ended. Requests are answered in the order made.
    virtual void solve(HintBoard board, const GameThread& gameThread, std::function<void(const HintSolution&)> done) = 0;
};

}  // namespace bs
