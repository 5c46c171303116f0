// SQLite preference store. One table of (key, value) in WAL mode with synchronous=FULL: a value is on
// disk when write() returns and a killed process loses nothing it was told was saved. When another
// program holds the write lock, writes wait in memory (in order) and are stored as soon as it lets go,
// so a frame never waits more than a few milliseconds for the disk.
#include "backends/desktop/core/prefs_sqlite.h"

#include <sqlite3.h>

#include <cerrno>
#include <limits>
#include <thread>

#include "backends/desktop/core/damaged_file.h"
#include "backends/desktop/core/prefs_sqlite_open.h"
#include "platform/log.h"

namespace bs {
namespace {

using Clock = std::chrono::steady_clock;

// How long a write may wait for another program's lock: a small part of a frame.
constexpr int kWriteBusyTimeoutMs = 4;
// How long the game waits for the lock at exit, the last chance to store what is waiting.
constexpr int kExitBusyTimeoutMs = 3000;
// Held-back writes are tried again this often, not on every write or frame.
constexpr auto kRetryInterval = std::chrono::milliseconds(200);
// Between two tries to open a file another program holds at start-up (each try waits for the lock
// a while itself).
constexpr auto kLockPollInterval = std::chrono::milliseconds(50);

constexpr const char* kNotSaved = "; this run's progress will not be saved";

bool hasLiveLog(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file.string() + "-wal", ec);
    return !ec && size > 0;
}

// What the player is told about a failed store, or empty when the failure is only a lock that
// will go (the writes then wait, as the README promises, and nothing is wrong).
std::string problemOf(int rc, int systemErrno) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return {};
    // A disk out of room is SQLite's "full"; a quota or a file-size limit may reach us only as the
    // errno of an I/O error (when SQLite still has it).
    if (primary == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG) {
        return "the disk is full";
    }
    return "the data folder cannot be written";
}

std::string changeName(const PendingChange& change) {
    return change.key ? "\"" + *change.key + "\"" : "the reset of every value";
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file) : file_(std::move(file)) { open(); }

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (isPersistent() && !pending_.empty() && !storePending(kExitBusyTimeoutMs)) {
        std::string names;
        for (const PendingChange& change : pending_.changes()) names += (names.empty() ? "" : ", ") + changeName(change);
        log().error("saved progress: " + std::to_string(pending_.size()) + " changes could not be stored before exit (" +
                    names + ")");
    }
    closeDatabase();
}

void SqlitePreferenceStore::open() {
    const std::string where = "saved progress " + file_.string();
    OpenedStore opened = openStoreFile(file_, StoreAccess::ReadWrite);
    if (opened.failure == OpenFailure::InUse) waitForTheLock(where, opened);
    if (opened.failure == OpenFailure::OutOfReach) {
        if (!openReadOnly(opened.reason, opened)) {
            log().error(where + " cannot be opened (" + opened.reason + ")" + kNotSaved);
            return;
        }
    }
    if (opened.failure == OpenFailure::Damaged) {
        const MovedAside moved = moveDamagedFileAside(file_);
        if (!moved.ok()) {
            log().error(where + " cannot be used (" + opened.reason + ") and could not be moved aside (" +
                        moved.error + ")" + kNotSaved);
            return;
        }
        const std::string reason = opened.reason;
        opened = openStoreFile(file_, StoreAccess::ReadWrite);
        if (opened.failure != OpenFailure::None) {
            log().error(where + " could not be used (" + reason + "), moved it to " + moved.to.string() +
                        ", but a fresh store could not be opened (" + opened.reason + ")" + kNotSaved);
            return;
        }
        log().error(where + " could not be used (" + reason + "): moved it to " + moved.to.string() +
                    " and started a fresh store");
    } else if (opened.failure == OpenFailure::InUse) {
        log().error(where + " is in use by another program (" + opened.reason + ")" + kNotSaved);
        return;
    }

    adopt(opened);
    if (readOnly_) {
        log().error(where + " is read-only (" + (opened.reason.empty() ? "the file may not be written" : opened.reason) +
                    "): playing on with the saved progress, but this run's progress cannot be saved");
    }
    loadValues();
}

// Another program holds the file so that it cannot even be read (an exclusive lock). The saved
// progress is needed before the game can start, and starting without it would have the first-run
// values stored over it once the lock goes: so the game waits, however long, as writes do. A busy
// file that no other process holds (nothing to wait for) is left to the caller.
void SqlitePreferenceStore::waitForTheLock(const std::string& where, OpenedStore& opened) {
    bool waited = false;
    while (opened.failure == OpenFailure::InUse && anotherProcessLocks(file_)) {
        if (!waited) {
            log().error(where + " is locked by another program (" + opened.reason +
                        "); waiting for it to let go before the game starts");
            waited = true;
        }
        std::this_thread::sleep_for(kLockPollInterval);
        opened = openStoreFile(file_, StoreAccess::ReadWrite);
    }
    if (waited && opened.failure == OpenFailure::None) log().info(where + ": the other program let go; playing on");
}

// The folder or the file refuses writing: the progress in it is still worth playing from.
bool SqlitePreferenceStore::openReadOnly(std::string why, OpenedStore& opened) {
    opened = openStoreFile(file_, StoreAccess::ReadOnly);
    // Without its shared-memory file SQLite reads a write-ahead log only with write access to the
    // folder; reading the main file alone would show older progress, so then it is not read at all.
    if (opened.failure == OpenFailure::OutOfReach && !hasLiveLog(file_)) {
        opened = openStoreFile(file_, StoreAccess::Immutable);
    }
    if (opened.failure == OpenFailure::OutOfReach) {
        opened.reason = why;
        return false;
    }
    opened.reason = opened.failure == OpenFailure::None ? why : opened.reason;
    return true;
}

void SqlitePreferenceStore::adopt(OpenedStore& opened) {
    db_ = opened.db;
    upsert_ = opened.upsert;
    deleteAll_ = opened.deleteAll;
    readOnly_ = opened.readOnly;
    opened.db = nullptr;
    opened.upsert = opened.deleteAll = nullptr;
    if (!readOnly_) sqlite3_busy_timeout(db_, kWriteBusyTimeoutMs);
}

void SqlitePreferenceStore::loadValues() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAllPrefs, -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
            log().error("saved progress: ignoring an entry whose key is not text");
            rc = SQLITE_OK;
            continue;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        const sqlite3_int64 value = sqlite3_column_int64(select, 1);
        const bool fits = sqlite3_column_type(select, 1) == SQLITE_INTEGER &&
                          value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
        if (fits) {
            values_[key] = static_cast<int32_t>(value);
        } else {
            log().error("saved value of \"" + key + "\" is not a 32-bit integer; the game uses its default for it");
            unreadable_.insert(std::move(key));
        }
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) log().error("saved progress: reading stopped early (" + sqliteErrorText(db_, rc) + ")");
    sqlite3_finalize(select);
}

void SqlitePreferenceStore::closeDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close_v2(db_);
    upsert_ = deleteAll_ = nullptr;
    db_ = nullptr;
}

void SqlitePreferenceStore::storeWhenDue() {
    if (batchDepth_ > 0 || pending_.empty()) return;
    // Behind a lock, a write joins the queue: its turn comes with the next try, in order.
    if (heldBack_ && Clock::now() < nextTry_) {
        reportHeldBack(heldBackWhy_);
        return;
    }
    storePending(kWriteBusyTimeoutMs);
}

void SqlitePreferenceStore::retryPendingWrites() {
    if (isPersistent()) storeWhenDue();
}

// Every waiting change in one transaction, so a batch (and the order of the changes) holds on disk.
bool SqlitePreferenceStore::storePending(int busyTimeoutMs) {
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const PendingChange& change : pending_.changes()) {
        if (rc != SQLITE_OK) break;
        rc = storeChange(change);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db_, kWriteBusyTimeoutMs);
    if (rc != SQLITE_OK) {
        heldBackWhy_ = sqliteErrorText(db_, rc);
        saveProblem_ = problemOf(rc, sqlite3_system_errno(db_));
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        heldBack_ = true;
        nextTry_ = Clock::now() + kRetryInterval;
        reportHeldBack(heldBackWhy_);
        return false;
    }
    if (heldBack_) log().info("saved progress: the " + std::to_string(pending_.size()) + " changes that were waiting are stored");
    pending_.clear();
    reportedKeys_.clear();
    heldBack_ = false;
    saveProblem_.clear();
    return true;
}

void SqlitePreferenceStore::limitGrowthForTests(bool limited) {
    if (!isPersistent()) return;
    // The limit cannot go below the file's present size; SQLite raises it to that.
    sqlite3_exec(db_, limited ? "PRAGMA max_page_count = 1" : "PRAGMA max_page_count = 1073741823", nullptr,
                 nullptr, nullptr);
}

int SqlitePreferenceStore::storeChange(const PendingChange& change) {
    sqlite3_stmt* statement = change.key ? upsert_ : deleteAll_;
    if (change.key) {
        sqlite3_bind_text(upsert_, 1, change.key->data(), static_cast<int>(change.key->size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, change.value);
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// One line per key, when its write is first held back; the line says the value is not lost.
void SqlitePreferenceStore::reportHeldBack(const std::string& why) {
    std::string names;
    for (const PendingChange& change : pending_.changes()) {
        const std::string name = changeName(change);
        if (!reportedKeys_.insert(name).second) continue;
        names += (names.empty() ? "" : ", ") + name;
    }
    if (names.empty()) return;
    log().error("saved progress: could not store " + names + " yet (" + why +
                "); kept, and stored as soon as the file can be written");
}

int32_t SqlitePreferenceStore::read(const std::string& key, int32_t fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void SqlitePreferenceStore::write(const std::string& key, int32_t value) {
    // Memory first: the game reads its own writes even when the disk refuses them.
    values_[key] = value;
    unreadable_.erase(key);
    if (!isPersistent()) return;
    pending_.write(key, value);
    storeWhenDue();
}

bool SqlitePreferenceStore::has(const std::string& key) const {
    return values_.count(key) != 0 || unreadable_.count(key) != 0;
}

void SqlitePreferenceStore::deleteAll() {
    values_.clear();
    unreadable_.clear();
    if (!isPersistent()) return;
    pending_.deleteAll();
    storeWhenDue();
}

std::map<std::string, int32_t> SqlitePreferenceStore::all() const { return values_; }

void SqlitePreferenceStore::beginBatch() { ++batchDepth_; }

void SqlitePreferenceStore::commitBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ == 0) storeWhenDue();
}

}  // namespace bs
