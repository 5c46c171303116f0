#include "solver/solver.h"

#include <algorithm>
#include <array>
#include <map>

#include "solver/solver_lower_bound.h"
#include "solver/solver_search.h"
#include "solver/solver_state.h"

namespace bs::solver {

namespace {

using Clock = std::chrono::steady_clock;
using detail::BucketCode;
using detail::State;

// Colour ids squeezed into the codes 1..15 of the packed state, in order of first appearance.
struct Packed {
    std::vector<BucketCode> codes;  // board order
    std::array<int, 16> balls{};    // per colour code
};

// The quick searches before the proof, tried in order until one finds a solution: their key
// weights and the share of the state budget each may use (1 / budgetShare).
struct QuickStage {
    int gWeight, hWeight, budgetShare;
};
constexpr QuickStage kQuickStages[] = {{4, 5, 8}, {1, 3, 16}};

// Boards a search may examine per state it may store. Most searches store most of what they
// examine; one on a plateau of boards one move short of the cap examines dozens for each it keeps.
constexpr std::uint64_t kBoardsPerState = 8;

Packed pack(const Layout& layout) {
    Packed p;
    std::map<int, int> codeOf;
    for (const BallStack& stack : layout) {
        BucketCode code = 0;
        for (std::size_t k = 0; k < stack.size(); ++k) {
            auto [it, fresh] = codeOf.try_emplace(stack[k], int(codeOf.size()) + 1);
            code = detail::withTop(code, int(k), it->second);
            ++p.balls[it->second];
        }
        p.codes.push_back(code);
    }
    return p;
}

State canonical(const std::vector<BucketCode>& codes) {
    State s;
    std::copy(codes.begin(), codes.end(), s.codes.begin());
    std::sort(s.codes.begin(), s.codes.begin() + codes.size());
    return s;
}

// Turns the search's path of bucket-order-free states back into moves between real buckets.
std::vector<Move> movesAlong(std::vector<BucketCode> codes, const std::vector<State>& path) {
    std::vector<Move> moves;
    const int n = int(codes.size());
    for (std::size_t step = 1; step < path.size(); ++step) {
        bool matched = false;
        for (int from = 0; from < n && !matched; ++from) {
            const detail::BucketFacts& fs = detail::facts(codes[from]);
            if (fs.count == 0) continue;
            for (int to = 0; to < n && !matched; ++to) {
                const detail::BucketFacts& fd = detail::facts(codes[to]);
                if (to == from || fd.count == kBucketCapacity) continue;
                std::vector<BucketCode> next = codes;
                next[from] = detail::withoutTop(codes[from], fs.count);
                next[to] = detail::withTop(codes[to], fd.count, fs.top);
                if (canonical(next) == path[step]) {
                    moves.push_back({from, to});
                    codes = std::move(next);
                    matched = true;
                }
            }
        }
        if (!matched) return {};  // cannot happen: every step of the path is one legal move
    }
    return moves;
}

}  // namespace

std::optional<std::string> layoutError(const Layout& layout) {
    if (layout.size() > std::size_t(kMaxBuckets)) {
        return "board has " + std::to_string(layout.size()) + " buckets, the solver takes at most " +
               std::to_string(kMaxBuckets);
    }
    std::vector<int> colours;
    for (std::size_t b = 0; b < layout.size(); ++b) {
        if (layout[b].size() > std::size_t(kBucketCapacity)) {
            return "bucket " + std::to_string(b) + " holds " + std::to_string(layout[b].size()) +
                   " balls, at most " + std::to_string(kBucketCapacity) + " fit";
        }
        for (int c : layout[b]) {
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }
    }
    if (colours.size() > std::size_t(kMaxColours)) {
        return "board has " + std::to_string(colours.size()) + " colours, the solver takes at most " +
               std::to_string(kMaxColours);
    }
    return std::nullopt;
}

bool isBucketDone(const BallStack& stack) {
    return stack.size() == std::size_t(kBucketCapacity) &&
           std::all_of(stack.begin(), stack.end(), [&](int c) { return c == stack.front(); });
}

bool isFinished(const Layout& layout) {
    return std::all_of(layout.begin(), layout.end(),
                       [](const BallStack& s) { return s.empty() || isBucketDone(s); });
}

bool isLegalMove(const Layout& layout, Move move) {
    const int n = int(layout.size());
    if (move.from < 0 || move.from >= n || move.to < 0 || move.to >= n || move.from == move.to) return false;
    return !layout[move.from].empty() && layout[move.to].size() < std::size_t(kBucketCapacity);
}

bool applyMove(Layout& layout, Move move) {
    if (!isLegalMove(layout, move)) return false;
    layout[move.to].push_back(layout[move.from].back());
    layout[move.from].pop_back();
    return true;
}

bool replayFinishes(Layout layout, const std::vector<Move>& moves) {
    for (const Move& m : moves) {
        if (!applyMove(layout, m)) return false;
    }
    return isFinished(layout);
}

Result solve(const Layout& layout, const Limits& limits) {
    const auto start = Clock::now();
    Result result;
    auto finish = [&]() -> Result& {
        result.elapsed = Clock::now() - start;
        return result;
    };
    if (auto error = layoutError(layout)) {
        result.error = *error;
        return finish();
    }
    if (isFinished(layout)) {
        result.solved = result.proven_optimal = true;
        return finish();
    }
    const Packed packed = pack(layout);
    std::array<int, 16> finalBuckets{};
    int needed = 0;
    for (int c = 1; c < 16; ++c) {
        if (packed.balls[c] % kBucketCapacity != 0) {  // some bucket would end with a mixed or short stack
            result.proven_unsolvable = true;
            return finish();
        }
        finalBuckets[c] = packed.balls[c] / kBucketCapacity;
        needed += finalBuckets[c];
    }
    if (needed > int(layout.size())) {
        result.proven_unsolvable = true;
        return finish();
    }

    const int n = int(layout.size());
    const State root = canonical(packed.codes);
    const detail::LowerBound bound(finalBuckets);
    result.lower_bound = bound(root, n);
    const auto deadline = start + limits.time_budget;

    // A quick, not necessarily shortest, solution first: it caps the proof search, which then only
    // has to rule out anything shorter, and it is the answer when the proof runs out of budget. A
    // search leaning a little towards the bound mostly finds a shortest one, and a proof capped by
    // a shortest solution stores no board as long as it; should that search run out of budget, a
    // nearly greedy dive almost always finds something.
    std::vector<State> best;
    for (const QuickStage& stage : kQuickStages) {
        detail::SearchOptions quick;
        quick.gWeight = stage.gWeight;
        quick.hWeight = stage.hWeight;
        quick.stateBudget = std::max<std::uint64_t>(1, limits.state_budget / stage.budgetShare);
        quick.examineBudget = quick.stateBudget * kBoardsPerState;
        quick.deadline = deadline;
        const detail::SearchOutcome found = detail::bestFirstSearch(root, n, bound, quick);
        result.states_explored += found.states;
        result.boards_examined += found.examined;
        if (found.kind == detail::SearchOutcome::Kind::Found) best = found.path;
        if (found.kind != detail::SearchOutcome::Kind::OutOfBudget) break;  // found, or nothing to find
    }

    detail::SearchOptions proof;
    proof.upperBound = best.empty() ? std::numeric_limits<int>::max() : int(best.size()) - 1;
    proof.stateBudget =
        std::max<std::uint64_t>(1, limits.state_budget - std::min(limits.state_budget, result.states_explored));
    proof.examineBudget = proof.stateBudget * kBoardsPerState;
    proof.deadline = deadline;
    proof.sharpBound = limits.sharp_bound;
    const detail::SearchOutcome exact = detail::bestFirstSearch(root, n, bound, proof);
    result.states_explored += exact.states;
    result.boards_examined += exact.examined;

    using Kind = detail::SearchOutcome::Kind;
    if (!exact.path.empty()) best = exact.path;
    result.lower_bound = std::max(result.lower_bound, exact.lowerBound);
    if (exact.kind == Kind::Found && exact.proven) {
        result.proven_optimal = true;
    } else if (exact.kind == Kind::Exhausted) {
        if (best.empty()) {
            result.proven_unsolvable = true;  // every reachable board was seen
            result.lower_bound = 0;
        } else {
            result.proven_optimal = true;  // nothing shorter than the quick solution exists
        }
    }
    if (!best.empty()) {
        result.moves = movesAlong(packed.codes, best);
        result.solved = replayFinishes(layout, result.moves);
        if (!result.solved) result.proven_optimal = false;
        if (result.proven_optimal) result.lower_bound = int(result.moves.size());
    }
    return finish();
}

int lowerBound(const Layout& layout) {
    if (layoutError(layout) || isFinished(layout)) return 0;
    const Packed packed = pack(layout);
    std::array<int, 16> finalBuckets{};
    int needed = 0;
    for (int c = 1; c < 16; ++c) {
        if (packed.balls[c] % kBucketCapacity != 0) return 0;
        finalBuckets[c] = packed.balls[c] / kBucketCapacity;
        needed += finalBuckets[c];
    }
    if (needed > int(layout.size())) return 0;
    const detail::LowerBound bound(finalBuckets);
    return bound.sharp(canonical(packed.codes), int(layout.size()));
}

Limits hintLimits() {
    Limits limits;
    limits.state_budget = 400'000;
    // Boards that wander far from any solution can need seconds to prove, and get the move of the
    // best solution found, unproven.
    limits.time_budget = std::chrono::milliseconds(100);
    return limits;
}

NextMove nextMove(const Layout& layout, const Limits& limits) {
    NextMove next;
    const Result r = solve(layout, limits);
    next.error = r.error;
    if (!r.solved || r.moves.empty()) return next;
    next.move = r.moves.front();
    next.proven = r.proven_optimal;
    next.remaining = int(r.moves.size());
    return next;
}

}  // namespace bs::solver
