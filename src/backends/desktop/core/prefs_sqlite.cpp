// SQLite preference store. One table of (key, value); each write is one autocommit statement in WAL mode
// with synchronous=FULL, so a value is on disk when write() returns and a killed process loses nothing
// it was told was saved.
#include "backends/desktop/core/prefs_sqlite.h"

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>

#include "backends/desktop/core/damaged_file.h"
#include "platform/log.h"

namespace bs {
namespace {

// Marks the file as this game's ("BSrt"), so a database from anything else is not mistaken for ours.
constexpr int kApplicationId = 0x42537274;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = 1112765044;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1112765044);
static_assert(kSchemaVersion == 1);

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";

enum class Failure { None, Damaged, InUse, CannotOpen };

struct Opened {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    Failure failure = Failure::None;
    std::string reason;
};

void closeAll(Opened& opened) {
    sqlite3_finalize(opened.upsert);
    sqlite3_finalize(opened.deleteAll);
    sqlite3_close_v2(opened.db);
    opened.upsert = opened.deleteAll = nullptr;
    opened.db = nullptr;
}

Opened fail(Opened& opened, Failure failure, std::string reason) {
    closeAll(opened);
    opened.failure = failure;
    opened.reason = std::move(reason);
    return std::move(opened);
}

bool pathExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::uintmax_t sizeOf(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// SQLite treats a file shorter than one page as an empty database and would write over it, so the
// header is checked here first. Returns why the file is unusable, or an empty string.
std::string checkHeader(const std::filesystem::path& file) {
    const std::uintmax_t size = sizeOf(file);
    // An empty file is a database nobody wrote to yet; with a write-ahead log beside it, the log holds
    // the real pages and SQLite is the judge.
    if (size == 0 || sizeOf(file.string() + "-wal") > 0) return {};
    std::array<unsigned char, 100> header{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return "file too short to be a database";
    if (std::memcmp(header.data(), "SQLite format 3", 16) != 0) return "not a database";
    const unsigned pageSize = header[16] << 8 | header[17];
    if (size < (pageSize == 1 ? 65536u : pageSize)) return "database file is cut short";
    return {};
}

// Busy means another copy of the game holds the file: it is healthy and must stay where it is.
Failure classifyReadError(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Failure::InUse;
    if (primary == SQLITE_NOMEM) return Failure::CannotOpen;
    return Failure::Damaged;
}

std::string errorText(sqlite3* db, int rc) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Runs a statement that yields one integer (or a text row, for quick_check).
int queryInt(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    int value = 0;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            value = sqlite3_column_int(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return value;
}

// The log takes one line per problem; quick_check answers in several, under a banner.
void oneLine(std::string& text) {
    constexpr std::string_view banner = "*** in database main ***";
    if (text.starts_with(banner)) text.erase(0, banner.size());
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    text.erase(0, text.find_first_not_of(' '));
}

// Empty string when quick_check passes, else its first complaint or the error that stopped it.
std::string quickCheck(sqlite3* db, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    std::string complaint;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            complaint = text == nullptr ? "integrity check gave no answer" : text;
            if (complaint == "ok") complaint.clear();
            oneLine(complaint);
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) complaint = errorText(db, rc);
    sqlite3_finalize(statement);
    return complaint;
}

Opened openChecked(const std::filesystem::path& file) {
    Opened opened;
    const bool existed = pathExists(file);
    if (existed) {
        if (std::string why = checkHeader(file); !why.empty()) return fail(opened, Failure::Damaged, why);
    }

    int rc = sqlite3_open_v2(file.c_str(), &opened.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        return fail(opened, existed ? classifyReadError(rc) : Failure::CannotOpen, errorText(opened.db, rc));
    }
    sqlite3_busy_timeout(opened.db, kBusyTimeoutMs);
    // Until the file is known to be sound, closing must not fold the write-ahead log into it.
    sqlite3_db_config(opened.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Reading phase: any failure here is the file's fault (unless another process holds it).
    if (std::string complaint = quickCheck(opened.db, rc); !complaint.empty()) {
        return fail(opened, rc == SQLITE_OK ? Failure::Damaged : classifyReadError(rc), complaint);
    }
    const int tables = queryInt(opened.db, "SELECT count(*) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) return fail(opened, classifyReadError(rc), errorText(opened.db, rc));

    if (tables == 0) {
        // A database with nothing in it has nothing to lose: make it ours. WAL is asked for first
        // because it cannot be switched on inside a transaction.
        sqlite3_exec(opened.db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        rc = sqlite3_exec(opened.db, kCreateSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            std::string why = errorText(opened.db, rc);
            sqlite3_exec(opened.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(opened, Failure::CannotOpen, "cannot create the store: " + why);
        }
    } else {
        const int applicationId = queryInt(opened.db, "PRAGMA application_id", rc);
        const int version = rc == SQLITE_OK ? queryInt(opened.db, "PRAGMA user_version", rc) : 0;
        if (rc != SQLITE_OK) return fail(opened, classifyReadError(rc), errorText(opened.db, rc));
        if (applicationId != kApplicationId) return fail(opened, Failure::Damaged, "not this game's preference file");
        if (version != kSchemaVersion) {
            return fail(opened, Failure::Damaged, "unknown store version " + std::to_string(version));
        }
        // A missing column or primary key shows up as statements that will not compile.
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(opened.db, kSelectAll, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) return fail(opened, Failure::Damaged, "wrong layout: " + errorText(opened.db, rc));
        // Switching an existing file to WAL is a write; a read-only file simply stays as it is.
        sqlite3_exec(opened.db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    }

    rc = sqlite3_exec(opened.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(opened.db, kUpsert, -1, &opened.upsert, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(opened.db, kDeleteAll, -1, &opened.deleteAll, nullptr);
    if (rc != SQLITE_OK) return fail(opened, Failure::Damaged, "wrong layout: " + errorText(opened.db, rc));

    sqlite3_db_config(opened.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return opened;
}

constexpr const char* kNotSaved = "; this run's progress will not be saved";

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file) : file_(std::move(file)) { open(); }

SqlitePreferenceStore::~SqlitePreferenceStore() { closeDatabase(); }

void SqlitePreferenceStore::open() {
    const std::string where = "saved progress " + file_.string();
    Opened opened = openChecked(file_);
    if (opened.failure == Failure::Damaged) {
        const MovedAside moved = moveDamagedFileAside(file_);
        if (!moved.ok()) {
            log().error(where + " cannot be used (" + opened.reason + ") and could not be moved aside (" +
                        moved.error + ")" + kNotSaved);
            return;
        }
        const std::string reason = opened.reason;
        opened = openChecked(file_);
        if (opened.failure != Failure::None) {
            log().error(where + " could not be used (" + reason + "), moved it to " + moved.to.string() +
                        ", but a fresh store could not be opened (" + opened.reason + ")" + kNotSaved);
            return;
        }
        log().error(where + " could not be used (" + reason + "): moved it to " + moved.to.string() +
                    " and started a fresh store");
    } else if (opened.failure == Failure::InUse) {
        log().error(where + " is in use by another program (" + opened.reason + ")" + kNotSaved);
        return;
    } else if (opened.failure == Failure::CannotOpen) {
        log().error(where + " cannot be opened (" + opened.reason + ")" + kNotSaved);
        return;
    }

    db_ = opened.db;
    upsert_ = opened.upsert;
    deleteAll_ = opened.deleteAll;
    if (sqlite3_db_readonly(db_, "main") == 1) {
        log().error(where + " is read-only" + kNotSaved);
        saveFailureReported_ = true;
    }
    loadValues();
}

void SqlitePreferenceStore::loadValues() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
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
    if (rc != SQLITE_DONE) log().error("saved progress: reading stopped early (" + errorText(db_, rc) + ")");
    sqlite3_finalize(select);
}

void SqlitePreferenceStore::closeDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close_v2(db_);
    upsert_ = deleteAll_ = nullptr;
    db_ = nullptr;
}

void SqlitePreferenceStore::reportSaveFailure(const std::string& what) {
    if (saveFailureReported_) return;
    saveFailureReported_ = true;
    log().error("saved progress: " + what + " (" + sqlite3_errmsg(db_) + ")");
}

int32_t SqlitePreferenceStore::read(const std::string& key, int32_t fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void SqlitePreferenceStore::write(const std::string& key, int32_t value) {
    // Memory first: the game reads its own writes even when the disk refuses them.
    values_[key] = value;
    unreadable_.erase(key);
    if (db_ == nullptr) return;

    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    const int rc = sqlite3_step(upsert_);
    if (rc == SQLITE_DONE) {
        saveFailureReported_ = false;
    } else {
        reportSaveFailure("could not save \"" + key + "\"");
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

bool SqlitePreferenceStore::has(const std::string& key) const {
    return values_.count(key) != 0 || unreadable_.count(key) != 0;
}

void SqlitePreferenceStore::deleteAll() {
    values_.clear();
    unreadable_.clear();
    if (db_ == nullptr) return;

    const int rc = sqlite3_step(deleteAll_);
    if (rc == SQLITE_DONE) {
        saveFailureReported_ = false;
    } else {
        reportSaveFailure("could not delete the saved values");
    }
    sqlite3_reset(deleteAll_);
}

std::map<std::string, int32_t> SqlitePreferenceStore::all() const { return values_; }

}  // namespace bs
