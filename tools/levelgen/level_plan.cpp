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
    if (isSingleSpare(level)) {
        shape.blanks = 1;
        shape.colours = std::max(6, band.colours - 2);
    }
    // Shakes per colour grow across the game and within each band, so a new colour starts a
    // little easier than the end of the previous band. The first levels keep a light shake; from
    // there on, boards are shaken close to random, and the choice among tries sets the length.
    const double perColour = level < kGentleLevels ? 2.2 : 6.0 + 22.0 * game + 4.0 * band.progress;
    const double jitter = 0.75 + 0.5 * double(random.below(1001)) / 1000.0;  // 0.75 .. 1.25
    // Past the level's window of tries (all of the screened ones, for an aimed level), every few
    // tries shake a little less, so a level always settles.
    const LevelChoice choice = choiceForLevel(level);
    const int window = choice.goal > 0 ? choice.screened : choice.tries;
    const double easing = std::pow(0.93, std::max(0, attempt - window) / 3);
    // Small boards get a floor of shakes: a few moves leave only a handful of distinct layouts.
    shape.shakeMoves = std::max(kMinShakes, int(std::lround(perColour * shape.colours * jitter * easing)));
    return shape;
}

bool isSingleSpare(int level) { return level >= kSingleSpareFrom && level % 6 == 3; }

int aimOrder(int bound, int goal) {
    const int nearest = goal - 2;
    return bound >= nearest ? bound - nearest : 2 * (nearest - bound) + 1;
}

LevelChoice choiceForLevel(int level) {
    if (level < kGentleLevels) return {1, kGentleMaxMoves};
    // The finale: boards of 40 moves and more are plentiful among random ones, but few prove
    // within a budget, so the finale screens two hundred tries by their bound and solves the most
    // promising ten with six times the budget, and the sharp bound.
    if (level >= kLevelCount - kFinaleLevels && !isSingleSpare(level)) {
        LevelChoice finale;
        finale.tries = 10;
        finale.goal = kFinaleGoal;
        finale.screened = 200;
        finale.stateBudget = 1'500'000;
        finale.sharpBound = true;
        return finale;
    }
    // Small boards prove in a millisecond: many tries find their longest shapes. Big boards take
    // a tenth of a second a try, and the game's hardest stretch gets the most.
    const int colours = coloursForLevel(level);
    if (colours == 3) return {16, 1000};
    if (colours <= 5) return {150, 1000};  // four colours reach 15 moves only now and then
    if (colours <= 8) return {16, 1000};
    if (colours <= 11) return {8, 1000};
    return {24, 1000};
}

}  // namespace bs::levelgen
