// Level containers as JSON text in the layout the game loads: one line per bucket header and per
// ball, floats in their shortest form that reads back to the same single-precision value.
#pragma once

#include <string>
#include <vector>

#include "board/level_records.h"

namespace bs::levelgen {

std::string containerJson(const std::vector<LevelItem>& records);

// Shortest decimal text that reads back as exactly `value`.
std::string floatText(float value);

}  // namespace bs::levelgen
