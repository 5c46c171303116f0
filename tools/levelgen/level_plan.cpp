#include "level_plan.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bs::levelgen {

namespace {

// Levels spent on each colour count from 3 to 12: short steps early, where a new colour is a
// big change, long stretches late, where shaking harder carries the rise.
constexpr std::array<int, 10> kLevelsPerColourCount{30, 40, 50, 55, 60, 65, 70, 75, 75, 80};

constexpr int kSingleSpareFrom = 360;  // no single-spare levels before this one
constexpr int kSingleSpareTries = 4;   // tries with one spare before falling back to two
constexpr int kMinShakes = 12;

struct Band {
    int colours;
    double progress;  // 0 at the band's first level, 1 at its last
};

Band bandOf(int level) {
    int first = 0;
    for (std::size_t i = 0; i < kLevelsPerColourCount.size(); ++i) {
        const int size = kLevelsPerColourCount[i];
        if (level < first + size || i + 1 == kLevelsPerColourCount.size()) {
            return {int(i) + 3, std::clamp(double(level - first) / double(size - 1), 0.0, 1.0)};
        }
        first += size;
    }
    return {12, 1.0};
}

}  // namespace

int coloursForLevel(int level) { return bandOf(level).colours; }

LevelShape planLevel(int level, int attempt, IndexSource& random) {
    const Band band = bandOf(level);
    const double game = double(level) / double(kLevelCount - 1);
    LevelShape shape;
    shape.colours = band.colours;
    // A level with one spare bucket now and then in the late game, on a slightly smaller board so
    // the tighter room, not a bigger board, makes it harder.
    const bool singleSpare = level >= kSingleSpareFrom && level % 6 == 3 && attempt < kSingleSpareTries;
    if (singleSpare) {
        shape.blanks = 1;
        shape.colours = std::max(6, band.colours - 2);
    }
    // Shakes per colour grow across the game and within each band, so a new colour starts a
    // little easier than the end of the previous band.
    const double perColour = 2.2 + 5.0 * game + 1.6 * band.progress;
    const double jitter = 0.75 + 0.5 * double(random.below(1001)) / 1000.0;  // 0.75 .. 1.25
    // Every few failed tries shake a little less, so a level always settles.
    const double easing = std::pow(0.93, attempt / 3);
    // Small boards get a floor of shakes: a few moves leave only a handful of distinct layouts.
    shape.shakeMoves = std::max(kMinShakes, int(std::lround(perColour * shape.colours * jitter * easing)));
    return shape;
}

}  // namespace bs::levelgen
