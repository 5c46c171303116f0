/*
 * Maps asset names to files under the root or a mounted folder and reads them up to a size limit.
 * Both public methods go through fileOf(), whose empty path means a refused name.
 */
#include "backends/common/folder_assets.h"

#include "backends/common/regular_file.h"

namespace bs {

namespace fs = std::filesystem;

fs::path FolderAssets::fileOf(const std::string& name) const {
    const fs::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    for (const fs::path& part : relative)
        if (part == ".." || part == ".") return {};
    const fs::path first = *relative.begin();
    const auto mounted = mounts_.find(first.string());
    // A name of one segment stays under the root even if that segment is mounted.
    if (mounted == mounts_.end() || relative == first) return root_ / relative;
    // With "levels" mounted on "extra", "levels/a.json" becomes "extra/a.json".
    return mounted->second / relative.lexically_relative(first);
}

std::string FolderAssets::locate(const std::string& name) const {
    const fs::path file = fileOf(name);
    // A refused name is given back unchanged.
    return file.empty() ? name : file.string();
}

std::optional<std::string> FolderAssets::read(const std::string& name, std::string& error) const {
    const fs::path file = fileOf(name);
    if (file.empty()) {
        error = "not a plain name inside the data folder";
        return std::nullopt;
    }
    FileRead bytes = readRegularFile(file, kMostBytes);
    if (!bytes.ok()) {
        error = bytes.problem;
        return std::nullopt;
    }
    return std::move(bytes.text);
}

}  // namespace bs
