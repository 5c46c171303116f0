// Opening and checking the preference file. SQLite is asked only once the bytes look like a database
// of ours: it would take an empty or one-byte file for a new database and write over it.
#include "backends/native/prefs_sqlite_open.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

#include "backends/common/regular_file.h"

namespace bs {
namespace {

// Marks the file as this game's ("BSrt"), so a database from anything else is not mistaken for ours.
constexpr int kApplicationId = 0x42537274;
constexpr int kSchemaVersion = 1;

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

OpenedStore fail(OpenedStore& opened, OpenFailure failure, std::string reason) {
    opened.close();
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

// Why the bytes of `file` cannot be a database of ours, or an empty string.
std::string checkHeader(const std::filesystem::path& file) {
    const std::uintmax_t size = sizeOf(file);
    const bool liveLog = sizeOf(file.string() + "-wal") > 0;
    // The store is created with its first page written before any write returns, so an empty file
    // is a first start that was cut short (the game killed while it made the file): nothing was ever
    // stored in it, and it is started afresh where it is. Beside a live write-ahead log it is another
    // matter: SQLite would delete the log, and the log may hold the progress.
    if (size == 0) return liveLog ? "the file is empty but its write-ahead log is not" : std::string();
    // With a live write-ahead log the log holds pages the file lacks; SQLite is the judge.
    if (liveLog) return {};
    std::array<unsigned char, 100> header{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return "file too short to be a database";
    if (std::memcmp(header.data(), "SQLite format 3", 16) != 0) return "not a database";
    const unsigned pageSize = header[16] << 8 | header[17];
    if (size < (pageSize == 1 ? 65536u : pageSize)) return "database file is cut short";
    return {};
}

// Only a file SQLite calls corrupt (or that is not a database) is damaged. Busy means another copy
// of the game holds it; read-only, permission and I/O errors say nothing against the file itself.
OpenFailure classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return OpenFailure::InUse;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH: return OpenFailure::Damaged;
        default: return OpenFailure::OutOfReach;
    }
}

// "file:" URI of a path, with every byte outside the plain set percent-encoded.
std::string fileUri(const std::filesystem::path& file, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::strchr("/-._~", c) != nullptr;
        if (plain) {
            uri += char(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + query;
}

int openHandle(const std::filesystem::path& file, StoreAccess access, sqlite3** db) {
    switch (access) {
        case StoreAccess::ReadWrite:
            return sqlite3_open_v2(file.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        case StoreAccess::ReadOnly:
            return sqlite3_open_v2(fileUri(file, "mode=ro").c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                   nullptr);
        case StoreAccess::Immutable:
            return sqlite3_open_v2(fileUri(file, "immutable=1").c_str(), db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    return SQLITE_MISUSE;
}

// Runs a statement that yields one integer.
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

// The log takes one line per problem; the integrity check answers in several, under a banner.
void oneLine(std::string& text) {
    constexpr std::string_view banner = "*** in database main ***";
    if (text.starts_with(banner)) text.erase(0, banner.size());
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    text.erase(0, text.find_first_not_of(' '));
}

// Empty string when the integrity check passes, else its first complaint or the error that stopped
// it. The full check, not quick_check: a key table out of order (two rows of one key) passes the
// quick one, and the store would then read back a stale row for a key it has just written. The
// file is a few pages, so the full check costs next to nothing.
std::string quickCheck(sqlite3* db, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &statement, nullptr);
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
    if (rc != SQLITE_OK) complaint = sqliteErrorText(db, rc);
    sqlite3_finalize(statement);
    return complaint;
}

// A database with nothing in it has nothing to lose: make it ours. The table is committed before
// WAL is switched on, so the file itself holds its first page from the start.
std::string createSchema(sqlite3* db) {
    int rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = sqliteErrorText(db, rc);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return "cannot create the store: " + why;
    }
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    return {};
}

// Empty when the file is this game's store in the version we know.
std::string checkOurs(sqlite3* db, int& rc) {
    const int applicationId = queryInt(db, "PRAGMA application_id", rc);
    const int version = rc == SQLITE_OK ? queryInt(db, "PRAGMA user_version", rc) : 0;
    if (rc != SQLITE_OK) return sqliteErrorText(db, rc);
    if (applicationId != kApplicationId) return "not this game's preference file";
    if (version != kSchemaVersion) return "unknown store version " + std::to_string(version);
    // A missing column or primary key shows up as statements that will not compile.
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db, kSelectAllPrefs, -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) return "wrong layout: " + sqliteErrorText(db, rc);
    return {};
}

}  // namespace

void OpenedStore::close() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(deleteAll);
    sqlite3_close_v2(db);
    upsert = deleteAll = nullptr;
    db = nullptr;
}

bool anotherProcessLocks(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;  // conflicts with every lock, shared or not
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;  // the whole file, SQLite's lock bytes included
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

std::string sqliteErrorText(sqlite3* db, int rc) { return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

OpenedStore openStoreFile(const std::filesystem::path& file, StoreAccess access) {
    OpenedStore opened;
    const bool existed = pathExists(file);
    if (existed) {
        // A FIFO would hold the header's read (and SQLite's) for good, a device would be read or
        // written as if it were the store. Such a file is set aside like a damaged one: renaming
        // it only moves its name, it is never opened, and nothing it stands for is lost.
        if (std::string why = specialFileProblem(file); !why.empty()) return fail(opened, OpenFailure::Damaged, why);
        if (std::string why = checkHeader(file); !why.empty()) return fail(opened, OpenFailure::Damaged, why);
    } else if (access != StoreAccess::ReadWrite) {
        return fail(opened, OpenFailure::OutOfReach, "the file is missing");
    }

    int rc = openHandle(file, access, &opened.db);
    if (rc != SQLITE_OK) {
        // A file that is not there yet cannot be damaged: the folder refused it.
        const OpenFailure failure = existed ? classify(rc) : OpenFailure::OutOfReach;
        return fail(opened, failure, sqliteErrorText(opened.db, rc));
    }
    sqlite3_busy_timeout(opened.db, kOpenBusyTimeoutMs);
    // Until the file is known to be sound, closing must not fold the write-ahead log into it.
    sqlite3_db_config(opened.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Reading phase: a complaint here is the file's fault; an error may be the folder's.
    if (std::string complaint = quickCheck(opened.db, rc); !complaint.empty()) {
        return fail(opened, rc == SQLITE_OK ? OpenFailure::Damaged : classify(rc), complaint);
    }
    const int tables = queryInt(opened.db, "SELECT count(*) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) return fail(opened, classify(rc), sqliteErrorText(opened.db, rc));
    opened.readOnly = access != StoreAccess::ReadWrite || sqlite3_db_readonly(opened.db, "main") == 1;

    if (tables == 0) {
        // Nothing stored yet. A read-only empty file simply stays empty.
        if (!opened.readOnly) {
            if (std::string why = createSchema(opened.db); !why.empty()) {
                return fail(opened, OpenFailure::OutOfReach, why);
            }
        }
    } else {
        if (std::string why = checkOurs(opened.db, rc); !why.empty()) {
            return fail(opened, rc == SQLITE_OK ? OpenFailure::Damaged : classify(rc), why);
        }
        // Switching an existing file to WAL is a write; a read-only file simply stays as it is.
        if (!opened.readOnly) sqlite3_exec(opened.db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    }

    if (!opened.readOnly) {
        rc = sqlite3_exec(opened.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(opened.db, kUpsert, -1, &opened.upsert, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(opened.db, kDeleteAll, -1, &opened.deleteAll, nullptr);
        if (rc != SQLITE_OK) return fail(opened, OpenFailure::Damaged, "wrong layout: " + sqliteErrorText(opened.db, rc));
    }

    sqlite3_db_config(opened.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return opened;
}

}  // namespace bs
