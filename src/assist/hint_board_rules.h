// The rules of the board as the hint's search has them, on the game's own board type: the top ball
// to any other bucket with room; the board is finished when every bucket is empty or holds four
// balls of one colour.
#pragma once

#include <vector>

#include "platform/move_hints.h"

namespace bs {

inline constexpr int32_t kHintBucketCapacity = 4;

// Applies a legal move and returns true; leaves the board untouched and returns false otherwise.
bool applyHintMove(HintBoard& board, HintMove move);
bool hintBoardFinished(const HintBoard& board);
// True when every move is legal in turn and the board ends finished.
bool hintMovesFinish(HintBoard board, const std::vector<HintMove>& moves);

}  // namespace bs
