// Renaming within the same folder is the one operation that keeps every byte and cannot half-happen.
#include "backends/native/damaged_file.h"

#include <array>
#include <system_error>

namespace bs {
namespace {

// A leftover write-ahead log next to a fresh database would be replayed into it, so these travel
// with the main file.
constexpr std::array<const char*, 3> kSideSuffixes = {"-wal", "-journal", "-shm"};

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    return std::filesystem::path(file.string() + suffix);
}

bool nameIsFree(const std::filesystem::path& candidate) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return false;
    for (const char* suffix : kSideSuffixes) {
        if (std::filesystem::exists(std::filesystem::symlink_status(withSuffix(candidate, suffix), ec))) return false;
    }
    return true;
}

bool renameIfPresent(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) return true;
    std::filesystem::rename(from, to, ec);
    if (ec) error = "cannot rename " + from.string() + " to " + to.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

std::filesystem::path damagedFileName(const std::filesystem::path& file, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".damaged-" + stamp;
    std::filesystem::path candidate = base;
    for (int n = 2; !nameIsFree(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

MovedAside moveDamagedFileAside(const std::filesystem::path& file) {
    MovedAside result{damagedFileName(file, std::time(nullptr)), {}};
    // The main file goes first: when the folder refuses renames, nothing has moved at all.
    if (!renameIfPresent(file, result.to, result.error)) return result;
    for (const char* suffix : kSideSuffixes) {
        if (!renameIfPresent(withSuffix(file, suffix), withSuffix(result.to, suffix), result.error)) return result;
    }
    return result;
}

}  // namespace bs
