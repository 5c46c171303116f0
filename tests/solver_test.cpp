#include "solver/solver.h"
#include "solver/solver_lower_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>
#include <string>

namespace bs::solver {
namespace {

Limits generous() {
    Limits limits;
    limits.time_budget = std::chrono::milliseconds(60'000);
    limits.state_budget = 2'000'000;
    return limits;
}

// Plain breadth-first search over whole layouts, with none of the solver's pruning or bounds.
// Only for boards small enough to enumerate.
int shortestByBreadthFirst(const Layout& start) {
    auto key = [](const Layout& l) {
        std::vector<std::string> buckets;
        for (const BallStack& s : l) buckets.emplace_back(s.begin(), s.end());
        std::sort(buckets.begin(), buckets.end());
        std::string k;
        for (const std::string& b : buckets) k += b + '|';
        return k;
    };
    std::unordered_map<std::string, int> seen{{key(start), 0}};
    std::deque<Layout> queue{start};
    while (!queue.empty()) {
        const Layout at = queue.front();
        queue.pop_front();
        const int d = seen[key(at)];
        if (isFinished(at)) return d;
        for (int from = 0; from < int(at.size()); ++from) {
            for (int to = 0; to < int(at.size()); ++to) {
                Layout next = at;
                if (!applyMove(next, {from, to})) continue;
                if (seen.emplace(key(next), d + 1).second) queue.push_back(next);
            }
        }
    }
    return -1;
}

// A small deterministic shuffle of a solved board by random legal moves.
Layout shaken(int colours, int blanks, int moves, std::uint32_t seed) {
    Layout l(colours + blanks);
    for (int c = 0; c < colours; ++c) l[c] = {c + 1, c + 1, c + 1, c + 1};
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int made = 0; made < moves;) {
        const Move m{int(next() % l.size()), int(next() % l.size())};
        made += applyMove(l, m);
    }
    return l;
}

struct KnownCase {
    std::string name;
    Layout layout;
    int shortest;
};

class SolverKnownCase : public ::testing::TestWithParam<KnownCase> {};

TEST_P(SolverKnownCase, FindsTheShortestSolutionAndProvesIt) {
    const KnownCase& c = GetParam();
    const Result r = solve(c.layout, generous());
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.solved);
    EXPECT_TRUE(r.proven_optimal);
    EXPECT_FALSE(r.proven_unsolvable);
    EXPECT_EQ(int(r.moves.size()), c.shortest);
    EXPECT_EQ(r.lower_bound, c.shortest);
    EXPECT_TRUE(replayFinishes(c.layout, r.moves));
}

INSTANTIATE_TEST_SUITE_P(
    HandSolved, SolverKnownCase,
    ::testing::Values(
        KnownCase{"AlreadyFinished", {{1, 1, 1, 1}, {2, 2, 2, 2}, {}}, 0},
        KnownCase{"FinishedWithoutEmptyBucket", {{3, 3, 3, 3}}, 0},
        KnownCase{"LastBallOnTop", {{1, 1, 1}, {1}}, 1},
        KnownCase{"TopBallHomeThenLoneBall", {{1, 1, 1, 2}, {2, 2, 2}, {1}}, 2},
        KnownCase{"GatherFourLoneBalls", {{1}, {1}, {1}, {1}}, 3},
        // Each top ball's home is blocked by the other: one of them waits in the spare bucket.
        KnownCase{"SwappedTops", {{1, 1, 1, 2}, {2, 2, 2, 1}, {}}, 3},
        // Either pair of tops has to wait in the spare bucket and come back: 2 + 2 + 2.
        KnownCase{"SwappedHalves", {{1, 1, 2, 2}, {2, 2, 1, 1}, {}}, 6},
        // The ball of its own colour above a stranger leaves and comes back.
        KnownCase{"OwnColourAboveStranger", {{1, 2, 1}, {2, 2, 2}, {1, 1}}, 3},
        KnownCase{"IgnoresBucketOrder", {{}, {2, 2, 2, 1}, {1, 1, 1, 2}}, 3}),
    [](const ::testing::TestParamInfo<KnownCase>& info) { return info.param.name; });

TEST(Solver, MatchesBreadthFirstSearchOnShakenBoards) {
    struct Shape {
        int colours, blanks, moves, boards;
    };
    for (const Shape s : {Shape{2, 1, 12, 12}, Shape{3, 1, 20, 12}, Shape{3, 2, 30, 2}}) {
        for (std::uint32_t seed = 1; seed <= std::uint32_t(s.boards); ++seed) {
            const Layout l = shaken(s.colours, s.blanks, s.moves, seed * 7919u + std::uint32_t(s.colours));
            const Result r = solve(l, generous());
            SCOPED_TRACE("colours " + std::to_string(s.colours) + " blanks " + std::to_string(s.blanks) +
                         " seed " + std::to_string(seed));
            ASSERT_TRUE(r.proven_optimal);
            const int shortest = shortestByBreadthFirst(l);
            EXPECT_EQ(int(r.moves.size()), shortest);
            EXPECT_TRUE(replayFinishes(l, r.moves));
            EXPECT_LE(lowerBound(l), shortest) << "the bound the generator ranks boards by";
            EXPECT_GT(lowerBound(l), 0);
        }
    }
}

// A hint is the first move of a shortest solution from wherever the player stands: following
// hints from a board, and from boards a few wasted moves away from it, finishes in exactly the
// breadth-first shortest number of moves; a finished board gets no hint.
TEST(SolverHint, FollowingHintsFinishesInTheShortestNumberOfMoves) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        Layout board = shaken(3, 1 + int(seed % 2), 24, seed * 104729u);
        for (int wasted = 0; wasted < int(seed % 3); ++wasted) {  // a detour from the start
            for (int from = 0; from < int(board.size()); ++from) {
                if (applyMove(board, {from, (from + 1) % int(board.size())})) break;
            }
        }
        SCOPED_TRACE("seed " + std::to_string(seed));
        const int shortest = shortestByBreadthFirst(board);
        ASSERT_GT(shortest, 0);
        for (int step = 0; step < shortest; ++step) {
            const NextMove hint = nextMove(board);
            ASSERT_TRUE(hint.move.has_value()) << "step " << step;
            EXPECT_TRUE(hint.proven);
            EXPECT_EQ(hint.remaining, shortest - step);
            ASSERT_TRUE(applyMove(board, *hint.move));
        }
        EXPECT_TRUE(isFinished(board));
        const NextMove none = nextMove(board);
        EXPECT_FALSE(none.move.has_value());
        EXPECT_TRUE(none.error.empty());
    }
    EXPECT_FALSE(nextMove(Layout(17)).error.empty()) << "a layout the solver cannot hold is refused";
}

TEST(Solver, ProvesBoardsUnsolvable) {
    struct Case {
        const char* why;
        Layout layout;
    };
    const Case cases[] = {
        {"no room to move", {{1, 2, 1, 2}, {2, 1, 2, 1}}},
        {"colour count not a multiple of four", {{1, 1, 1}, {2, 2, 2, 2}, {}}},
        {"three full mixed buckets", {{1, 2, 3, 1}, {2, 3, 1, 2}, {3, 1, 2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Result r = solve(c.layout, generous());
        EXPECT_TRUE(r.error.empty());
        EXPECT_FALSE(r.solved);
        EXPECT_TRUE(r.proven_unsolvable);
        EXPECT_FALSE(r.proven_optimal);
        EXPECT_TRUE(r.moves.empty());
    }
}

TEST(Solver, RefusesLayoutsItCannotHold) {
    EXPECT_NE(solve({{1, 1, 1, 1, 1}}).error.find("bucket 0 holds 5"), std::string::npos);
    EXPECT_NE(solve(Layout(kMaxBuckets + 1)).error.find("17 buckets"), std::string::npos);
    Layout rainbow;
    for (int c = 0; c <= kMaxColours; ++c) rainbow.push_back({c});
    EXPECT_NE(solve(rainbow).error.find("16 colours"), std::string::npos);
}

TEST(Solver, OutOfBudgetReturnsBestKnownAndAValidBound) {
    const Layout l = shaken(9, 2, 120, 99);
    Limits tight;
    tight.state_budget = 300;
    const Result cut = solve(l, tight);
    const Result full = solve(l, generous());
    ASSERT_TRUE(full.proven_optimal);
    EXPECT_FALSE(cut.proven_optimal);
    EXPECT_LE(cut.lower_bound, int(full.moves.size()));
    if (cut.solved) {
        EXPECT_TRUE(replayFinishes(l, cut.moves));
        EXPECT_GE(cut.moves.size(), full.moves.size());
    }
    // The state budget, unlike the clock, gives the same answer every time.
    const Result again = solve(l, tight);
    EXPECT_EQ(again.moves, cut.moves);
    EXPECT_EQ(again.lower_bound, cut.lower_bound);
}

// The search bounds a child from its parent's summary and the two buckets the move changed; that
// must give exactly the bound worked out from the whole child board, for every move of boards with
// one final bucket per colour and with colours that fill two.
TEST(SolverLowerBound, ChildBoundEqualsTheBoundOfTheWholeChild) {
    using namespace detail;
    struct Shape {
        int colours, blanks;
        bool doubled;  // the first colour fills two buckets
    };
    int compared = 0;
    for (const Shape shape : {Shape{12, 2, false}, Shape{6, 1, false}, Shape{5, 2, true}}) {
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            Layout l = shaken(shape.colours, shape.blanks, 40 + 10 * int(seed), seed * 104729u);
            if (shape.doubled) {
                for (BallStack& s : l)
                    for (int& c : s) c = c == 2 ? 1 : c;
            }
            std::array<int, 16> finalBuckets{};
            State state;
            for (std::size_t b = 0; b < l.size(); ++b) {
                BucketCode code = 0;
                for (std::size_t k = 0; k < l[b].size(); ++k) code = withTop(code, int(k), l[b][k]);
                for (int c : l[b]) ++finalBuckets[std::size_t(c)];
                state.codes[b] = code;
            }
            for (int& f : finalBuckets) f /= kBucketCapacity;
            const int n = int(l.size());
            std::sort(state.codes.begin(), state.codes.begin() + n);
            const LowerBound bound(finalBuckets);
            LowerBound::Parent parent;
            bound.prepare(state, n, parent);
            for (int from = 0; from < n; ++from) {
                const int count = facts(state.codes[std::size_t(from)]).count;
                if (count == 0) continue;
                for (int to = 0; to < n; ++to) {
                    const BucketFacts& target = facts(state.codes[std::size_t(to)]);
                    if (to == from || target.count == kBucketCapacity) continue;
                    State child = state;
                    child.codes[std::size_t(from)] = withoutTop(state.codes[std::size_t(from)], count);
                    child.codes[std::size_t(to)] =
                        withTop(state.codes[std::size_t(to)], target.count, facts(state.codes[std::size_t(from)]).top);
                    const BucketCode emptied = child.codes[std::size_t(from)], filled = child.codes[std::size_t(to)];
                    resort(child, n, from, to);
                    ASSERT_TRUE(std::is_sorted(child.codes.begin(), child.codes.begin() + n));
                    ASSERT_EQ(bound.child(parent, from, emptied, to, filled, child), bound(child, n))
                        << "seed " << seed << ", move " << from << " -> " << to;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 500);
}

// Both bounds never exceed the true number of moves left, on every board of small shaken games:
// the whole set of boards reachable from the start (moves can always be undone, so it is one
// connected set), with each board's true distance from a breadth-first search out of the
// finished boards in it. The sharp bound must also really be sharper somewhere.
TEST(SolverLowerBound, NeverAboveTheTrueDistanceOnWholeSmallGames) {
    using namespace detail;
    auto key = [](const Layout& l) {
        std::vector<std::string> buckets;
        for (const BallStack& s : l) buckets.emplace_back(s.begin(), s.end());
        std::sort(buckets.begin(), buckets.end());
        std::string k;
        for (const std::string& b : buckets) k += b + '|';
        return k;
    };
    struct Shape {
        int colours, blanks, moves;
    };
    int boards = 0, sharper = 0;
    for (const Shape shape : {Shape{3, 1, 40}, Shape{3, 2, 40}}) {
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            const Layout start = shaken(shape.colours, shape.blanks, shape.moves, seed * 7717u + std::uint32_t(shape.colours));
            // Every board reachable from the start, with its neighbours.
            std::unordered_map<std::string, int> index{{key(start), 0}};
            std::vector<Layout> all{start};
            std::vector<std::vector<int>> next(1);
            for (std::size_t at = 0; at < all.size(); ++at) {
                for (int from = 0; from < int(all[at].size()); ++from) {
                    for (int to = 0; to < int(all[at].size()); ++to) {
                        Layout moved = all[at];
                        if (!applyMove(moved, {from, to})) continue;
                        auto [it, fresh] = index.try_emplace(key(moved), int(all.size()));
                        if (fresh) {
                            all.push_back(moved);
                            next.emplace_back();
                        }
                        next[at].push_back(it->second);
                    }
                }
            }
            std::vector<int> distance(all.size(), -1);
            std::deque<int> queue;
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (isFinished(all[i])) {
                    distance[i] = 0;
                    queue.push_back(int(i));
                }
            }
            while (!queue.empty()) {
                const int at = queue.front();
                queue.pop_front();
                for (const int to : next[std::size_t(at)]) {
                    if (distance[std::size_t(to)] < 0) {
                        distance[std::size_t(to)] = distance[std::size_t(at)] + 1;
                        queue.push_back(to);
                    }
                }
            }
            std::array<int, 16> finalBuckets{};
            for (int c = 1; c <= shape.colours; ++c) finalBuckets[std::size_t(c)] = 1;
            const LowerBound bound(finalBuckets);
            const int n = int(start.size());
            for (std::size_t i = 0; i < all.size(); ++i) {
                State state;
                for (int b = 0; b < n; ++b) {
                    BucketCode code = 0;
                    for (std::size_t k = 0; k < all[i][std::size_t(b)].size(); ++k) code = withTop(code, int(k), all[i][std::size_t(b)][k]);
                    state.codes[std::size_t(b)] = code;
                }
                std::sort(state.codes.begin(), state.codes.begin() + n);
                const int cheap = bound(state, n), sharp = bound.sharp(state, n);
                ASSERT_GE(distance[i], 0) << "every board of a shaken game can be finished";
                ASSERT_LE(sharp, distance[i]) << key(all[i]);
                ASSERT_GE(sharp, cheap) << key(all[i]);
                sharper += sharp > cheap;
                ++boards;
            }
        }
    }
    EXPECT_GT(boards, 1000);
    EXPECT_GT(sharper, 0) << "the sharp bound should beat the cheap one on some board";
}

TEST(SolverLowerBound, WithoutASearchOnBoardsWithNothingToDo) {
    EXPECT_EQ(lowerBound({{1, 1, 1, 1}, {}}), 0) << "finished";
    EXPECT_EQ(lowerBound({{1, 1, 2}, {2}}), 0) << "unsolvable: no colour fills a bucket";
    EXPECT_EQ(lowerBound(Layout(17)), 0) << "refused";
    EXPECT_EQ(lowerBound({{1, 1, 1, 2}, {2, 2, 2, 1}, {}}), 3);
}

// Blocking cycles are packed shortest first, each taking its vertices out of the graph: the count
// is what a greedy packing gives, never more than the most disjoint cycles there are; with a cap,
// no more than the cap.
TEST(SolverLowerBound, DisjointCyclesPackShortestFirst) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> edges;
        int cycles;
    } cases[] = {
        {"acyclic", {{1, 2}, {2, 3}, {1, 3}}, 0},
        {"one pair", {{1, 2}, {2, 1}}, 1},
        {"a pair and a disjoint triangle", {{1, 2}, {2, 1}, {3, 4}, {4, 5}, {5, 3}}, 2},
        {"a triangle through the pair's vertex", {{1, 2}, {2, 1}, {1, 3}, {3, 4}, {4, 1}}, 1},
        {"two pairs on a four-cycle", {{1, 2}, {2, 1}, {3, 4}, {4, 3}, {2, 3}, {4, 1}}, 2},
        {"a long cycle", {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}}, 1},
        {"pairs chained", {{1, 2}, {2, 1}, {2, 3}, {3, 2}, {3, 4}, {4, 3}}, 2},
    };
    for (const Case& c : cases) {
        std::array<std::uint16_t, 16> adj{};
        std::uint16_t alive = 0;
        for (const auto& [from, to] : c.edges) {
            adj[std::size_t(from)] = std::uint16_t(adj[std::size_t(from)] | (1u << to));
            alive = std::uint16_t(alive | (1u << from) | (1u << to));
        }
        EXPECT_EQ(detail::disjointCycles(adj, alive), c.cycles) << c.name;
        // A capped count is the same packing, stopped at the cap.
        for (int cap = 1; cap <= 3; ++cap) {
            EXPECT_EQ(detail::disjointCycles(adj, alive, cap), std::min(cap, c.cycles)) << c.name << ", cap " << cap;
        }
    }
}

TEST(SolverRules, MovesNeedASourceBallAndTargetRoom) {
    Layout l{{1, 1, 1, 1}, {2}, {}};
    EXPECT_FALSE(isLegalMove(l, {0, 0}));  // back onto itself is not a move
    EXPECT_FALSE(isLegalMove(l, {1, 0}));  // target full
    EXPECT_FALSE(isLegalMove(l, {2, 1}));  // source empty
    EXPECT_FALSE(isLegalMove(l, {0, 3}));  // no such bucket
    EXPECT_TRUE(isLegalMove(l, {0, 1}));   // no colour rule
    EXPECT_FALSE(applyMove(l, {1, 0}));
    EXPECT_EQ(l, (Layout{{1, 1, 1, 1}, {2}, {}}));
    EXPECT_TRUE(applyMove(l, {0, 2}));
    EXPECT_EQ(l, (Layout{{1, 1, 1}, {2}, {1}}));
}

TEST(SolverRules, FinishedMeansEveryBucketDoneOrEmpty) {
    EXPECT_TRUE(isFinished({{4, 4, 4, 4}, {}}));
    EXPECT_FALSE(isFinished({{4, 4, 4}, {4}}));
    EXPECT_FALSE(isFinished({{4, 4, 4, 5}, {5, 5, 5, 4}}));
}

}  // namespace
}  // namespace bs::solver
