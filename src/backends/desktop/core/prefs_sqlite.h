// The desktop preference store: the player's progress in one SQLite file, every write on disk before
// the call returns, a damaged file moved aside (never overwritten) and the game kept running.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bs {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Opens the store at `file`, creating it when missing. Never throws and never fails: when the file
    // cannot be used the store runs in memory and says so in one error line.
    explicit SqlitePreferenceStore(std::filesystem::path file);
    ~SqlitePreferenceStore() override;

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int32_t read(const std::string& key, int32_t fallback) const override;
    void write(const std::string& key, int32_t value) override;
    bool has(const std::string& key) const override;
    void deleteAll() override;
    std::map<std::string, int32_t> all() const override;

    // False when the file could not be opened and this run's progress lives only in memory.
    bool isPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }

private:
    void open();
    void loadValues();
    void closeDatabase();
    void reportSaveFailure(const std::string& what);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;  // null when running in memory
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    // Every value is also held here, so reads never touch the disk and never fail.
    std::map<std::string, int32_t> values_;
    // Keys present in the file whose value is not a 32-bit integer: `has` is true, reads give the default.
    std::set<std::string> unreadable_;
    // One line per run of failed saves, not one per write, when the disk refuses.
    bool saveFailureReported_ = false;
};

}  // namespace bs
