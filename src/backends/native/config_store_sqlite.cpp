#include "backends/native/config_store_sqlite.h"

#include <sqlite3.h>

#include "backends/common/regular_file.h"
#include "platform/log.h"

namespace bs::services {

namespace {

struct Statement {
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    sqlite3_stmt* s = nullptr;
};

std::string text(sqlite3_stmt* s, int column) {
    const auto* t = sqlite3_column_text(s, column);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, column))) : std::string();
}

// Only the file's own faults count as damage; a lock, a read-only folder or a failing disk say
// nothing against it and leave it where it is.
bool isDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH: return true;
        default: return false;
    }
}

// The store's tables, each with a statement that compiles only on a table laid out as ours.
struct Table {
    const char* probe;
    const char* create;
};
constexpr Table kTables[] = {
    {"SELECT key, value FROM active", "CREATE TABLE active (key TEXT PRIMARY KEY, value TEXT NOT NULL)"},
    {"SELECT at FROM fetches", "CREATE TABLE fetches (at INTEGER NOT NULL)"},
};

}  // namespace

ConfigStoreSqlite::~ConfigStoreSqlite() { close(); }

void ConfigStoreSqlite::close() {
    sqlite3_close(db_);
    db_ = nullptr;
}

bool ConfigStoreSqlite::exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

ConfigStoreSqlite::Opened ConfigStoreSqlite::tryOpen(std::string& error) {
    // A FIFO in the store's place would hold SQLite's first read for good, a device would be taken
    // for the store: neither is opened, and it is set aside as a damaged store is (only its name
    // moves).
    if (const std::string why = specialFileProblem(path_); !why.empty()) {
        error = path_.string() + ": " + why;
        return Opened::Damaged;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = std::string("cannot open ") + path_.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return Opened::OutOfReach;
    }
    db_ = db;
    sqlite3_busy_timeout(db_, 2000);
    const auto failed = [&](const std::string& why, int rc) {
        error = path_.string() + ": " + why;
        close();
        return isDamage(rc) ? Opened::Damaged : Opened::OutOfReach;
    };
    // The whole check: the file is a few pages, and a damaged one would fail later reads at random.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
        rc = SQLITE_OK;
    } else {
        verdict = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) return failed(verdict, rc);
    if (verdict != "ok") return failed(verdict, SQLITE_CORRUPT);
    // A table that is there must be ours before anything is added, so a set-aside file keeps its
    // bytes as they were.
    for (const Table& table : kTables) {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db_, table.probe, -1, &probe, nullptr);
        const std::string why = sqlite3_errmsg(db_);
        sqlite3_finalize(probe);
        if (rc == SQLITE_OK) continue;
        if (why.starts_with("no such table")) {
            if (!exec(table.create, error)) return failed(error, sqlite3_errcode(db_));
            continue;
        }
        return failed("not laid out as a configuration store: " + why, rc);
    }
    return Opened::Yes;
}

bool ConfigStoreSqlite::open(std::string& error) {
    if (db_) return true;
    const Opened opened = tryOpen(error);
    if (opened == Opened::Yes) return true;
    if (opened == Opened::OutOfReach || !setAside_) return false;
    std::string why;
    const std::filesystem::path aside = setAside_(path_, why);
    if (aside.empty()) {
        error += "; it could not be set aside (" + why + ")";
        return false;
    }
    log().error("remote configuration: the store " + error + ", so it is set aside as " + aside.string() +
                " and a new one begun");
    return tryOpen(error) == Opened::Yes;
}

ConfigValues ConfigStoreSqlite::loadActive() {
    ConfigValues out;
    if (!db_) return out;
    Statement q(db_, "SELECT key, value FROM active");
    while (q.s && sqlite3_step(q.s) == SQLITE_ROW) out[text(q.s, 0)] = text(q.s, 1);
    return out;
}

bool ConfigStoreSqlite::saveActive(const ConfigValues& values, std::string& error) {
    if (!db_) return false;
    if (!exec("BEGIN; DELETE FROM active;", error)) return false;
    Statement insert(db_, "INSERT INTO active (key, value) VALUES (?1, ?2)");
    for (const auto& [key, value] : values) {
        sqlite3_reset(insert.s);
        sqlite3_bind_text(insert.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.s, 2, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert.s) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
            std::string ignored;
            exec("ROLLBACK;", ignored);
            return false;
        }
    }
    return exec("COMMIT;", error);
}

std::vector<int64_t> ConfigStoreSqlite::loadFetchTimes() {
    std::vector<int64_t> out;
    if (!db_) return out;
    Statement q(db_, "SELECT at FROM fetches ORDER BY at");
    while (q.s && sqlite3_step(q.s) == SQLITE_ROW) out.push_back(sqlite3_column_int64(q.s, 0));
    return out;
}

bool ConfigStoreSqlite::saveFetchTimes(const std::vector<int64_t>& times, std::string& error) {
    if (!db_) return false;
    if (!exec("BEGIN; DELETE FROM fetches;", error)) return false;
    Statement insert(db_, "INSERT INTO fetches (at) VALUES (?1)");
    for (const int64_t at : times) {
        sqlite3_reset(insert.s);
        sqlite3_bind_int64(insert.s, 1, at);
        if (sqlite3_step(insert.s) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
            std::string ignored;
            exec("ROLLBACK;", ignored);
            return false;
        }
    }
    return exec("COMMIT;", error);
}

}  // namespace bs::services
