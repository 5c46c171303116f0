// Moving a store file that cannot be used out of the way, so the player's bytes are kept for rescue
// and a fresh file can take its place.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace bs {

struct MovedAside {
    std::filesystem::path to;
    std::string error;  // empty when the move worked

    bool ok() const { return error.empty(); }
};

// "<file>.damaged-YYYYMMDD-HHMMSS" in local time, with "-2", "-3", ... when that name is taken.
std::filesystem::path damagedFileName(const std::filesystem::path& file, std::time_t when);

// Renames `file` and, beside it, its SQLite side files (-wal, -journal, -shm) under the same new name,
// so the moved copy still opens with its journal. Never overwrites an existing file.
MovedAside moveDamagedFileAside(const std::filesystem::path& file);

}  // namespace bs
