// Where the remote configuration keeps what must survive a restart: the activated values and the
// times of recent fetches (throttling counts them across runs). Its own SQLite file. A file that is
// damaged (not a database, failing its check, not laid out as ours) is set aside under a new name,
// its bytes kept, and a new one begun, as the game's other stores do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backends/services/config_values.h"

struct sqlite3;

namespace bs::services {

// Moves a damaged file (with its SQLite side files) out of the way, never over another file: the
// name it now has, or an empty path with `error` saying why it could not be moved.
using SetAsideDamaged = std::function<std::filesystem::path(const std::filesystem::path& file, std::string& error)>;

class ConfigStoreSqlite {
public:
    // `setAside` empty: a damaged file is left where it is and the store does not open.
    explicit ConfigStoreSqlite(std::filesystem::path path, SetAsideDamaged setAside = {})
        : path_(std::move(path)), setAside_(std::move(setAside)) {}
    ~ConfigStoreSqlite();
    ConfigStoreSqlite(const ConfigStoreSqlite&) = delete;
    ConfigStoreSqlite& operator=(const ConfigStoreSqlite&) = delete;

    // Opens (or creates) the file; false with `error` when it cannot be opened or read. A damaged
    // file is set aside (one error line says where) and a new one begun.
    bool open(std::string& error);
    bool isOpen() const { return db_ != nullptr; }

    ConfigValues loadActive();
    bool saveActive(const ConfigValues& values, std::string& error);
    std::vector<int64_t> loadFetchTimes();
    bool saveFetchTimes(const std::vector<int64_t>& times, std::string& error);

private:
    enum class Opened { Yes, Damaged, OutOfReach };
    Opened tryOpen(std::string& error);
    void close();
    bool exec(const char* sql, std::string& error);

    std::filesystem::path path_;
    SetAsideDamaged setAside_;
    sqlite3* db_ = nullptr;
};

}  // namespace bs::services
