#include "board/level_library.h"

#include <filesystem>

#include "platform/log.h"

namespace bs {

void LevelLibrary::switchTo(const std::string& directory) {
    if (provided_ || directory == directory_) return;
    containers_ = {};
    read_ = {};
    loaded_ = false;
    directory_ = directory;
}

LevelItemList LevelLibrary::container(const std::string& directory, const SlotLayout& layout, int index) {
    if (index < 0 || index >= kLevelContainerCount) return std::make_shared<const std::vector<LevelItem>>();
    switchTo(directory);
    const size_t c = size_t(index);
    if (!provided_ && !read_[c]) {
        LevelFileResult r = loadLevelContainer(std::filesystem::path(directory) / levelContainerFileName(index + 1), layout);
        if (!r.ok()) log().error(r.error);
        containers_.errors[c] = std::move(r.error);
        containers_.lists[c] = std::make_shared<const std::vector<LevelItem>>(std::move(r.items));
        read_[c] = true;
    }
    return containers_.lists[c] ? containers_.lists[c] : std::make_shared<const std::vector<LevelItem>>();
}

const LevelContainers& LevelLibrary::containers(const std::string& directory, const SlotLayout& layout) {
    if (loaded_ && (provided_ || directory == directory_)) return containers_;
    for (int c = 0; c < kLevelContainerCount; ++c) container(directory, layout, c);
    loaded_ = true;
    return containers_;
}

void LevelLibrary::provide(LevelContainers containers) {
    for (auto& list : containers.lists)
        if (!list) list = std::make_shared<const std::vector<LevelItem>>();
    containers_ = std::move(containers);
    directory_.clear();
    loaded_ = true;
    read_.fill(true);
    provided_ = true;
}

void LevelLibrary::forget() {
    loaded_ = false;
    read_ = {};
    provided_ = false;
    directory_.clear();
    containers_ = {};
}

}  // namespace bs
