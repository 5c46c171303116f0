// The durable analytics queue: events survive a restart, a server's acknowledgement deletes only
// what it names, a failing server is retried after a pause, a damaged file is set aside.
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backends/services/analytics_queue.h"
#include "loopback_http_server.h"
#include "platform/log.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;
using services::AnalyticsQueue;
using services::AnalyticsQueueOptions;

class Queue : public ::testing::Test {
protected:
    Queue() {
        dir = fs::temp_directory_path() / ("ballsort-analytics-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / "analytics.sqlite";
        log().take();
    }
    ~Queue() override { fs::remove_all(dir); }
    static AnalyticsEvent event(int i) { return {"level_finish_" + std::to_string(i), {{"time", std::to_string(i)}}}; }
    template <class Done>
    static bool until(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    }
    fs::path dir, path;
};

TEST_F(Queue, EventsSurviveARestart) {
    {
        AnalyticsQueue queue(path, {});
        for (int i = 0; i < 5; ++i) queue.record(event(i));
    }  // the game ends: what was recorded is stored first
    EXPECT_EQ(AnalyticsQueue::storedCount(path), 5);
    {
        AnalyticsQueue queue(path, {});
        queue.record(event(5));
        queue.waitIdle();
        EXPECT_EQ(AnalyticsQueue::storedCount(path), 6);
    }
}

TEST_F(Queue, UploadDeletesOnlyWhatTheServerAcknowledged) {
    std::mutex mutex;
    std::vector<std::string> names;
    LoopbackHttpServer server([&](const std::string& method, const std::string& body) {
        const auto doc = nlohmann::json::parse(body, nullptr, false);
        nlohmann::json accepted = nlohmann::json::array();
        if (method == "POST" && doc.is_object())
            for (const auto& e : doc["events"]) {
                // Keeps the even ones only, and claims an id it was never sent.
                if (e["id"].get<int64_t>() % 2 == 0) {
                    accepted.push_back(e["id"]);
                    std::lock_guard<std::mutex> lock(mutex);
                    names.push_back(e["name"].get<std::string>());
                }
            }
        accepted.push_back(999);
        return HttpAnswer{200, nlohmann::json{{"accepted", accepted}}.dump()};
    });
    {
        AnalyticsQueue queue(path, {});
        for (int i = 1; i <= 6; ++i) queue.record(event(i));
    }
    AnalyticsQueueOptions options;
    options.uploadUrl = server.url("/events");
    options.batchSize = 4;
    options.firstBackoffSeconds = 0.05;
    AnalyticsQueue queue(path, options);
    EXPECT_TRUE(until([&] { return AnalyticsQueue::storedCount(path) == 3; }));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(names, (std::vector<std::string>{"level_finish_2", "level_finish_4", "level_finish_6"}));
}

TEST_F(Queue, AFailingServerIsTriedAgainAfterAPause) {
    std::atomic<int> calls{0};
    LoopbackHttpServer server([&](const std::string&, const std::string& body) {
        if (++calls < 3) return HttpAnswer{500, "{}"};
        nlohmann::json accepted = nlohmann::json::array();
        const auto doc = nlohmann::json::parse(body);
        for (const auto& e : doc["events"]) accepted.push_back(e["id"]);
        return HttpAnswer{200, nlohmann::json{{"accepted", accepted}}.dump()};
    });
    AnalyticsQueueOptions options;
    options.uploadUrl = server.url();
    options.firstBackoffSeconds = 0.1;
    const auto start = std::chrono::steady_clock::now();
    AnalyticsQueue queue(path, options);
    queue.record(event(1));
    EXPECT_TRUE(until([&] { return AnalyticsQueue::storedCount(path) == 0 && calls >= 3; }));
    // Two failures: pauses of 0.1 s and 0.2 s before the third try.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(Queue, ADamagedFileIsSetAsideWithOneLineAndTheGameGoesOn) {
    std::ofstream(path, std::ios::binary) << std::string(8192, 'Q');
    {
        AnalyticsQueue queue(path, {});
        queue.record(event(1));
        queue.waitIdle();
    }
    EXPECT_TRUE(fs::exists(dir / "analytics.sqlite.damaged"));
    EXPECT_EQ(AnalyticsQueue::storedCount(path), 1);
    int errors = 0;
    for (const LogLine& l : log().take()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

TEST_F(Queue, AnUnwritableFolderLosesTheEventsWithOneLine) {
    AnalyticsQueue queue(dir / "missing" / "folder" / "analytics.sqlite", {});
    for (int i = 0; i < 3; ++i) queue.record(event(i));
    queue.waitIdle();
    queue.record(event(4));
    queue.waitIdle();
    int errors = 0;
    for (const LogLine& l : log().take()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

// A FIFO where the queue belongs is never opened (SQLite would wait on it for good): it is set
// aside as a damaged queue is, still a FIFO under its new name, and a new queue keeps the events.
TEST_F(Queue, AFifoInTheQueuesPlaceIsSetAside) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    {
        AnalyticsQueue queue(path, {});
        queue.record(event(1));
        queue.waitIdle();
    }
    EXPECT_EQ(AnalyticsQueue::storedCount(path), 1);
    bool said = false;
    for (const LogLine& line : log().take()) said |= line.text.find("is a FIFO, not a regular file") != std::string::npos;
    EXPECT_TRUE(said);
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("analytics.sqlite.damaged")) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::symlink_status(aside[0]).type(), fs::file_type::fifo);
}

}  // namespace
}  // namespace bs::test
