// The four level containers of this run: parsed from their files the first time a scene asks and
// kept for the rest of the run, so reloading the game scene never parses them again. One per engine:
// a service the game provides to its engine when it is installed (content::installGame).
#pragma once

#include <array>
#include <string>

#include "board/level_loader.h"

namespace bs {

inline constexpr int kLevelContainerCount = 4;

struct LevelContainers {
    std::array<LevelItemList, kLevelContainerCount> lists;  // a refused file gives an empty list
    std::array<std::string, kLevelContainerCount> errors;   // empty where the file was accepted
    bool allAccepted() const {
        for (const auto& e : errors)
            if (!e.empty()) return false;
        return true;
    }
};

class LevelLibrary {
public:
    // The containers in `directory`, read on the first call for that directory. Each refused file
    // writes one error line then, and never again in the run.
    const LevelContainers& containers(const std::string& directory, const SlotLayout& layout);
    // One container (0-based) of `directory`, read on its first request in the run.
    LevelItemList container(const std::string& directory, const SlotLayout& layout, int index);

    // Records handed over in memory instead of read from files (tests, benchmarks); they serve every
    // request until forget().
    void provide(LevelContainers containers);

    // A new run: the next request reads the files again.
    void forget();

private:
    void switchTo(const std::string& directory);

    bool loaded_ = false;  // every container is read (or provided)
    std::array<bool, kLevelContainerCount> read_{};
    bool provided_ = false;
    std::string directory_;
    LevelContainers containers_;
};

}  // namespace bs
