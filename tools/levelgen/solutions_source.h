// The game's compiled-in table of the levels' proven shortest solutions (src/assist/
// shipped_solutions_data.cpp), written with the containers so that the two never disagree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "level_generator.h"
#include "platform/move_hints.h"

namespace bs::levelgen {

// Its name beside the containers when they are written elsewhere than the source tree.
inline constexpr const char* kSolutionsSourceFileName = "shipped_solutions_data.cpp";

// The board as the game builds it from the level's record: buckets and balls in record order.
HintBoard hintBoardOf(const solver::Layout& layout);

// The C++ source: per level with a proven shortest solution, its start board's fingerprint, the
// solution's length and its moves; a level without a proof gets no entry, and so a search in game.
std::string solutionsSource(const std::vector<GeneratedLevel>& levels);

// Writes solutionsSource to `file`. Returns an error message, empty on success.
std::string writeSolutionsSource(const std::filesystem::path& file, const std::vector<GeneratedLevel>& levels);

}  // namespace bs::levelgen
