// The generator's scrambler: the game's ReCreateLevel and ShakeLevel on a headless engine, held to
// the plain reproduction draw for draw, reused board after board, and one per thread.
#include "engine_scrambler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "reference_scrambler.h"

namespace bs::levelgen {
namespace {

// Blanks come last: board(3, 2) gives false, false, false, true, true. Tests below rely on this
// when they treat the first `filled` indexes as the coloured buckets.
std::vector<bool> board(int filled, int blanks) {
    std::vector<bool> blank(std::size_t(filled + blanks), false);
    std::fill(blank.begin() + filled, blank.end(), true);
    return blank;
}

using Picture = std::vector<std::vector<std::pair<int, int>>>;  // (colour, name) per ball

// Keeps the ball names as well as the colours, so two boards that look alike but had balls of one
// colour exchanged still compare as different.
Picture picture(const ScrambleResult& r) {
    Picture p;
    for (const ScrambledStack& s : r.stacks) {
        auto& out = p.emplace_back();
        for (const ScrambledBall& b : s) out.push_back({b.color, b.name});
    }
    return p;
}

TEST(EngineScrambler, FreshBoardGivesEachBucketFourBallsOfItsOwnColour) {
    EngineScrambler scrambler;
    const ScrambleResult r = scrambler.scramble({false, true, false, false}, 7, 0);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.freshColours.size(), 3u);
    EXPECT_EQ(std::set<int>(r.freshColours.begin(), r.freshColours.end()).size(), 3u) << "a different colour each";
    EXPECT_TRUE(r.stacks[1].empty());
    // freshColours has one entry per non-blank bucket, in bucket order, so its index falls behind
    // the bucket index after the blank at 1: bucket 2 takes entry 1 and bucket 3 entry 2. The -1
    // only fills the blank's place and is not read.
    const int expectedColour[] = {r.freshColours[0], -1, r.freshColours[1], r.freshColours[2]};
    for (int b : {0, 2, 3}) {
        ASSERT_EQ(r.stacks[std::size_t(b)].size(), 4u);
        for (int k = 0; k < 4; ++k) {
            const ScrambledBall& ball = r.stacks[std::size_t(b)][std::size_t(k)];
            EXPECT_GE(ball.color, 0);
            EXPECT_LT(ball.color, 12);
            EXPECT_EQ(ball.color, expectedColour[b]);
            EXPECT_EQ(ball.name, 3 - k) << "bottom ball is Ball_3";
        }
    }
}

TEST(EngineScrambler, ShakenBoardEndsWithBlanksEmptyAndOthersFull) {
    EngineScrambler scrambler;
    for (int blanks : {1, 2}) {
        for (int shakes : {1, 7, 60, 300}) {
            // The seed differs for each combination, for example 7 shakes with 2 blanks gives 72.
            const ScrambleResult r = scrambler.scramble(board(6, blanks), std::uint64_t(shakes * 10 + blanks), shakes);
            ASSERT_TRUE(r.ok()) << r.error;
            std::vector<int> perColour(12, 0);
            for (std::size_t b = 0; b < r.stacks.size(); ++b) {
                EXPECT_EQ(r.stacks[b].size(), b < 6 ? 4u : 0u) << "bucket " << b << " after " << shakes;
                for (const ScrambledBall& ball : r.stacks[b]) ++perColour[std::size_t(ball.color)];
            }
            // Shaking moves balls without making or losing any. Six full buckets hold 24 balls,
            // and six colours with four each account for them all.
            for (int c : r.freshColours) EXPECT_EQ(perColour[std::size_t(c)], 4);
        }
    }
}

// The reproduction and the game must agree on every draw: colour order, sources, targets and the
// closing pass. Boards of every size the generator makes, on one reused scrambler, in an order that
// makes each board follow one of a different size.
TEST(EngineScrambler, MatchesTheStandaloneReproductionDrawForDraw) {
    // The engine scrambler is reused for every board, so anything left over from the previous one
    // would show up as a mismatch with the reference, which starts each call with a new random
    // source and new stacks.
    EngineScrambler engine;
    StandaloneScrambler reference;
    int shaken = 0;
    for (int filled : {12, 3, 9, 2, 6, 11, 4, 8, 10, 5, 7}) {
        for (int blanks : {1, 2}) {
            for (int shakes : {0, 5, 40, 250}) {
                for (std::uint64_t seed : {1ull, 42ull, 0x9e3779b97f4a7c15ull}) {
                    const std::vector<bool> blank = board(filled, blanks);
                    const ScrambleResult a = engine.scramble(blank, seed, shakes);
                    const ScrambleResult b = reference.scramble(blank, seed, shakes);
                    ASSERT_TRUE(a.ok() && b.ok()) << a.error << b.error;
                    // Names are compared along with colours, so even a different route to the same
                    // colours fails. ASSERT stops at the first mismatch, with the board and seed
                    // that reproduce it.
                    ASSERT_EQ(picture(a), picture(b)) << filled << "+" << blanks << " buckets, " << shakes
                                                      << " shakes, seed " << seed;
                    EXPECT_EQ(a.freshColours, b.freshColours);
                    // Adds one when shaking changed the board compared with the same seed left
                    // unshaken.
                    shaken += picture(a) != picture(reference.scramble(blank, seed, 0));
                }
            }
        }
    }
    // The loops make 11 * 2 * 4 * 3 = 264 boards, of which the 66 with zero shakes can't count.
    // That leaves at most 198, and more than 150 must differ; otherwise the comparison could pass
    // on boards that barely moved.
    EXPECT_GT(shaken, 150) << "the boards compared were really shaken";
}

TEST(EngineScrambler, SameSeedSameBoardOtherSeedOtherBoard) {
    EngineScrambler scrambler;
    const ScrambleResult x = scrambler.scramble(board(8, 2), 99, 50);
    // Run on the same scrambler straight after the first, so this also shows that a finished board
    // doesn't influence the next.
    const ScrambleResult y = scrambler.scramble(board(8, 2), 99, 50);
    const ScrambleResult z = scrambler.scramble(board(8, 2), 100, 50);
    ASSERT_TRUE(x.ok() && y.ok() && z.ok());
    EXPECT_EQ(picture(x), picture(y));
    EXPECT_NE(picture(x), picture(z));
}

// Worker threads of the generator each own a scrambler and its engine.
TEST(EngineScrambler, ScramblersOnSeveralThreadsGiveTheBoardsOfOne) {
    constexpr int kThreads = 3, kBoards = 20;
    // Each call builds its own scrambler, so no engine is shared between threads. Boards run from
    // 4 to 11 filled buckets, with 30 to 49 shakes.
    auto boards = [] {
        EngineScrambler scrambler;
        std::vector<Picture> out;
        for (int i = 0; i < kBoards; ++i) out.push_back(picture(scrambler.scramble(board(4 + i % 8, 2), std::uint64_t(i), 30 + i)));
        return out;
    };
    const std::vector<Picture> alone = boards();
    // Sized before any thread starts: each worker then writes only its own element, and the vector
    // doesn't reallocate under them.
    std::vector<std::vector<Picture>> together(kThreads);
    std::vector<std::thread> workers;
    // t is captured by value because the loop variable changes while the workers run.
    for (int t = 0; t < kThreads; ++t) workers.emplace_back([&, t] { together[std::size_t(t)] = boards(); });
    for (std::thread& w : workers) w.join();
    for (const auto& got : together) EXPECT_EQ(got, alone);
}

TEST(EngineScrambler, RefusesBoardsTheGameCannotShake) {
    struct Case {
        const char* why;
        std::vector<bool> blank;
        int shakes;
        const char* says;
    };
    // The 13 + 2 board is refused even with zero shakes, since 12 colours can't give each filled
    // bucket its own. The other two are refused because shakes are asked for.
    const Case cases[] = {
        {"more buckets than colours", board(13, 2), 0, "13 non-blank"},
        {"no spare bucket", board(5, 0), 3, "at least one blank"},
        {"a single colour", board(1, 2), 3, "two non-blank"},
    };
    EngineScrambler scrambler;
    for (const Case& c : cases) {
        const ScrambleResult r = scrambler.scramble(c.blank, 1, c.shakes);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.why << ": " << r.error;
        EXPECT_TRUE(r.stacks.empty()) << c.why;
    }
    // Uses the scrambler that has just refused three boards, so a refusal must leave it usable.
    EXPECT_TRUE(scrambler.scramble(board(5, 0), 1, 0).ok()) << "no shaking needs no spare";
}

// An engine belongs to no thread: a scrambler made on one thread works the same on another.
TEST(EngineScrambler, HandedToAnotherThreadGivesTheSameBoard) {
    EngineScrambler made, used;
    ScrambleResult there;
    // The scrambler was built on the test's thread and only runs on this one. join() at the end of
    // the statement makes `there` complete before it is read.
    std::thread([&] { there = used.scramble(board(3, 2), 1, 5); }).join();
    const ScrambleResult here = made.scramble(board(3, 2), 1, 5);
    ASSERT_TRUE(there.ok() && here.ok()) << there.error << here.error;
    EXPECT_EQ(picture(there), picture(here));
}

}  // namespace
}  // namespace bs::levelgen
