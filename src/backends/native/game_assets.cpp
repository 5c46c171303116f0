/*
 * Finds the folder holding the level data, starting from the path of the running program, and
 * wraps it in a FolderAssets. A missing folder is logged and the caller still gets an object.
 */
#include "backends/native/game_assets.h"

#include "platform/log.h"

#ifndef BALLSORT_DATA_FROM_BIN
#define BALLSORT_DATA_FROM_BIN "../share/ballsort"
#endif

namespace bs {

namespace fs = std::filesystem;

fs::path currentExecutable() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

std::vector<fs::path> gameDataCandidates(const fs::path& executable) {
    if (executable.empty()) return {};
    const fs::path bin = executable.parent_path();
    // For /usr/bin/game this gives /usr/bin and, with the default define, /usr/share/ballsort;
    // normalizing removes the ".." for the log lines.
    return {bin, (bin / BALLSORT_DATA_FROM_BIN).lexically_normal()};
}

std::shared_ptr<FolderAssets> openGameAssets(const std::optional<std::string>& levelsDir) {
    const std::vector<fs::path> candidates = gameDataCandidates(currentExecutable());
    fs::path root;
    for (const fs::path& dir : candidates) {
        std::error_code ec;
        if (fs::is_directory(dir / "levels", ec)) {
            root = dir;
            break;
        }
    }
    // When no candidate has levels, the first one still serves as root; the root is empty only if
    // the executable is unknown.
    auto assets = std::make_shared<FolderAssets>(root.empty() && !candidates.empty() ? candidates.front() : root);
    if (levelsDir) {
        assets->mount("levels", *levelsDir);
        log().info("level data from " + *levelsDir);
    } else if (!root.empty()) {
        log().info("level data from " + (root / "levels").string());
    } else {
        std::string places;
        for (const fs::path& dir : candidates) places += (places.empty() ? "" : " or ") + (dir / "levels").string();
        log().error("no level data found" + (places.empty() ? std::string() : " in " + places) +
                    "; name the folder with --levels DIR");
    }
    return assets;
}

}  // namespace bs
