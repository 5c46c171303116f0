/*
 * Looks up a start board in a table of encoded solutions. The fingerprint only picks candidates;
 * an entry counts as proven after its text decodes, its length matches and its moves finish the
 * board.
 */
#include "assist/shipped_solutions.h"

#include "assist/hint_board_rules.h"

namespace bs {

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Takes the value low byte first by shifting, so the machine's byte order plays no part: 0x0102
// goes in as 02, 01, 00, 00.
void mix(uint64_t& hash, uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) {
        hash ^= (value >> (8 * byte)) & 0xFFu;
        hash *= kFnvPrime;
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

uint64_t boardFingerprint(const HintBoard& board) {
    uint64_t hash = kFnvOffset;
    mix(hash, uint32_t(board.size()));
    for (const std::vector<int32_t>& bucket : board) {
        // The size marks where a bucket ends; without it {1, 2}, {} and {1}, {2} would feed the
        // same values.
        mix(hash, uint32_t(bucket.size()));
        for (int32_t colour : bucket) mix(hash, uint32_t(colour));
    }
    return hash;
}

std::string encodeHintMoves(const std::vector<HintMove>& moves) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(moves.size() * 2);
    for (const HintMove& m : moves) {
        // A move from 3 to 11 becomes "3b".
        out += kDigits[m.from & 0xF];
        out += kDigits[m.to & 0xF];
    }
    return out;
}

std::optional<std::vector<HintMove>> decodeHintMoves(std::string_view text) {
    // Empty text passes and gives an empty list, not nullopt.
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<HintMove> moves;
    moves.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int from = hexValue(text[i]), to = hexValue(text[i + 1]);
        if (from < 0 || to < 0) return std::nullopt;
        moves.push_back({from, to});
    }
    return moves;
}

ShippedLookup findShippedSolution(const HintBoard& board, std::span<const ShippedSolution> table) {
    ShippedLookup out;
    const uint64_t fingerprint = boardFingerprint(board);
    for (const ShippedSolution& entry : table) {
        if (entry.fingerprint != fingerprint) continue;
        auto moves = decodeHintMoves(entry.moves ? entry.moves : "");
        if (!moves) {
            out.outcome = ShippedLookup::Outcome::Refused;
            out.problem = "its moves are not pairs of hex digits";
        } else if (int32_t(moves->size()) != entry.length) {
            out.outcome = ShippedLookup::Outcome::Refused;
            out.problem = std::to_string(moves->size()) + " moves where " + std::to_string(entry.length) + " are recorded";
        } else if (!hintMovesFinish(board, *moves)) {
            out.outcome = ShippedLookup::Outcome::Refused;
            out.problem = "its moves do not finish the board";
        } else {
            out.outcome = ShippedLookup::Outcome::Proven;
            out.moves = std::move(*moves);
            // An earlier entry with the same fingerprint may have been refused; its words must not
            // stay beside a proven result. If none is proven, the last refusal is reported.
            out.problem.clear();
            return out;
        }
    }
    return out;
}

}  // namespace bs
