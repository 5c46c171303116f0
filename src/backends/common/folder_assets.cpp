#include "backends/common/folder_assets.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace bs {

namespace fs = std::filesystem;

fs::path FolderAssets::fileOf(const std::string& name) const {
    const fs::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    for (const fs::path& part : relative)
        if (part == ".." || part == ".") return {};
    const fs::path first = *relative.begin();
    const auto mounted = mounts_.find(first.string());
    if (mounted == mounts_.end() || relative == first) return root_ / relative;
    return mounted->second / relative.lexically_relative(first);
}

std::string FolderAssets::locate(const std::string& name) const {
    const fs::path file = fileOf(name);
    return file.empty() ? name : file.string();
}

std::optional<std::string> FolderAssets::read(const std::string& name, std::string& error) const {
    const fs::path file = fileOf(name);
    if (file.empty()) {
        error = "not a plain name inside the data folder";
        return std::nullopt;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        error = "no such file";
        return std::nullopt;
    }
    if (fs::is_directory(status)) {
        error = "is a folder, not a file";
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = "not a regular file";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > kMostBytes) {
        error = "larger than " + std::to_string(kMostBytes >> 20) + " MB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        error = "read failed";
        return std::nullopt;
    }
    return std::move(bytes).str();
}

}  // namespace bs
