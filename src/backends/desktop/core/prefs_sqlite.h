// The desktop preference store: the player's progress in one SQLite file, every write on disk before
// the call returns unless another program holds the file, a damaged file moved aside (never
// overwritten), a read-only file played from, and the game kept running whatever the disk does.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "backends/desktop/core/pending_writes.h"
#include "platform/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bs {

struct OpenedStore;

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Opens the store at `file`, creating it when missing. Never throws and never fails: when the file
    // cannot be used the store runs in memory and says so in one error line.
    explicit SqlitePreferenceStore(std::filesystem::path file);
    // Stores what is still waiting, waiting a while for a lock another program holds.
    ~SqlitePreferenceStore() override;

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int32_t read(const std::string& key, int32_t fallback) const override;
    void write(const std::string& key, int32_t value) override;
    bool has(const std::string& key) const override;
    void deleteAll() override;
    std::map<std::string, int32_t> all() const override;
    void beginBatch() override;
    void commitBatch() override;

    // "the disk is full" while writes fail for lack of room, another reason while they fail for
    // another (an input/output error), empty while they are stored or only wait for a lock.
    std::string saveProblem() const override { return saveProblem_; }

    // Tries again to store the writes a lock held back, a few times a second at most; does nothing
    // when none wait. The desktop game calls it every frame.
    void retryPendingWrites();

    // Whether the saved progress came from the file (it may still be read-only).
    bool readsFile() const { return db_ != nullptr; }
    // Whether writes reach the file: false in memory and for a read-only file.
    bool isPersistent() const { return db_ != nullptr && !readOnly_; }
    // Changes not in the file yet (held back by a lock, or a batch still open).
    size_t pendingWrites() const { return pending_.size(); }
    const std::filesystem::path& file() const { return file_; }

    // For tests: the file may not grow past its present size, as on a full disk (SQLite's
    // max_page_count), or, with false, may grow again.
    void limitGrowthForTests(bool limited);

private:
    void open();
    void waitForTheLock(const std::string& where, OpenedStore& opened);
    bool openReadOnly(std::string why, OpenedStore& opened);
    void adopt(OpenedStore& opened);
    void loadValues();
    void closeDatabase();
    void storeWhenDue();
    bool storePending(int busyTimeoutMs);
    int storeChange(const PendingChange& change);
    void reportHeldBack(const std::string& why);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;  // null when running in memory
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    bool readOnly_ = false;

    // Every value is also held here, so reads never touch the disk and never fail.
    std::map<std::string, int32_t> values_;
    // Keys present in the file whose value is not a 32-bit integer: `has` is true, reads give the default.
    std::set<std::string> unreadable_;

    PendingWrites pending_;
    int batchDepth_ = 0;
    bool heldBack_ = false;  // the last try to store failed; the next waits for `nextTry_`
    std::string heldBackWhy_;
    std::string saveProblem_;  // why the last try failed, when it was not a lock
    std::chrono::steady_clock::time_point nextTry_;
    // Keys whose held-back write has been logged: one line per key, not one per try.
    std::set<std::string> reportedKeys_;
};

}  // namespace bs
