// Where the desktop game finds its data files: the folder beside the program (a build folder, an
// unpacked archive) or the data folder of the prefix it was installed into (bin/../share/ballsort).
// No folder of the machine that built it is compiled in, so an installed game runs on its own.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/common/folder_assets.h"

namespace bs {

// The folders the game looks in, in order, for a program at `executable`.
std::vector<std::filesystem::path> gameDataCandidates(const std::filesystem::path& executable);

// The first candidate holding a "levels" folder; `levelsDir` (--levels DIR) replaces that folder.
// Logs where the data comes from, or one error line naming every place it looked.
std::shared_ptr<FolderAssets> openGameAssets(const std::optional<std::string>& levelsDir);

// This process's executable (/proc/self/exe); empty when it cannot be told.
std::filesystem::path currentExecutable();

}  // namespace bs
