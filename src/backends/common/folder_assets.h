// Data files from folders on disk: the desktop game, the headless host, the simulator, the tools and
// the tests. Asset "levels/container_1.json" is the file levels/container_1.json under the root
// folder, unless a folder was mounted for "levels" (the game's --levels DIR).
//
// Implements: [x] read a file whole  [x] a folder per first path segment (mount)  [x] refuses names
// that climb out of their folder  [x] says "is a folder", "no such file", "larger than ..."
// [x] reads only regular files (backends/common/regular_file.h): a FIFO or device is refused
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/asset_source.h"

namespace bs {

class FolderAssets final : public AssetSource {
public:
    // Larger files are refused rather than read whole into memory.
    static constexpr std::size_t kMostBytes = 64u << 20;

    explicit FolderAssets(std::filesystem::path root) : root_(std::move(root)) {}

    // Assets whose name starts with `segment` + "/" come from `folder` instead of root/segment.
    FolderAssets& mount(const std::string& segment, std::filesystem::path folder) {
        mounts_[segment] = std::move(folder);
        return *this;
    }

    std::optional<std::string> read(const std::string& name, std::string& error) const override;
    std::string locate(const std::string& name) const override;

    const std::filesystem::path& root() const { return root_; }

private:
    // Empty when `name` is no plain relative path inside its folder.
    std::filesystem::path fileOf(const std::string& name) const;

    std::filesystem::path root_;
    std::map<std::string, std::filesystem::path> mounts_;
};

}  // namespace bs
