// The proven shortest solution of every shipped level, compiled into the game
// (shipped_solutions_data.cpp, written by ballsort-levelgen with the level containers): a level
// start whose board is in it knows its par at once, where a search would take seconds on the late
// levels. An entry names its board by a fingerprint; its moves are replayed on the real board and
// trusted only when they finish it in the recorded number of moves.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/move_hints.h"

namespace bs {

struct ShippedSolution {
    uint64_t fingerprint = 0;  // boardFingerprint of the level's start board
    int32_t length = 0;        // moves of its proven shortest solution
    const char* moves = "";    // that solution: two hex digits a move, from then to
};

// Every shipped level's entry, in level order.
std::span<const ShippedSolution> shippedSolutions();

// FNV-1a over the bucket count, then each bucket's size and colour ids, buckets in the board's
// order: the same on every platform.
uint64_t boardFingerprint(const HintBoard& board);

// Two hex digits a move; buckets are numbered below 16.
std::string encodeHintMoves(const std::vector<HintMove>& moves);
// Nothing when the text is not whole moves of hex digits.
std::optional<std::vector<HintMove>> decodeHintMoves(std::string_view text);

struct ShippedLookup {
    enum class Outcome {
        NotShipped,  // no entry has this board's fingerprint
        Proven,      // `moves` finish the board in the entry's length
        Refused,     // an entry has the fingerprint, but its moves fail on this board: `problem` says how
    };
    Outcome outcome = Outcome::NotShipped;
    std::vector<HintMove> moves;
    std::string problem;
};

ShippedLookup findShippedSolution(const HintBoard& board, std::span<const ShippedSolution> table = shippedSolutions());

}  // namespace bs
