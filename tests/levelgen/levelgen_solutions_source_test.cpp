/*
 * Checks the C++ source text generated for the shipped solutions: which levels get an entry and
 * how an entry spells its board and moves. A second test takes the move text through encoding and
 * back.
 */
#include "solutions_source.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "assist/shipped_solutions.h"

namespace bs::levelgen {
namespace {

GeneratedLevel level(int number, solver::Layout layout, std::vector<solver::Move> moves, bool proven) {
    GeneratedLevel g;
    g.level = number;
    g.layout = std::move(layout);
    g.solution.moves = std::move(moves);
    g.solution.solved = true;
    g.solution.proven_optimal = proven;
    return g;
}

TEST(SolutionsSource, OneEntryPerProvenLevelWithItsBoardsFingerprintAndMoves) {
    // The three moves finish this board: the 2 goes from bucket 0 to the empty one, the 1 from
    // bucket 1 to bucket 0, and the parked 2 to bucket 1.
    const solver::Layout board = {{1, 1, 1, 2}, {2, 2, 2, 1}, {}};
    const std::vector<GeneratedLevel> levels = {
        level(0, board, {{0, 2}, {1, 0}, {2, 1}}, true),
        level(1, {{1, 2, 1, 2}, {2, 1, 2, 1}, {}}, {{0, 2}}, false),  // unproven: the game searches
    };
    const std::string source = solutionsSource(levels);
    char fingerprint[24];
    std::snprintf(fingerprint, sizeof fingerprint, "0x%016llx",
                  static_cast<unsigned long long>(boardFingerprint(hintBoardOf(board))));
    // The entry holds fingerprint, move count and moves as from/to pairs: 0 to 2, 1 to 0, 2 to 1
    // reads 021021.
    EXPECT_NE(source.find(std::string("{") + fingerprint + "ull, 3, \"021021\"},  // 0\n"), std::string::npos) << source;
    EXPECT_EQ(source.find("// 1\n"), std::string::npos) << source;
    EXPECT_NE(source.find("std::span<const ShippedSolution> shippedSolutions()"), std::string::npos);
}

TEST(SolutionsSource, MovesEncodeAndDecodeForEveryBucketNumber) {
    std::vector<HintMove> moves;
    for (int32_t from = 0; from < 16; ++from) moves.push_back({from, 15 - from});
    const std::string text = encodeHintMoves(moves);
    // One hex digit per bucket: moves 0 to 15, 1 to 14 and 2 to 13 give 0f, 1e, 2d.
    EXPECT_EQ(text.substr(0, 6), "0f1e2d");
    EXPECT_EQ(decodeHintMoves(text), moves);
}

}  // namespace
}  // namespace bs::levelgen
