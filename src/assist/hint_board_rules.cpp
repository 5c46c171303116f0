/*
 * Plays hint moves on a board of colour lists, where the back of each list is the top ball.
 * hintMovesFinish feeds the moves to applyHintMove one by one, stops at the first refusal, and
 * lets hintBoardFinished judge the result.
 */
#include "assist/hint_board_rules.h"

namespace bs {

bool applyHintMove(HintBoard& board, HintMove m) {
    if (m.from == m.to || m.from < 0 || m.to < 0 || size_t(m.from) >= board.size() || size_t(m.to) >= board.size())
        return false;
    auto& from = board[size_t(m.from)];
    auto& to = board[size_t(m.to)];
    if (from.empty() || int32_t(to.size()) >= kHintBucketCapacity) return false;
    // The colour is copied before pop_back removes it. The check above has made sure that these
    // are two different buckets.
    to.push_back(from.back());
    from.pop_back();
    return true;
}

bool hintBoardFinished(const HintBoard& board) {
    for (const std::vector<int32_t>& bucket : board) {
        if (bucket.empty()) continue;
        // Three balls of one colour are not enough; a bucket in use must be full.
        if (int32_t(bucket.size()) != kHintBucketCapacity) return false;
        for (int32_t colour : bucket)
            if (colour != bucket.front()) return false;
    }
    return true;
}

// The board is taken by value, so the caller's copy stays as it was. With no moves, the given
// board itself is judged.
bool hintMovesFinish(HintBoard board, const std::vector<HintMove>& moves) {
    for (const HintMove& m : moves)
        if (!applyHintMove(board, m)) return false;
    return hintBoardFinished(board);
}

}  // namespace bs
