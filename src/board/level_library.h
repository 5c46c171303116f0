// The four level containers of this run: read through the engine's resources the first time a scene
// asks and kept for the rest of the run, so reloading the game scene never parses them again. One
// per engine: a service the game provides to its engine when it is installed (content::installGame).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/level_loader.h"

namespace bs {

class Resources;

inline constexpr int kLevelContainerCount = 4;

struct LevelContainers {
    // A refused file gives an empty list; a record refused on its own is marked in `refused`.
    std::array<LevelItemList, kLevelContainerCount> lists;
    std::array<std::vector<bool>, kLevelContainerCount> refused;
    // The lines each file was reported with when it was read.
    std::array<std::vector<std::string>, kLevelContainerCount> errors;
    bool allAccepted() const {
        for (const auto& e : errors)
            if (!e.empty()) return false;
        return true;
    }
};

class LevelLibrary {
public:
    // Every container, each read on its first request in the run.
    const LevelContainers& containers(const Resources& resources, const SlotLayout& layout);
    // One container (0-based), read from "levels/container_N.json" of `resources` on its first request
    // in the run. Each refused file or record writes its one error line then, and never again.
    ContainerRecords container(const Resources& resources, const SlotLayout& layout, int index);

    // Records handed over in memory instead of read (tests, benchmarks); they serve every request
    // until forget().
    void provide(LevelContainers containers);

    // A new run: the next request reads the files again.
    void forget();

private:
    std::array<bool, kLevelContainerCount> read_{};
    LevelContainers containers_;
};

}  // namespace bs
