/*
 * Reads each level container on demand and serves it from memory until forget(). container() fills
 * the list, the refusal marks and the error lines of one index together; containers() runs it for
 * every index, and provide() fills the same store without files.
 */
#include "board/level_library.h"

#include "platform/log.h"
#include "platform/resources.h"

namespace bs {

namespace {
LevelItemList emptyList() { return std::make_shared<const std::vector<LevelItem>>(); }
}  // namespace

ContainerRecords LevelLibrary::container(const Resources& resources, const SlotLayout& layout, int index) {
    if (index < 0 || index >= kLevelContainerCount) return {};
    const size_t c = size_t(index);
    if (!read_[c]) {
        const std::string asset = levelContainerAssetName(index + 1);
        const std::string where = resources.assetLocation(asset);
        std::string why;
        const std::optional<std::string> bytes = resources.readAsset(asset, why);
        LevelFileResult r = bytes ? parseLevelContainer(*bytes, where, layout) : unreadableLevelContainer(where, why);
        // Grows only as far as the last refused record: refusals at 2 and 5 give six entries with
        // those two set, and records past the end were not refused.
        std::vector<bool> refused;
        for (const RefusedRecord& record : r.refused) {
            if (refused.size() <= size_t(record.record)) refused.resize(size_t(record.record) + 1);
            refused[size_t(record.record)] = true;
        }
        containers_.errors[c] = r.errorLines();
        for (const std::string& line : containers_.errors[c]) log().error(line);
        containers_.lists[c] = std::make_shared<const std::vector<LevelItem>>(std::move(r.items));
        containers_.refused[c] = std::move(refused);
        // Set for a refused or unreadable file too, so it is neither read nor logged again.
        read_[c] = true;
    }
    return {containers_.lists[c] ? containers_.lists[c] : emptyList(), containers_.refused[c]};
}

const LevelContainers& LevelLibrary::containers(const Resources& resources, const SlotLayout& layout) {
    for (int c = 0; c < kLevelContainerCount; ++c) container(resources, layout, c);
    return containers_;
}

void LevelLibrary::provide(LevelContainers containers) {
    for (auto& list : containers.lists)
        if (!list) list = emptyList();
    containers_ = std::move(containers);
    read_.fill(true);
}

void LevelLibrary::forget() {
    // Both are cleared together: with read_ left set, the emptied store would be served as
    // containers without records.
    read_ = {};
    containers_ = {};
}

}  // namespace bs
