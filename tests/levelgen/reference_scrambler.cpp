/*
 * Builds a board of single-coloured buckets and scrambles it using plain vectors and one random
 * source. Two shuffle passes choose the colours, Shaker then moves top balls between buckets, and
 * a closing pass empties the blanks into the others. All steps draw from the same Random, so the
 * number and order of draws are part of the result: one draw more or less changes everything after
 * it.
 */
#include "reference_scrambler.h"

#include <algorithm>
#include <numeric>

#include "platform/random.h"

namespace bs::levelgen {

namespace {

constexpr int kColours = 12;
constexpr int kCapacity = 4;
constexpr int kNone = -1;

// An insertion pass with random comparisons: each element moves left until a draw stops it. A draw
// of 0 gives 1 and stops, while 1 gives -1 and moves on. At the front q >= 0 fails first, so no
// draw is spent there.
void shufflePass(std::vector<int>& order, Random& random) {
    for (int p = 1; p < int(order.size()); ++p) {
        const int t = order[std::size_t(p)];
        int q = p - 1;
        while (q >= 0 && 1 - 2 * random.range(0, 10) < 0) {
            order[std::size_t(q + 1)] = order[std::size_t(q)];
            --q;
        }
        order[std::size_t(q + 1)] = t;
    }
}

// The scrambler's working state: the board and the previous move's source and target.
class Shaker {
public:
    Shaker(std::vector<ScrambledStack>& stacks, const std::vector<bool>& blank, Random& random)
        : stacks_(stacks), blank_(blank), random_(random) {}

    // Both return false when no candidate is acceptable, which the checked preconditions rule out.
    bool shake(int moves) {
        for (int i = 0; i < moves; ++i) {
            std::vector<int> forPick, forPush;
            for (int b = 0; b < int(stacks_.size()); ++b) {
                if (!stacks_[std::size_t(b)].empty()) forPick.push_back(b);
                if (int(stacks_[std::size_t(b)].size()) < kCapacity) forPush.push_back(b);
            }
            // The source may not be the bucket just filled, which would undo the last move, and
            // the previous source is avoided at first. Both are kNone before the first move, so
            // nothing is excluded then.
            lastPicked_ = draw(forPick, lastPushed_, lastPicked_);
            if (lastPicked_ == kNone) return false;
            // lastPicked_ is already the new source here, so a ball can't return to its own
            // bucket; lastPushed_ still holds the previous target.
            lastPushed_ = draw(forPush, lastPicked_, lastPushed_);
            if (lastPushed_ == kNone) return false;
            pickAndPush();
        }
        return true;
    }

    bool close() {
        for (int b = 0; b < int(stacks_.size()); ++b) {
            if (!blank_[std::size_t(b)]) continue;
            // Taken before the loop because the stack shrinks with each move.
            const int m = int(stacks_[std::size_t(b)].size());
            for (int move = 0; move < m; ++move) {
                std::vector<int> forPush;
                for (int t = 0; t < int(stacks_.size()); ++t) {
                    // Filled buckets have exactly as many places as there are balls, so while a
                    // blank holds one, some filled bucket has room.
                    if (int(stacks_[std::size_t(t)].size()) < kCapacity && !blank_[std::size_t(t)]) forPush.push_back(t);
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
        // Returns before any draw when nothing is acceptable.
        const auto first = std::find_if(list.begin(), list.end(), [&](int c) { return c != never; });
        if (first == list.end()) return kNone;
        for (int tries = 1; tries <= StandaloneScrambler::kMaxDraws; ++tries) {
            const int candidate = list[std::size_t(random_.range(0, int(list.size())))];
            // With list {2, 5}, never 2 and avoid 5, the first two tries fail whatever is drawn,
            // and 5 is accepted from the third. Rejected tries still use up a draw.
            if (candidate == never || (tries <= 2 && candidate == avoid)) continue;
            return candidate;
        }
        return *first;
    }

    void pickAndPush() {
        ScrambledStack& from = stacks_[std::size_t(lastPicked_)];
        stacks_[std::size_t(lastPushed_)].push_back(from.back());
        from.pop_back();
    }

    // References to the caller's board, flags and random source, which must outlive the Shaker.
    std::vector<ScrambledStack>& stacks_;
    const std::vector<bool>& blank_;
    Random& random_;
    int lastPicked_ = kNone;
    int lastPushed_ = kNone;
};

}  // namespace

ScrambleResult StandaloneScrambler::scramble(const std::vector<bool>& blank, std::uint64_t seed, int shakeMoves) {
    ScrambleResult result;
    if (std::string why = scrambleRefusal(blank, shakeMoves); !why.empty()) {
        result.error = std::move(why);
        return result;
    }
    Random random(seed);
    std::vector<int> order(kColours);
    std::iota(order.begin(), order.end(), 0);
    shufflePass(order, random);
    shufflePass(order, random);
    result.stacks.assign(blank.size(), {});
    int cursor = 0;
    for (std::size_t b = 0; b < blank.size(); ++b) {
        if (blank[b]) continue;
        const int colour = order[std::size_t(cursor++)];
        result.freshColours.push_back(colour);
        // Made top ball first (k = 0 at slot point 0), then reversed to run from the bottom.
        for (int k = kCapacity - 1; k >= 0; --k) result.stacks[b].push_back({colour, k});
    }
    Shaker shaker(result.stacks, blank, random);
    // close() runs only after a successful shake. With zero shakes the blanks are already empty,
    // so it moves and draws nothing.
    if (!shaker.shake(shakeMoves) || !shaker.close()) {
        result.stacks.clear();
        result.error = "no bucket left to draw from";
    }
    return result;
}

}  // namespace bs::levelgen
