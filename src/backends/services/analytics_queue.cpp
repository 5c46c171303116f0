/*
 * Buffers events in memory and moves them through a SQLite table to an HTTP endpoint, so they
 * survive a restart or a failed upload. Callers of record() only append to pending_ under mutex_;
 * one worker thread, running loop(), swaps that list out, commits it with storePending() and then
 * sends the oldest rows with uploadBatch(). A row leaves the table only after the server has
 * acknowledged its id. The database handle and the backoff belong to the worker, which uses them
 * without the lock, so the destructor must join the thread before it closes the database.
 */
#include "backends/services/analytics_queue.h"

#include <sqlite3.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "backends/common/regular_file.h"
#include "backends/services/http_client.h"
#include "platform/log.h"

namespace bs::services {

namespace {

using Json = nlohmann::json;

}  // namespace

// Each parameter keeps the JSON type of the alternative it holds, so a number stays a number and
// text stays text. If a key occurs twice, the later value replaces the earlier one.
std::string eventParamsJson(const AnalyticsEvent& e) {
    Json params = Json::object();
    for (const auto& [key, value] : e.parameters) std::visit([&, &key = key](const auto& v) { params[key] = v; }, value);
    return params.dump();
}

AnalyticsQueue::AnalyticsQueue(std::filesystem::path path, AnalyticsQueueOptions options)
    : path_(std::move(path)), options_(std::move(options)), thread_([this] { loop(); }) {}

AnalyticsQueue::~AnalyticsQueue() {
    {
        // Setting the flag under the mutex keeps it from slipping in between the worker's check of
        // stopping_ and its wait, where the notification would be lost and the join would hang.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // The running request was given this flag as its cancel flag, so the join need not sit out the
    // full upload timeout.
    cancel_ = true;
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (db_) sqlite3_close(db_);
}

void AnalyticsQueue::record(AnalyticsEvent event) {
    // Runs on the caller's thread and outside the lock, and also for an event that the size limit
    // below then drops.
    if (options_.onRecorded) options_.onRecorded(event.name, eventParamsJson(event));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A worker that cannot keep up (a stalled disk) must not grow the game's memory without end.
        if (pending_.size() >= 10000) return;
        pending_.push_back(std::move(event));
    }
    wake_.notify_one();
}

void AnalyticsQueue::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty pending_ is not enough: the worker swaps the list out before storing it, and busy_
    // covers that time. Idle means stored or given up, not uploaded.
    idle_.wait(lock, [&] { return pending_.empty() && !busy_; });
}

// Logs the first failure of a series only; the next successful commit in storePending() clears
// reported_ and arms it again.
void AnalyticsQueue::reportOnce(const std::string& line) {
    if (reported_) return;
    reported_ = true;
    log().error("analytics: " + line);
}

bool AnalyticsQueue::openDatabase() {
    if (db_) return true;
    // The second attempt happens only after a damaged file was renamed away, and it then creates a
    // fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        // A FIFO or device in the queue's place is never opened (a FIFO would hold SQLite's first
        // read for good): it is set aside as a damaged queue is.
        const std::string special = specialFileProblem(path_);
        const int rc = special.empty() ? sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                                       : SQLITE_NOTADB;
        char* message = nullptr;
        // AUTOINCREMENT stops SQLite from giving the id of a deleted row to a later event. The
        // server acknowledges by id, so within one file an id must stand for one event.
        if (rc == SQLITE_OK &&
            sqlite3_exec(db,
                         "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
                         " params TEXT NOT NULL, at INTEGER NOT NULL);",
                         nullptr, nullptr, &message) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            // A commit that returned is on the disk, whatever this library's build defaults to.
            sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
            db_ = db;
            return true;
        }
        // Code and message are taken before the close, since both belong to the handle. SQLite
        // usually hands out a handle even when opening fails, so it has to be closed on this path
        // too.
        const int code = db ? sqlite3_errcode(db) : rc;
        const std::string why = !special.empty() ? special : message ? message : (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_free(message);
        sqlite3_close(db);
        if (attempt == 0 && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)) {
            // The events in a damaged file cannot be read back; keep it for a look and begin anew.
            std::error_code ec;
            std::filesystem::path aside = path_;
            aside += ".damaged";
            std::filesystem::rename(path_, aside, ec);
            log().error("analytics: the event queue " + path_.string() + " is damaged (" + why + "); set aside as " +
                        aside.string() + ", a new queue begins");
            if (ec) break;
            continue;
        }
        reportOnce("cannot open the event queue " + path_.string() + ": " + why + "; events are lost");
        return false;
    }
    return false;
}

// Writes the batch in one transaction, so it is kept or lost as a whole, and leaves `events` empty
// in either case. Called on the worker without mutex_ held, and so is onStored.
void AnalyticsQueue::storePending(std::deque<AnalyticsEvent>& events) {
    if (events.empty()) return;
    if (!openDatabase()) {
        events.clear();
        return;
    }
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, "INSERT INTO events (name, params, at) VALUES (?1, ?2, ?3)", -1, &insert,
                                 nullptr) == SQLITE_OK;
    std::vector<std::pair<int64_t, std::string>> rows;  // id and stored parameters, for onStored
    for (const AnalyticsEvent& e : events) {
        if (!ok) break;
        std::string params = eventParamsJson(e);
        // A statement that has been stepped must be reset before SQLite accepts new bindings. On
        // the first round this does nothing.
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, e.name.c_str(), int(e.name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, params.c_str(), int(params.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, now);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        if (ok && options_.onStored) rows.emplace_back(sqlite3_last_insert_rowid(db_), std::move(params));
    }
    sqlite3_finalize(insert);
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        reported_ = false;
        // Only now are they safe: the commit has reached the file.
        if (options_.onStored)
            for (size_t i = 0; i < rows.size(); ++i) options_.onStored(rows[i].first, events[i].name, rows[i].second);
    } else {
        // The message has to be copied before the ROLLBACK, which would replace it with its own
        // result.
        const std::string why = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        reportOnce("cannot store " + std::to_string(events.size()) + " events (" + why + "); they are lost");
    }
    events.clear();
}

// Sends up to batchSize of the oldest rows and deletes those the server names in "accepted".
// Nothing means there is no work to do or the table cannot be read, Failed that no row was
// acknowledged, Sent that at least one was; rows left out of the answer stay and go with a later
// batch.
AnalyticsQueue::Upload AnalyticsQueue::uploadBatch() {
    if (options_.uploadUrl.empty() || !openDatabase()) return Upload::Nothing;
    Json batch = Json::array();
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT id, name, params FROM events ORDER BY id LIMIT ?1", -1, &q, nullptr) != SQLITE_OK)
        return Upload::Nothing;
    sqlite3_bind_int(q, 1, options_.batchSize);
    std::vector<int64_t> sent;
    while (sqlite3_step(q) == SQLITE_ROW) {
        const int64_t id = sqlite3_column_int64(q, 0);
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        const char* params = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
        // Parsing without exceptions lets a row with unreadable parameters go out with an empty
        // object instead of blocking the rows behind it.
        Json p = Json::parse(params ? params : "{}", nullptr, false);
        batch.push_back({{"id", id}, {"name", name ? name : ""}, {"params", p.is_discarded() ? Json::object() : p}});
        sent.push_back(id);
    }
    sqlite3_finalize(q);
    if (sent.empty()) return Upload::Nothing;

    HttpLimits limits;
    limits.timeoutSeconds = options_.timeoutSeconds;
    limits.maxBytes = 1024 * 1024;
    limits.cancel = &cancel_;
    const HttpResult r = httpPostJson(options_.uploadUrl, Json{{"events", batch}}.dump(), limits);
    std::vector<int64_t> accepted;
    if (r.ok) {
        const Json answer = Json::parse(r.body, nullptr, false);
        // Only ids from this batch count, so an answer naming other ids cannot delete events that
        // were not sent.
        if (answer.is_object() && answer.contains("accepted") && answer["accepted"].is_array())
            for (const Json& id : answer["accepted"])
                if (id.is_number_integer() && std::find(sent.begin(), sent.end(), id.get<int64_t>()) != sent.end())
                    accepted.push_back(id.get<int64_t>());
    }
    if (accepted.empty()) {
        if (!cancel_) {
            // The wait doubles up to the maximum: with a first wait of 5 and a maximum of 60 it
            // runs 5, 10, 20, 40, 60, 60. Any acknowledged event sets it back to 0. A cancelled
            // request is a shutdown and does not count as a failure.
            backoff_ = backoff_ <= 0 ? options_.firstBackoffSeconds : std::min(backoff_ * 2, options_.maxBackoffSeconds);
            log().info("analytics: upload to " + options_.uploadUrl + " failed (" +
                       (r.ok ? std::string("no events acknowledged") : r.error) + "); next try in " +
                       std::to_string(backoff_) + " s");
        }
        return Upload::Failed;
    }
    backoff_ = 0;
    sqlite3_stmt* del = nullptr;
    // One transaction means one disk sync for the whole batch. A row that fails to be deleted is
    // sent again later under the same id.
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    if (sqlite3_prepare_v2(db_, "DELETE FROM events WHERE id = ?1", -1, &del, nullptr) == SQLITE_OK)
        for (const int64_t id : accepted) {
            sqlite3_reset(del);
            sqlite3_bind_int64(del, 1, id);
            sqlite3_step(del);
        }
    sqlite3_finalize(del);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    return Upload::Sent;
}

// Each pass stores what is pending and then makes at most one upload, so new events reach the disk
// between two batches. The mutex is held while flags and pending_ are examined and released for
// disk and network work, which keeps record() from waiting on either.
void AnalyticsQueue::loop() {
    using Clock = std::chrono::steady_clock;
    auto nextUpload = Clock::now();
    bool unsent = !options_.uploadUrl.empty();  // a previous run may have left events behind
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (pending_.empty()) {
            busy_ = false;
            idle_.notify_all();
        }
        // The last pass stores but does not upload; the rows wait for the next run, which starts
        // with unsent set.
        if (stopping_) {
            std::deque<AnalyticsEvent> last;
            last.swap(pending_);
            lock.unlock();
            storePending(last);  // nothing recorded is dropped at exit
            lock.lock();
            busy_ = false;
            idle_.notify_all();
            return;
        }
        // The waits need no predicate: a spurious wake-up just makes a pass with an empty batch.
        if (pending_.empty()) {
            if (unsent)
                wake_.wait_until(lock, nextUpload);
            else
                wake_.wait(lock);
        }
        // Goes back to the top so that the stopping branch stores whatever is still pending.
        if (stopping_) continue;
        std::deque<AnalyticsEvent> batch;
        batch.swap(pending_);
        busy_ = true;
        lock.unlock();
        if (!batch.empty() && !options_.uploadUrl.empty()) unsent = true;
        storePending(batch);
        // During a backoff new events are still stored at once; only the upload waits for
        // nextUpload.
        if (unsent && Clock::now() >= nextUpload) {
            switch (uploadBatch()) {
                case Upload::Sent: break;  // the next batch goes at once
                // Ends the timed waiting; the worker then sleeps until the next event or the stop.
                case Upload::Nothing: unsent = false; break;
                case Upload::Failed:
                    nextUpload = Clock::now() +
                                 std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(backoff_));
                    break;
            }
        }
        lock.lock();
    }
}

// Counts through a read-only connection of its own, which does not create a file that is absent.
// Gives -1 when the file cannot be opened or has no events table, which sets that apart from an
// empty queue's 0.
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
