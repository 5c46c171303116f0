/*
 * Builds a start board from one random source: it refuses impossible counts, shuffles the colours,
 * fills the non-blank buckets, then lets Shaker move balls in place and empty the blanks.
 * Shuffling, shaking and closing draw from the same source in turn, so adding, dropping or
 * reordering a draw changes what follows. Shaker keeps its last source and target from shaking
 * into closing, so the last shake still steers the first closing draw.
 */
#include "standalone_scrambler.h"

#include <algorithm>
#include <numeric>

namespace bs::levelgen {

namespace {

constexpr int kColours = 12;
constexpr int kCapacity = 4;
constexpr int kNone = -1;

// Insertion sort with a random comparison: a draw of 0 gives 1 and stops the shift, while 1 to 9
// give a negative value and continue it. With {0, 1, 2} and p = 2, draws of 5 and then 0 move the
// 2 one place, giving {0, 2, 1}. At the front q >= 0 fails first and no number is drawn.
void shufflePass(std::vector<int>& order, IndexSource& random) {
    for (int p = 1; p < int(order.size()); ++p) {
        const int t = order[p];
        int q = p - 1;
        while (q >= 0 && 1 - 2 * random.below(10) < 0) {
            order[q + 1] = order[q];
            --q;
        }
        order[q + 1] = t;
    }
}

// The scrambler's working state: the board and the previous move's source and target.
class Shaker {
public:
    Shaker(std::vector<ScrambledStack>& stacks, const std::vector<bool>& blank, IndexSource& random)
        : stacks_(stacks), blank_(blank), random_(random) {}

    // Both return false when no candidate is acceptable, which the checked preconditions rule out.
    bool shake(int moves) {
        // Colours play no part in a move: any bucket with room can take any ball.
        for (int i = 0; i < moves; ++i) {
            std::vector<int> forPick, forPush;
            for (int b = 0; b < int(stacks_.size()); ++b) {
                if (!stacks_[b].empty()) forPick.push_back(b);
                if (int(stacks_[b].size()) < kCapacity) forPush.push_back(b);
            }
            // The previous target is never the next source, so a ball is not moved twice in a row.
            // On the first move both fields are kNone, which matches no bucket.
            lastPicked_ = draw(forPick, lastPushed_, lastPicked_);
            if (lastPicked_ == kNone) return false;
            lastPushed_ = draw(forPush, lastPicked_, lastPushed_);
            if (lastPushed_ == kNone) return false;
            pickAndPush();
        }
        return true;
    }

    // Empties the blanks in board order. The non-blank buckets have exactly as many places as
    // there are balls, so while a blank still holds one, some non-blank bucket has room.
    bool close() {
        for (int b = 0; b < int(stacks_.size()); ++b) {
            if (!blank_[b]) continue;
            // Taken before the loop because each move shrinks this stack.
            const int m = int(stacks_[b].size());
            for (int move = 0; move < m; ++move) {
                std::vector<int> forPush;
                for (int t = 0; t < int(stacks_.size()); ++t) {
                    if (int(stacks_[t].size()) < kCapacity && !blank_[t]) forPush.push_back(t);
                }
                lastPicked_ = b;
                lastPushed_ = draw(forPush, lastPicked_, lastPushed_);
                if (lastPushed_ == kNone) return false;
                pickAndPush();
            }
        }
        return true;
    }

private:
    // One candidate from `list`: never `never`; `avoid` is turned down on the first two tries only.
    int draw(const std::vector<int>& list, int never, int avoid) {
        // Rejected tries use up random numbers too. With list {3, 5}, never 5 and avoid 3, the
        // first two tries always fail, and from the third on a drawn 3 is taken. The list must not
        // be empty, as it is indexed straight away.
        for (int tries = 1; tries <= StandaloneScrambler::kMaxDraws; ++tries) {
            const int candidate = list[std::size_t(random_.below(int(list.size())))];
            if (candidate == never || (tries <= 2 && candidate == avoid)) continue;
            return candidate;
        }
        // Ignores `avoid`; kNone comes back only when the list holds nothing but `never`.
        const auto it = std::find_if(list.begin(), list.end(), [&](int c) { return c != never; });
        return it == list.end() ? kNone : *it;
    }

    void pickAndPush() {
        ScrambledStack& from = stacks_[std::size_t(lastPicked_)];
        stacks_[std::size_t(lastPushed_)].push_back(from.back());
        from.pop_back();
    }

    std::vector<ScrambledStack>& stacks_;
    const std::vector<bool>& blank_;
    IndexSource& random_;
    int lastPicked_ = kNone;
    int lastPushed_ = kNone;
};

}  // namespace

std::vector<int> shuffledColourOrder(IndexSource& random) {
    std::vector<int> order(kColours);
    std::iota(order.begin(), order.end(), 0);
    shufflePass(order, random);
    shufflePass(order, random);
    return order;
}

ScrambleResult StandaloneScrambler::scramble(const std::vector<bool>& blank, IndexSource& random, int shakeMoves) {
    ScrambleResult result;
    const int filled = int(std::count(blank.begin(), blank.end(), false));
    const int blanks = int(blank.size()) - filled;
    if (filled > kColours) {
        result.error = std::to_string(filled) + " non-blank buckets, there are only " + std::to_string(kColours) +
                       " colours";
        return result;
    }
    // Shaking needs somewhere to put a ball, and a second colour so that the previous target is
    // never the only bucket holding balls.
    if (shakeMoves > 0 && (blanks < 1 || filled < 2)) {
        result.error = "shaking needs at least one blank and two non-blank buckets, the board has " +
                       std::to_string(blanks) + " and " + std::to_string(filled);
        return result;
    }
    // Comes after the refusals, so a refused arrangement draws nothing.
    result.colourOrder = shuffledColourOrder(random);
    result.stacks.assign(blank.size(), {});
    int cursor = 0;
    for (std::size_t b = 0; b < blank.size(); ++b) {
        if (blank[b]) continue;
        // The cursor moves only on non-blank buckets: with blank {false, true, false} and an order
        // starting 7, 2, buckets 0 and 2 get colours 7 and 2. The colour limit above keeps it in
        // range.
        const int colour = result.colourOrder[std::size_t(cursor++)];
        // Made top ball first (k = 0 at slot point 0), then reversed to run from the bottom.
        for (int k = kCapacity - 1; k >= 0; --k) result.stacks[b].push_back({colour, k});
    }
    // Works on result.stacks by reference. With no shake moves the blanks are already empty, so
    // closing draws nothing.
    Shaker shaker(result.stacks, blank, random);
    if (!shaker.shake(shakeMoves) || !shaker.close()) {
        result.stacks.clear();
        result.error = "no bucket left to draw from";
    }
    return result;
}

}  // namespace bs::levelgen
