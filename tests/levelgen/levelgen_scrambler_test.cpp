#include "standalone_scrambler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace bs::levelgen {
namespace {

std::vector<bool> board(int filled, int blanks) {
    std::vector<bool> blank(std::size_t(filled + blanks), false);
    std::fill(blank.begin() + filled, blank.end(), true);
    return blank;
}

TEST(StandaloneScrambler, FreshBoardGivesEachBucketFourBallsOfTheNextColourInOrder) {
    SeededIndexSource random(7);
    StandaloneScrambler scrambler;
    const ScrambleResult r = scrambler.scramble({false, true, false, false}, random, 0);
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<int> sorted = r.colourOrder;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(12);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all);
    EXPECT_TRUE(r.stacks[1].empty());
    const int expectedColour[] = {r.colourOrder[0], -1, r.colourOrder[1], r.colourOrder[2]};
    for (int b : {0, 2, 3}) {
        ASSERT_EQ(r.stacks[std::size_t(b)].size(), 4u);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(r.stacks[std::size_t(b)][std::size_t(k)].color, expectedColour[b]);
            EXPECT_EQ(r.stacks[std::size_t(b)][std::size_t(k)].name, 3 - k) << "bottom ball is Ball_3";
        }
    }
}

TEST(StandaloneScrambler, ShakenBoardEndsWithBlanksEmptyAndOthersFull) {
    StandaloneScrambler scrambler;
    for (int blanks : {1, 2}) {
        for (int shakes : {1, 7, 60, 300}) {
            SeededIndexSource random(std::uint64_t(shakes * 10 + blanks));
            const ScrambleResult r = scrambler.scramble(board(6, blanks), random, shakes);
            ASSERT_TRUE(r.ok()) << r.error;
            std::vector<int> perColour(12, 0);
            for (std::size_t b = 0; b < r.stacks.size(); ++b) {
                EXPECT_EQ(r.stacks[b].size(), b < 6 ? 4u : 0u) << "bucket " << b << " after " << shakes;
                for (const ScrambledBall& ball : r.stacks[b]) ++perColour[std::size_t(ball.color)];
            }
            for (int c = 0; c < 6; ++c) EXPECT_EQ(perColour[std::size_t(r.colourOrder[std::size_t(c)])], 4);
        }
    }
}

TEST(StandaloneScrambler, SameSeedSameBoard) {
    StandaloneScrambler scrambler;
    SeededIndexSource a(99), b(99);
    const ScrambleResult x = scrambler.scramble(board(8, 2), a, 50);
    const ScrambleResult y = scrambler.scramble(board(8, 2), b, 50);
    ASSERT_EQ(x.stacks.size(), y.stacks.size());
    for (std::size_t i = 0; i < x.stacks.size(); ++i) {
        ASSERT_EQ(x.stacks[i].size(), y.stacks[i].size());
        for (std::size_t k = 0; k < x.stacks[i].size(); ++k) {
            EXPECT_EQ(x.stacks[i][k].color, y.stacks[i][k].color);
            EXPECT_EQ(x.stacks[i][k].name, y.stacks[i][k].name);
        }
    }
}

TEST(StandaloneScrambler, RefusesBoardsItCannotShake) {
    struct Case {
        const char* why;
        std::vector<bool> blank;
        int shakes;
        const char* says;
    };
    const Case cases[] = {
        {"more buckets than colours", board(13, 2), 0, "13 non-blank"},
        {"no spare bucket", board(5, 0), 3, "at least one blank"},
        {"a single colour", board(1, 2), 3, "two non-blank"},
    };
    StandaloneScrambler scrambler;
    for (const Case& c : cases) {
        SeededIndexSource random(1);
        const ScrambleResult r = scrambler.scramble(c.blank, random, c.shakes);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.why << ": " << r.error;
        EXPECT_TRUE(r.stacks.empty()) << c.why;
    }
    SeededIndexSource random(1);
    EXPECT_TRUE(scrambler.scramble(board(5, 0), random, 0).ok()) << "no shaking needs no spare";
}

// A source that keeps offering the same bucket: the draw loops must still end.
class StuckSource final : public IndexSource {
public:
    int below(int) override { return 0; }
};

TEST(StandaloneScrambler, RejectedDrawsCannotLoopForever) {
    StuckSource stuck;
    StandaloneScrambler scrambler;
    const ScrambleResult r = scrambler.scramble(board(3, 1), stuck, 20);
    ASSERT_TRUE(r.ok()) << r.error;
    for (std::size_t b = 0; b < r.stacks.size(); ++b) EXPECT_EQ(r.stacks[b].size(), b < 3 ? 4u : 0u);
}

}  // namespace
}  // namespace bs::levelgen
