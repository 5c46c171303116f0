// Shortest-solution search for a ball-sorting board, used by the level generator and its checks.
//
// Rules searched: a move lifts the top ball of a non-empty bucket and drops it onto any other bucket
// holding fewer than four balls, whatever its colour. A bucket is done when it holds four balls of
// one colour; the board is finished when every bucket is done or empty.
//
// Pure C++: no engine, no scene. Colour ids are plain integers and only compared for equality.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bs::solver {

inline constexpr int kBucketCapacity = 4;
inline constexpr int kMaxBuckets = 16;  // the packed search state holds at most this many buckets
inline constexpr int kMaxColours = 15;  // distinct colour ids on one board

using BallStack = std::vector<int>;     // colour ids, bottom ball first
using Layout = std::vector<BallStack>;  // one stack per bucket, in board order

struct Move {
    int from = 0;  // bucket index in board order
    int to = 0;
    bool operator==(const Move&) const = default;
};

struct Limits {
    // Wall-clock cap; results that hit it depend on machine speed.
    std::chrono::milliseconds time_budget{2000};
    // Cap on the distinct states stored, and so on memory. The search also stops once it has
    // examined eight times as many boards (each board one move from a state it expands), so that
    // a search whose boards mostly fail its cap cannot run on long. Results that stop at either
    // are the same on every machine.
    std::uint64_t state_budget = 3'000'000;
    // The proof checks the sharp lower bound (homes of all colours chosen together) before it
    // expands a board: far fewer boards, the same answers. Off, a search repeats exactly what the
    // solver did before that bound, state counts included, as the level generator's committed
    // output needs until its containers are drawn anew.
    bool sharp_bound = true;
};

struct Result {
    std::vector<Move> moves;         // finishes the board when `solved`
    bool solved = false;             // `moves` is a verified solution
    bool proven_optimal = false;     // no shorter solution exists
    bool proven_unsolvable = false;  // no solution exists at all
    int lower_bound = 0;             // no solution is shorter than this many moves
    std::uint64_t states_explored = 0;  // distinct states stored, all searches together
    std::uint64_t boards_examined = 0;  // boards one move from an expanded state, all searches together
    std::chrono::duration<double> elapsed{};
    std::string error;               // non-empty when the layout was refused
};

// Searches for a shortest solution within `limits`. When the budget runs out first, returns the
// best solution found (if any) with `proven_optimal` false and the best lower bound proven so far.
// The search's buffers stay allocated on the calling thread for its next call: about 60 bytes per
// state of the largest search the thread has run.
Result solve(const Layout& layout, const Limits& limits = {});

// No solution of `layout` is shorter than this many moves: the proof's sharpest bound on the board
// itself, without any search (0 for a finished, refused or unsolvable layout). Microseconds, where a
// proof takes milliseconds to seconds: enough to rank many boards before solving a few.
int lowerBound(const Layout& layout);

// The next move of a shortest solution from `layout`, for a hint from wherever the player stands.
struct NextMove {
    std::optional<Move> move;  // empty when the board is finished, unsolvable or out of budget
    bool proven = false;       // `move` starts a solution no other is shorter than
    int remaining = 0;         // moves of that solution, this one included
    std::string error;         // non-empty when the layout was refused
};
// Hints want an answer soon: a smaller state budget than a level's proof, and a time cap. When the proof runs out of budget, the move of the best solution found is given
// unproven, so a hint is rarely empty.
Limits hintLimits();
NextMove nextMove(const Layout& layout, const Limits& limits = hintLimits());

// Why the solver cannot take this layout (too many buckets or colours, overfull bucket), if it can't.
std::optional<std::string> layoutError(const Layout& layout);

bool isBucketDone(const BallStack& stack);
bool isFinished(const Layout& layout);
bool isLegalMove(const Layout& layout, Move move);
// Applies a legal move and returns true; leaves the layout untouched and returns false otherwise.
bool applyMove(Layout& layout, Move move);
// True when every move is legal in turn and the board ends finished.
bool replayFinishes(Layout layout, const std::vector<Move>& moves);

}  // namespace bs::solver
