// The analytics service of the desktop game: events go to a durable local queue (its own SQLite
// file) that the game never waits for. With an upload address set, the worker sends them in
// batches, deletes only what the server acknowledged and backs off after a failure. A full disk or
// a damaged file loses the events that could not be stored, logs one line, and the game goes on
// (a damaged file is set aside and a new queue begun).
//
// Upload protocol: POST {"events":[{"id":N,"name":"...","params":{...}},...]} as JSON; the server
// answers {"accepted":[N,...]} naming the events it has kept.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/analytics.h"

struct sqlite3;

namespace bs::services {

struct AnalyticsQueueOptions {
    std::string uploadUrl;  // "" keeps events local
    int batchSize = 50;
    double timeoutSeconds = 10;
    double firstBackoffSeconds = 2;
    double maxBackoffSeconds = 300;
    // Told of each event as the game hands it over, and again with its row once the commit that
    // stored it has returned (the event is then safe from a crash): the crash tests journal both.
    // Called on the game's thread and on the queue's worker respectively; `params` is the stored text.
    std::function<void(const std::string& name, const std::string& params)> onRecorded;
    std::function<void(int64_t id, const std::string& name, const std::string& params)> onStored;
};

// The parameters of an event as the queue stores and uploads them (a JSON object).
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

private:
    void loop();
    bool openDatabase();
    void storePending(std::deque<AnalyticsEvent>& events);
    enum class Upload { Sent, Nothing, Failed };
    Upload uploadBatch();
    void reportOnce(const std::string& line);

    const std::filesystem::path path_;
    const AnalyticsQueueOptions options_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<AnalyticsEvent> pending_;
    bool stopping_ = false;
    bool busy_ = false;
    std::atomic<bool> cancel_{false};
    // Worker only:
    sqlite3* db_ = nullptr;
    bool reported_ = false;
    double backoff_ = 0;
    std::thread thread_;  // last: started when the rest exists
};

}  // namespace bs::services
