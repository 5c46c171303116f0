#include "board/level_library.h"

#include <filesystem>

#include "platform/log.h"

namespace bs {

LevelLibrary& LevelLibrary::instance() {
    static LevelLibrary library;
    return library;
}

const LevelContainers& LevelLibrary::containers(const std::string& directory, const SlotLayout& layout) {
    if (loaded_ && (provided_ || directory == directory_)) return containers_;
    containers_ = {};
    for (int c = 0; c < kLevelContainerCount; ++c) {
        LevelFileResult r = loadLevelContainer(std::filesystem::path(directory) / levelContainerFileName(c + 1), layout);
        if (!r.ok()) log().error(r.error);
        containers_.errors[size_t(c)] = std::move(r.error);
        containers_.lists[size_t(c)] = std::make_shared<const std::vector<LevelItem>>(std::move(r.items));
    }
    directory_ = directory;
    loaded_ = true;
    provided_ = false;
    return containers_;
}

void LevelLibrary::provide(LevelContainers containers) {
    for (auto& list : containers.lists)
        if (!list) list = std::make_shared<const std::vector<LevelItem>>();
    containers_ = std::move(containers);
    directory_.clear();
    loaded_ = true;
    provided_ = true;
}

void LevelLibrary::forget() {
    loaded_ = false;
    provided_ = false;
    directory_.clear();
    containers_ = {};
}

}  // namespace bs
