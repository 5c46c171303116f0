// Opening the preference file and judging it: sound and ours, damaged (to be moved aside), in use by
// another program, or simply out of reach (a read-only folder, a missing folder), which is never the
// file's fault.
#pragma once

#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace bs {

enum class StoreAccess {
    ReadWrite,  // the usual way; creates the file when missing
    ReadOnly,   // a file we may not write: read it as it stands
    Immutable,  // read-only where SQLite cannot even keep its shared-memory file (a read-only folder)
};

enum class OpenFailure { None, Damaged, InUse, OutOfReach };

// Busy timeout while the file is opened and checked: start-up, not a frame, may wait for a lock.
inline constexpr int kOpenBusyTimeoutMs = 2000;

struct OpenedStore {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;  // null when read-only
    sqlite3_stmt* deleteAll = nullptr;
    bool readOnly = false;
    OpenFailure failure = OpenFailure::None;
    std::string reason;

    void close();
};

// Opens and checks `file`. On failure every handle is closed and `reason` says why in one line.
OpenedStore openStoreFile(const std::filesystem::path& file, StoreAccess access);

// Whether another process holds a lock on `file` (SQLite's locks are fcntl locks on the file). Call
// it only while this process has no handle open on the file: closing the descriptor it opens would
// let go of every fcntl lock this process holds on the file.
bool anotherProcessLocks(const std::filesystem::path& file);

// The error of the last call on `db`, or the text of `rc` when there is no handle.
std::string sqliteErrorText(sqlite3* db, int rc);

inline constexpr const char* kSelectAllPrefs = "SELECT key, value FROM prefs";

}  // namespace bs
