// Draws, solves and keeps the game's levels: for each level, tries seeded boards on the difficulty
// curve and keeps the one with the longest proven shortest solution among a few tries (see
// choiceForLevel; the finale's levels aim at a length instead) that has no complete bucket at the
// start and a layout no earlier level has. Levels are solved on worker threads; every choice
// depends only on the seed, the level and the try number, so the result is the same for any
// number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/level_records.h"
#include "solver/solver.h"
#include "level_plan.h"
#include "scrambler.h"

namespace bs::levelgen {

struct GeneratorOptions {
    std::uint64_t seed = 1;
    int levels = kLevelCount;
    int threads = 0;                      // 0: one per hardware thread
    std::uint64_t stateBudget = 250'000;  // per try; a try that needs more is dropped
    int maxAttempts = 400;                // tries per level before giving up on the run
    int minSolutionLength = 3;
    // One scrambler per worker thread, made on that thread; empty: the game's own scrambler on a
    // headless engine (EngineScrambler).
    std::function<std::unique_ptr<Scrambler>()> makeScrambler;
    // Called on the calling thread now and then with the levels settled so far.
    std::function<void(int settled, int total)> progress;
};

struct GeneratedLevel {
    int level = 0;
    int attempt = 0;  // the try that was kept
    LevelShape shape;
    LevelItem record;
    solver::Layout layout;
    solver::Result solution;
    std::string key;  // canonicalKey(layout)
};

struct GenerationResult {
    std::vector<GeneratedLevel> levels;
    std::string error;  // set when some level found no acceptable board
    bool ok() const { return error.empty(); }
};

GenerationResult generateLevels(const GeneratorOptions& options);

// One try of one level: the board it draws, whether or not the generator would keep it.
struct LevelTry {
    LevelShape shape;
    std::vector<bool> blank;
    ScrambleResult scramble;
};
LevelTry drawLevelTry(std::uint64_t seed, int level, int attempt, Scrambler& scrambler);

// Runs fn(i) for every i in `items` on `threads` threads, each with its own scrambler (an
// EngineScrambler when makeScrambler is empty).
void forEachParallel(const std::vector<int>& items, int threads,
                     const std::function<std::unique_ptr<Scrambler>()>& makeScrambler,
                     const std::function<void(int item, Scrambler&)>& fn,
                     const std::function<void(int done)>& progress);

}  // namespace bs::levelgen
