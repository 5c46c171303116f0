/*
 * Keeps the activated values and the fetch times in two SQLite tables. open() must succeed first;
 * without it the loads give empty results and the saves return false. Each save replaces its
 * table's whole contents in one transaction, so a failure while inserting leaves the earlier
 * contents in place.
 */
#include "backends/services/config_store_sqlite.h"

#include <sqlite3.h>

#include "backends/common/regular_file.h"

namespace bs::services {

namespace {

// Finalizes the statement on every way out of a method. `s` stays null when the SQL cannot be
// prepared, which the loads test for; in the saves, stepping a null statement returns an error and
// leads to the rollback.
struct Statement {
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    sqlite3_stmt* s = nullptr;
};

// Taking the length from SQLite keeps text with embedded zero bytes whole. A NULL column becomes
// empty text.
std::string text(sqlite3_stmt* s, int column) {
    const auto* t = sqlite3_column_text(s, column);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, column))) : std::string();
}

}  // namespace

ConfigStoreSqlite::~ConfigStoreSqlite() {
    if (db_) sqlite3_close(db_);
}

// Runs one or more statements separated by semicolons. SQLite allocates the message, so it is
// copied into `error` and then freed.
bool ConfigStoreSqlite::exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

bool ConfigStoreSqlite::open(std::string& error) {
    if (db_) return true;
    // A FIFO in the store's place would hold SQLite's first read for good, a device would be taken
    // for the store: neither is opened.
    if (const std::string why = specialFileProblem(path_); !why.empty()) {
        error = path_.string() + ": " + why;
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = std::string("cannot open ") + path_.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still yield a handle that must be closed; closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    sqlite3_busy_timeout(db_, 2000);
    // Reading the schema also proves the file is a database.
    if (!exec("CREATE TABLE IF NOT EXISTS active (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
              "CREATE TABLE IF NOT EXISTS fetches (at INTEGER NOT NULL);",
              error)) {
        error = path_.string() + ": " + error;
        sqlite3_close(db_);
        // Without this isOpen() would report a closed handle as open and the destructor would
        // close it a second time.
        db_ = nullptr;
        return false;
    }
    return true;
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
    // Deleting first drops keys that are absent from the new values; an empty map therefore clears
    // the table.
    if (!exec("BEGIN; DELETE FROM active;", error)) return false;
    Statement insert(db_, "INSERT INTO active (key, value) VALUES (?1, ?2)");
    for (const auto& [key, value] : values) {
        sqlite3_reset(insert.s);
        sqlite3_bind_text(insert.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.s, 2, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert.s) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
            // The rollback gets its own string so that it cannot overwrite the insert's error,
            // which the caller needs.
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
    // Rows come back in ascending time, whatever order they were saved in.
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
        // As in saveActive(), a failed insert undoes the delete too, so the stored times are not
        // lost.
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
