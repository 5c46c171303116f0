/*
 * Moves events from the game's thread into SQLite and from there to the server, with one thread
 * for each half. record() appends to pending_, storeLoop commits the front item and wakes
 * uploadLoop, which sends the oldest rows and deletes them once acknowledged. mutex_ guards the
 * scheduling state and dbMutex_ the connection. Both loops release mutex_ before they touch the
 * database, and the network exchange holds neither lock, so a slow server delays neither recording
 * nor storing.
 */
#include "backends/native/analytics_queue.h"

#include <sqlite3.h>

#include <chrono>
#include <optional>
#include <nlohmann/json.hpp>

#include "backends/native/damaged_file.h"
#include "backends/native/http_client.h"
#include "backends/common/regular_file.h"
#include "platform/log.h"

namespace bs::services {

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Takes fractions, as the options need: 0.1 becomes 100 ms.
Clock::duration seconds(double s) { return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); }

int64_t wallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Extended result codes keep the primary code in their low byte: 261 (busy during recovery) & 0xff
// is 5, SQLITE_BUSY.
bool isLock(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// Runs one statement; SQLITE_OK or the failing code.
int run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

}  // namespace

// Each value keeps the type its variant holds, so a number stays a JSON number. A repeated key
// keeps its last value, and an event without parameters gives "{}".
std::string eventParamsJson(const AnalyticsEvent& e) {
    Json params = Json::object();
    for (const auto& [key, value] : e.parameters) std::visit([&, &key = key](const auto& v) { params[key] = v; }, value);
    return params.dump();
}

// The store thread starts inside the initializer list, so the members it uses must be declared
// before storer_. With an address set, uploaderIdle_ starts false, so waitIdle() also waits for
// the first look at rows left by an earlier run.
AnalyticsQueue::AnalyticsQueue(std::filesystem::path path, AnalyticsQueueOptions options)
    : path_(std::move(path)),
      options_(std::move(options)),
      uploads_(!options_.target.address.empty()),
      uploadWanted_(uploads_),  // a previous run may have left events behind
      uploaderIdle_(!uploads_),
      nextUpload_(Clock::now()),
      storer_([this] { storeLoop(); }) {
    if (uploads_) uploader_ = std::thread([this] { uploadLoop(); });
}

AnalyticsQueue::~AnalyticsQueue() {
    {
        // Setting the flag under the mutex means a loop cannot test it, miss the notification and
        // then sleep for good.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    cancel_ = true;  // an upload in flight ends at once; its batch is sent again next time
    storeWake_.notify_all();
    uploadWake_.notify_all();
    if (uploader_.joinable()) uploader_.join();
    if (storer_.joinable()) storer_.join();  // stores what was recorded first
    // Both threads use the connection, so it is closed only after both joins.
    if (db_) sqlite3_close(db_);
}

void AnalyticsQueue::record(AnalyticsEvent event) {
    // Called before the event is queued, so its "record" note comes ahead of its "stored" note. An
    // event then turned away by the limit has been noted too.
    if (options_.onRecorded) options_.onRecorded(event.name, eventParamsJson(event));
    // The time is taken here, not when the row is written, so a locked file does not shift an
    // event's client time.
    const int64_t now = wallClockMs();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A file locked for good must not grow the game's memory without end.
        if (pending_.size() >= 10000) {
            // warnedFull_ is not cleared again, so this is logged once in the queue's life.
            if (!warnedFull_) log().error("analytics: 10000 events wait for the event queue; later ones are lost");
            warnedFull_ = true;
            return;
        }
        pending_.push_back({std::move(event), now});
    }
    storeWake_.notify_one();
}

void AnalyticsQueue::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An uploader waiting out a backoff counts as idle, so this can return while rows are still in
    // the file.
    idle_.wait(lock, [&] { return pending_.empty() && !storing_ && uploaderIdle_; });
}

bool AnalyticsQueue::drain(double waitSeconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return uploads_ && idle_.wait_until(lock, Clock::now() + seconds(waitSeconds), [&] {
        // Stricter than waitIdle(): the latest upload must have found no rows. With 120 events and
        // batches of 50, that is uploads of 50, 50 and 20, then an empty one.
        return pending_.empty() && !storing_ && uploaderIdle_ && !uploadWanted_ && lastUploadEmpty_;
    });
}

void AnalyticsQueue::reportOnce(const std::string& line) {
    // Callers hold dbMutex_, which is what guards reported_. A successful store clears the flag,
    // so a later fault is logged again.
    if (reported_) return;
    reported_ = true;
    log().error("analytics: " + line);
}

// Opens the file on first use, from whichever thread gets there first, and keeps the connection.
// The second pass runs only after a damaged file was moved aside; if the new file is reported
// damaged as well, the result is Failed.
AnalyticsQueue::Open AnalyticsQueue::openDatabase() {
    if (db_) return Open::Ok;
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        // A FIFO or device in the queue's place is never opened (a FIFO would hold SQLite's first
        // read for good): it is set aside as a damaged queue is.
        const std::string special = specialFileProblem(path_);
        // SQLITE_NOTADB with a null handle sends a special file down the damaged-file path below
        // without opening it.
        int rc = special.empty() ? sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                                 : SQLITE_NOTADB;
        if (rc == SQLITE_OK) {
            // SQLite itself waits up to two seconds for a lock; only a longer one comes back as
            // Locked.
            sqlite3_busy_timeout(db, 2000);
            // One transaction: the table, the column later versions added, and where a new file's
            // numbering starts (AUTOINCREMENT never hands out a number twice within the file).
            rc = run(db, "BEGIN IMMEDIATE");
            if (rc == SQLITE_OK)
                rc = run(db,
                         "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
                         " params TEXT NOT NULL, at INTEGER NOT NULL, install TEXT NOT NULL DEFAULT '')");
            // With LIMIT 0 the query reads no rows and only shows whether the column exists. Rows
            // from before it get '', which uploadBatch replaces with the current install id.
            if (rc == SQLITE_OK && run(db, "SELECT install FROM events LIMIT 0") != SQLITE_OK)
                rc = run(db, "ALTER TABLE events ADD COLUMN install TEXT NOT NULL DEFAULT ''");
            if (rc == SQLITE_OK) {
                // AUTOINCREMENT hands out the stored seq plus one, so a sequenceStart of 5001
                // stores 5000 and the first row is 5001. A file that already has its entry keeps
                // its own numbering.
                const std::string start =
                    "INSERT INTO sqlite_sequence (name, seq) SELECT 'events', " + std::to_string(options_.sequenceStart - 1) +
                    " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'events')";
                rc = run(db, start.c_str());
            }
            if (rc == SQLITE_OK) rc = run(db, "COMMIT");
            // SQLite does not change the synchronous level inside a transaction, so this has to
            // follow the COMMIT.
            if (rc == SQLITE_OK) {
                // A commit that returned is on the disk, whatever this library's build defaults to.
                run(db, "PRAGMA synchronous = FULL");
                db_ = db;
                return Open::Ok;
            }
        }
        // A failed open usually still leaves a handle holding the error; it is null only when
        // memory ran out. Code and message must be read before the close, which also rolls back a
        // setup left half done.
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        const std::string why = !special.empty() ? special : db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        if (isLock(code)) return Open::Locked;  // another program has it: the events wait and are tried again
        // Other errors, such as a full disk, do not count against the file, which stays where it
        // is.
        if (attempt == 0 && ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT)) {
            // The events in a damaged file cannot be read back; keep it for a look and begin anew.
            const MovedAside aside = moveDamagedFileAside(path_);
            if (!aside.ok()) {
                reportOnce("the event queue " + path_.string() + " is damaged (" + why + ") and " + aside.error +
                           "; events are lost");
                return Open::Failed;
            }
            log().error("analytics: the event queue " + path_.string() + " is damaged (" + why + "); set aside as " +
                        aside.to.string() + ", a new queue begins");
            continue;
        }
        reportOnce("cannot open the event queue " + path_.string() + ": " + why + "; events are lost");
        return Open::Failed;
    }
    return Open::Failed;
}

// Commits one event. Locked leaves it at the front of pending_ to be tried again; Stored and Lost
// both let storeLoop remove it.
AnalyticsQueue::Store AnalyticsQueue::storeOne(const Pending& item) {
    std::lock_guard<std::mutex> db(dbMutex_);
    switch (openDatabase()) {
        case Open::Ok: break;
        case Open::Locked: return Store::Locked;
        case Open::Failed: return Store::Lost;
    }
    const std::string params = eventParamsJson(item.event);
    // Takes the write lock at once, so another program's lock shows here, before anything is
    // written.
    int rc = run(db_, "BEGIN IMMEDIATE");
    sqlite3_stmt* insert = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "INSERT INTO events (name, params, at, install) VALUES (?1, ?2, ?3, ?4)", -1,
                                &insert, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(insert, 1, item.event.name.c_str(), int(item.event.name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, params.c_str(), int(params.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, item.recordedMs);
        sqlite3_bind_text(insert, 4, options_.installId.c_str(), int(options_.installId.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db_);
    }
    sqlite3_finalize(insert);
    // dbMutex_ is still held, so this is the row just inserted. Its id is the sequence the server
    // later receives.
    const int64_t id = sqlite3_last_insert_rowid(db_);
    if (rc == SQLITE_OK) rc = run(db_, "COMMIT");
    if (rc == SQLITE_OK) {
        reported_ = false;
        // Only now is it safe: the commit has reached the file.
        if (options_.onStored) options_.onStored(id, item.event.name, params);
        return Store::Stored;
    }
    // The message is copied first because ROLLBACK replaces it. The rollback also ends a
    // transaction whose COMMIT met a lock, so the next try can begin a new one.
    const std::string why = sqlite3_errmsg(db_);
    run(db_, "ROLLBACK");
    if (isLock(rc)) return Store::Locked;
    reportOnce("cannot store an event (" + why + "); it is lost");
    return Store::Lost;
}

void AnalyticsQueue::storeLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::optional<Clock::time_point> giveUpAt;  // set once the game is ending
    for (;;) {
        if (pending_.empty()) {
            storing_ = false;
            idle_.notify_all();
            // Tested only when pending_ is empty, so events recorded before the end are still
            // stored.
            if (stopping_) return;
            storeWake_.wait(lock);
            continue;
        }
        storing_ = true;
        // The item stays in pending_ while it is stored, which keeps the order and stops
        // waitIdle() from seeing an empty queue too early.
        const Pending item = pending_.front();
        lock.unlock();
        const Store result = storeOne(item);
        lock.lock();
        if (result == Store::Locked) {
            // The clock starts at the first locked try after stopping, and the limit is tested
            // only between tries. As a try can itself wait two seconds, the exit may take somewhat
            // longer than exitWaitSeconds.
            if (stopping_ && !giveUpAt) giveUpAt = Clock::now() + seconds(options_.exitWaitSeconds);
            if (giveUpAt && Clock::now() >= *giveUpAt) {
                log().error("analytics: the event queue " + path_.string() + " stayed locked as the game ended; " +
                            std::to_string(pending_.size()) + " events are lost");
                pending_.clear();
                continue;
            }
            // Waiting releases mutex_, so record() goes on; a new event or the destructor ends the
            // pause early.
            storeWake_.wait_for(lock, seconds(options_.lockRetrySeconds));
            continue;
        }
        pending_.pop_front();
        if (result == Store::Stored && uploads_) {
            uploadWanted_ = true;
            // Cleared here and not left to the uploader, or waitIdle() could return between this
            // store and the uploader waking. During a backoff no upload is due, so the flag stays.
            if (Clock::now() >= nextUpload_) uploaderIdle_ = false;
            uploadWake_.notify_one();
        }
    }
}

void AnalyticsQueue::noteFailure(const InsertResult& result) {
    // With the defaults the pauses run 2, 4, 8 and so on to 256, then 300 seconds. This comes
    // before the check for a repeated kind, so failures that are not logged lengthen the pause
    // too.
    backoff_ = backoff_ <= 0 ? options_.firstBackoffSeconds : std::min(backoff_ * 2, options_.maxBackoffSeconds);
    // One line for each new kind of failure, not one per try: a wrong password is said once.
    if (result.kind == lastFailure_) return;
    lastFailure_ = result.kind;
    const std::string line = "analytics: upload failed: " + result.reason + "; the events are kept, next try in " +
                             std::to_string(backoff_) + " s";
    if (result.outcome == InsertOutcome::Failed)
        log().info(line);
    else
        log().error(line);
}

// Works in three steps: read the oldest rows under dbMutex_, send them with no lock held, then
// delete them under dbMutex_. Events stored during the sending are untouched, because the delete
// goes by id.
AnalyticsQueue::Upload AnalyticsQueue::uploadBatch() {
    std::vector<StoredEvent> batch;
    {
        std::lock_guard<std::mutex> db(dbMutex_);
        switch (openDatabase()) {
            case Open::Ok: break;
            case Open::Locked: return Upload::Failed;  // tried again after a pause
            case Open::Failed: return Upload::Nothing;
        }
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT id, install, name, params, at FROM events ORDER BY id LIMIT ?1", -1, &q,
                               nullptr) != SQLITE_OK)
            return Upload::Failed;
        sqlite3_bind_int(q, 1, options_.batchSize);
        int rc;
        while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
            auto text = [&](int column) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(q, column));
                return std::string(t ? t : "");
            };
            StoredEvent e{sqlite3_column_int64(q, 0), text(1), text(2), text(3), sqlite3_column_int64(q, 4)};
            if (e.installId.empty()) e.installId = options_.installId;  // a row of a queue from before install ids
            batch.push_back(std::move(e));
        }
        sqlite3_finalize(q);
        // A read that broke off sends nothing. backoff_ is unchanged, so after a good upload the
        // next try comes after lockRetrySeconds.
        if (rc != SQLITE_DONE) return Upload::Failed;
    }
    if (batch.empty()) return Upload::Nothing;

    HttpLimits limits;
    limits.timeoutSeconds = options_.timeoutSeconds;
    limits.maxBytes = 64 * 1024;
    limits.cancel = &cancel_;
    const InsertResult result = insertRows(options_.target, jsonEachRow(batch, options_.buildId), limits);
    if (result.outcome != InsertOutcome::Stored) {
        // A transfer cancelled by the destructor says nothing about the server, so it is neither
        // logged nor counted.
        if (!cancel_) noteFailure(result);
        return Upload::Failed;
    }
    // Clearing both means the next failure starts from firstBackoffSeconds and is logged even if
    // it is of the same kind as before.
    backoff_ = 0;
    if (!lastFailure_.empty()) log().info("analytics: uploads to " + options_.target.tableName() + " work again");
    lastFailure_.clear();

    // The server has them: only now may they go. A kill before the delete sends them again, and the
    // table keeps one row per (install_id, sequence).
    std::vector<int64_t> sequences;
    for (const StoredEvent& e : batch) sequences.push_back(e.sequence);
    if (options_.onAcknowledged) options_.onAcknowledged(sequences);
    std::lock_guard<std::mutex> db(dbMutex_);
    sqlite3_stmt* del = nullptr;
    // One transaction for the whole batch: either all its rows go or all stay.
    int rc = run(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM events WHERE id = ?1", -1, &del, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < sequences.size(); ++i) {
        // A statement that has been stepped must be reset before it takes a new value.
        sqlite3_reset(del);
        sqlite3_bind_int64(del, 1, sequences[i]);
        rc = sqlite3_step(del) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db_);
    }
    sqlite3_finalize(del);
    if (rc == SQLITE_OK) rc = run(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        run(db_, "ROLLBACK");
        return Upload::Failed;  // kept: sent again later, and counted once
    }
    return Upload::Sent;
}

void AnalyticsQueue::uploadLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Sleeps while no rows are expected or the pause has not run out. A store during a backoff
        // wakes the thread, but this test sends it back to sleep.
        while (!stopping_ && !(uploadWanted_ && Clock::now() >= nextUpload_)) {
            uploaderIdle_ = true;
            idle_.notify_all();
            if (uploadWanted_)
                uploadWake_.wait_until(lock, nextUpload_);
            else
                uploadWake_.wait(lock);
        }
        if (stopping_) {
            uploaderIdle_ = true;
            idle_.notify_all();
            return;
        }
        uploaderIdle_ = false;
        // Cleared before the unlock, so an event stored during the upload sets it again and gets
        // its own pass.
        uploadWanted_ = false;
        lock.unlock();
        const Upload result = uploadBatch();
        // Only this thread uses backoff_, so it needs no lock. It is 0 when the trouble was the
        // local file and not the server, and then the short lock pause applies.
        const double pause = backoff_ > 0 ? backoff_ : options_.lockRetrySeconds;
        lock.lock();
        lastUploadEmpty_ = result == Upload::Nothing;
        if (result == Upload::Sent) uploadWanted_ = true;  // the next batch goes at once
        if (result == Upload::Failed) {
            uploadWanted_ = true;
            nextUpload_ = Clock::now() + seconds(pause);
        }
    }
}

// Opens read-only, so asking never creates a file. Gives -1 when the file is missing or cannot be
// read, which differs from 0 for an empty queue.
int64_t AnalyticsQueue::storedCount(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    int64_t count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM events", -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW)
            count = sqlite3_column_int64(q, 0);
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return count;
}

}  // namespace bs::services
