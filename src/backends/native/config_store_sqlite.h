// Where the remote configuration keeps what must survive a restart: the activated values and the
// times of recent fetches (throttling counts them across runs). Its own SQLite file; used from the
// service's worker thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/services/config_values.h"

struct sqlite3;

namespace bs::services {

class ConfigStoreSqlite {
public:
    explicit ConfigStoreSqlite(std::filesystem::path path) : path_(std::move(path)) {}
    ~ConfigStoreSqlite();
    ConfigStoreSqlite(const ConfigStoreSqlite&) = delete;
    ConfigStoreSqlite& operator=(const ConfigStoreSqlite&) = delete;

    // Opens (or creates) the file; false with `error` when it cannot be opened or read.
    bool open(std::string& error);
    bool isOpen() const { return db_ != nullptr; }

    ConfigValues loadActive();
    bool saveActive(const ConfigValues& values, std::string& error);
    std::vector<int64_t> loadFetchTimes();
    bool saveFetchTimes(const std::vector<int64_t>& times, std::string& error);

private:
    bool exec(const char* sql, std::string& error);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
};

}  // namespace bs::services
