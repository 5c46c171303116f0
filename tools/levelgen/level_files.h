// Writing the level containers and the report, and checking a folder of containers.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "level_generator.h"

namespace bs::levelgen {

inline constexpr int kContainers = 4;

// Committed beside the containers: every byte depends on the seed alone.
inline constexpr const char* kReportFileName = "report.csv";
// Wall time of each proof: differs from run to run, so it is kept out of the committed files
// (the source tree's copy is ignored by git).
inline constexpr const char* kSolveTimesFileName = "solve_times.csv";

// container_1.json .. container_4.json, report.csv and solve_times.csv in `dir` (created when
// missing). Returns an error message, empty on success.
std::string writeLevelFiles(const std::filesystem::path& dir, const std::vector<GeneratedLevel>& levels);

// One line per level: its shape, its shortest solution and what proving it took, in states.
std::string reportCsv(const std::vector<GeneratedLevel>& levels);

// One line per level: the milliseconds its proof took on this run.
std::string solveTimesCsv(const std::vector<GeneratedLevel>& levels);

struct VerifiedLevel {
    int level = 0;
    solver::Layout layout;
    solver::Result solution;
};

struct VerifyResult {
    std::vector<VerifiedLevel> levels;
    std::string error;  // the first failure in level order: level, file, record and reason
    bool ok() const { return error.empty(); }
};

// The game loader's checks on every container of `dir`, then for every level: no bucket complete
// at the start and a solution that the solver finds and replays to the end.
VerifyResult verifyLevelFiles(const std::filesystem::path& dir, int threads,
                              const std::function<void(int done, int total)>& progress);

// Reads back what writeLevelFiles wrote through the game loader and checks that every level is the
// generated one and that its solution still finishes it. Returns an error message, empty when fine.
std::string checkWrittenFiles(const std::filesystem::path& dir, const std::vector<GeneratedLevel>& levels);

// "level 151 (container_2.json, record 1)"
std::string levelName(int level);

}  // namespace bs::levelgen
