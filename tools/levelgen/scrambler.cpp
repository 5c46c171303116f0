/*
 * Judges an arrangement by its bucket counts alone and returns the first reason against it,
 * testing the colour limit before the needs of shaking.
 */
#include "scrambler.h"

#include <algorithm>

namespace bs::levelgen {

namespace {
constexpr int kColours = 12;
}  // namespace

std::string scrambleRefusal(const std::vector<bool>& blank, int shakeMoves) {
    const int filled = int(std::count(blank.begin(), blank.end(), false));
    const int blanks = int(blank.size()) - filled;
    if (filled > kColours) {
        return std::to_string(filled) + " non-blank buckets, there are only " + std::to_string(kColours) + " colours";
    }
    // With shakeMoves at 0 a board without blanks passes.
    if (shakeMoves > 0 && (blanks < 1 || filled < 2)) {
        return "shaking needs at least one blank and two non-blank buckets, the board has " + std::to_string(blanks) +
               " and " + std::to_string(filled);
    }
    return {};
}

}  // namespace bs::levelgen
