// The analytics service of the desktop game: events go to a durable local queue (its own SQLite
// file) that the game never waits for. Each event is stored in a commit of its own as soon as the
// store thread has it, whatever the upload is doing: the upload runs on a thread of its own, and
// waits for the file only while it reads a batch or deletes one. A queue file locked by another
// program delays the events (they are tried again until it lets go), never drops them; a full disk
// or a damaged file loses the events that could not be stored, logs one line, and the game goes on
// (a damaged file is set aside under a timestamped name and a new queue begun, numbering on from
// AnalyticsIdentity::sequenceStart).
//
// Upload: with an address set, batches go to ClickHouse (analytics_clickhouse.h). The queue deletes
// only what an HTTP 200 of the insert acknowledged; a batch whose answer was lost is sent again with
// the same keys, and the table keeps one row per key. A failure backs off (doubling up to a
// ceiling) with one log line per new kind of failure.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends/native/analytics_clickhouse.h"
#include "platform/analytics.h"

struct sqlite3;

namespace bs::services {

struct AnalyticsQueueOptions {
    ClickHouseTarget target;  // target.address "" keeps events local
    std::string installId;    // who sends them (analytics_identity.h)
    int64_t sequenceStart = 1;  // the first sequence of a queue file begun now
    std::string buildId;
    int batchSize = 50;
    double timeoutSeconds = 10;
    double firstBackoffSeconds = 2;
    double maxBackoffSeconds = 300;
    double lockRetrySeconds = 0.1;  // pause before storing again into a file another program locks
    double exitWaitSeconds = 5;     // at exit, how long events wait for a locked file before they are lost
    // Told of each event as the game hands it over, and again with its row once the commit that
    // stored it has returned (the event is then safe from a crash): the crash tests journal both.
    // Called on the game's thread and on the store thread respectively; `params` is the stored text.
    std::function<void(const std::string& name, const std::string& params)> onRecorded;
    std::function<void(int64_t id, const std::string& name, const std::string& params)> onStored;
    // Told of the sequences of a batch the server acknowledged, before the queue deletes them (the
    // crash tests kill the process here). On the upload thread.
    std::function<void(const std::vector<int64_t>& sequences)> onAcknowledged;
};

// The parameters of an event as the queue stores them (a JSON object).
std::string eventParamsJson(const AnalyticsEvent& event);

class AnalyticsQueue final : public AnalyticsSink {
public:
    AnalyticsQueue(std::filesystem::path path, AnalyticsQueueOptions options);
    ~AnalyticsQueue() override;

    void record(AnalyticsEvent event) override;

    // Events stored and not yet acknowledged (opens its own connection: tests and tools).
    static int64_t storedCount(const std::filesystem::path& path);
    // Waits until every recorded event was stored (or lost) and no upload is due now; tests.
    void waitIdle();
    // Waits up to `seconds` until every event is stored and uploaded; false when some are left (no
    // address, or the server did not take them in time). The simulator calls it before it exits.
    bool drain(double seconds);

private:
    struct Pending {
        AnalyticsEvent event;
        int64_t recordedMs;
    };
    enum class Open { Ok, Locked, Failed };
    enum class Store { Stored, Locked, Lost };
    enum class Upload { Sent, Nothing, Failed };

    void storeLoop();
    void uploadLoop();
    Open openDatabase();  // with dbMutex_ held
    Store storeOne(const Pending& event);
    Upload uploadBatch();
    void reportOnce(const std::string& line);
    void noteFailure(const InsertResult& result);

    const std::filesystem::path path_;
    const AnalyticsQueueOptions options_;
    const bool uploads_;

    std::mutex mutex_;  // the fields below up to dbMutex_
    std::condition_variable storeWake_, uploadWake_, idle_;
    std::deque<Pending> pending_;
    bool stopping_ = false;
    bool storing_ = false;
    bool uploadWanted_;      // rows may be waiting for the server
    bool uploaderIdle_;      // the uploader has nothing to do before nextUpload_
    bool lastUploadEmpty_ = false;  // the latest upload found no rows
    std::chrono::steady_clock::time_point nextUpload_;
    bool warnedFull_ = false;
    std::atomic<bool> cancel_{false};

    std::mutex dbMutex_;  // the connection, shared by both threads for short statements only
    sqlite3* db_ = nullptr;
    bool reported_ = false;  // store thread
    // Upload thread only:
    double backoff_ = 0;
    std::string lastFailure_;

    std::thread storer_, uploader_;  // last: started when the rest exists
};

}  // namespace bs::services
