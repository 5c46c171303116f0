// The durable analytics queue: events survive a restart and are stored the moment they are recorded
// (also while an upload hangs, also when another program holds the file for a while), a damaged
// file is set aside under a timestamped name and numbering goes on above it, and the upload keeps
// every event through failures, saying each kind of failure once. The real ClickHouse server's side
// is analytics_clickhouse_test.cpp; here a small fake answers where the real server adds nothing.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "backends/services/analytics_identity.h"
#include "backends/native/analytics_queue.h"
#include "loopback_http_server.h"
#include "platform/log.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;
using services::AnalyticsQueue;
using services::AnalyticsQueueOptions;

// Each test gets a fresh folder, named after the process and the test, and an emptied log. The
// helpers cover what the tests share: waiting for the queue's background work, options for a fake
// server, the errors logged so far and the damaged files set aside.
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
    // The number goes into both name and time, so events stay distinguishable: event(2) is
    // "level_finish_2" with time "2".
    static AnalyticsEvent event(int i) { return {"level_finish_" + std::to_string(i), {{"time", std::to_string(i)}}}; }
    template <class Done>
    static bool until(Done done, double seconds = 10) {
        // Polling is needed because storing and uploading happen apart from the test's own thread.
        // The last call after the loop accepts a condition met right at the deadline.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    }
    // Compression is off so that the fake server sees the rows as plain text. The user keeps its
    // default, which the refusal message below names, and the password is a text easy to search
    // for in logs and request heads.
    static AnalyticsQueueOptions uploadingTo(const std::string& address) {
        AnalyticsQueueOptions options;
        options.target.address = address;
        options.target.compress = false;
        options.target.password = "s3cret-Pa55";
        options.installId = "install";
        options.firstBackoffSeconds = 0.05;
        options.timeoutSeconds = 0.5;
        return options;
    }
    // Each call empties the log, so a test that loops gets only the errors of the current round.
    static std::vector<std::string> errorLines() {
        std::vector<std::string> out;
        for (const LogLine& l : log().take())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    std::vector<fs::path> setAside() const {
        std::vector<fs::path> out;
        // rfind with position 0 tests for a prefix; the live queue file itself lacks the suffix
        // and is left out.
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().rfind("analytics.sqlite.damaged", 0) == 0) out.push_back(entry.path());
        return out;
    }
    fs::path dir, path;
};

TEST_F(Queue, EventsSurviveARestart) {
    {
        AnalyticsQueue queue(path, {});
        // No waitIdle() follows on purpose: the destructor alone must get all five events into the
        // file.
        for (int i = 0; i < 5; ++i) queue.record(event(i));
    }  // the game ends: what was recorded is stored first
    EXPECT_EQ(AnalyticsQueue::storedCount(path), 5);
    {
        AnalyticsQueue queue(path, {});
        queue.record(event(5));
        queue.waitIdle();
        // The queue is still open here, so the count is right only because waitIdle() came first.
        EXPECT_EQ(AnalyticsQueue::storedCount(path), 6);
    }
}

TEST_F(Queue, AnEventIsStoredAtOnceWhileAnUploadHangs) {
    // An endpoint that takes the request and answers only after 4 s: a kill in that time must find
    // every event recorded meanwhile in the file.
    LoopbackHttpServer server([](const std::string&, const std::string&) { return HttpAnswer{200, "", 4}; });
    AnalyticsQueueOptions options = uploadingTo(server.url());
    // Longer than the server's 4 s delay, so that the upload really hangs instead of ending in a
    // timeout.
    options.timeoutSeconds = 30;
    // Atomic, since the callback may run on another thread than the one that reads it here.
    std::atomic<int> stored{0};
    options.onStored = [&](int64_t, const std::string&, const std::string&) { ++stored; };
    // Declared after the server and the counter, so it is destroyed before them and its callbacks
    // never reach a dead object.
    AnalyticsQueue queue(path, options);
    queue.record(event(1));
    // The first request must be on its way before the other events are recorded, or they would not
    // meet a hanging upload.
    ASSERT_TRUE(until([&] { return server.requests() == 1; }));
    for (int i = 2; i <= 5; ++i) queue.record(event(i));
    // The limit of 2 s lies below the server's 4 s, so success proves that storing did not wait
    // for the answer.
    EXPECT_TRUE(until([&] { return stored == 5; }, 2)) << stored << " of 5 stored while the upload hangs";
    // The first event is counted too: it has been sent but not acknowledged, so it must still be
    // in the file.
    EXPECT_EQ(AnalyticsQueue::storedCount(path), 5);
}

TEST_F(Queue, AQueueFileLockedByAnotherProgramDelaysEventsAndDropsNone) {
    {
        AnalyticsQueue queue(path, {});
        // Leaves a valid queue file with one event, so the lock below is taken on an existing
        // database.
        queue.record(event(0));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // An open exclusive transaction keeps other connections from writing until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    AnalyticsQueue queue(path, {});
    for (int i = 1; i <= 3; ++i) queue.record(event(i));
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));  // longer than one wait for the lock
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    queue.waitIdle();
    // One event from before the lock and three recorded during it.
    EXPECT_EQ(AnalyticsQueue::storedCount(path), 4);
    // Waiting for a lock is normal, so it must not be reported as an error.
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(Queue, ADamagedFileIsSetAsideUnderATimestampedNameThatIsNeverReused) {
    for (const char fill : {'Q', 'R'}) {
        // Opening the stream truncates the file, so the second round destroys the good queue the
        // first one left. 8192 equal letters do not form an SQLite header, and the letter tells
        // the two damaged copies apart later.
        std::ofstream(path, std::ios::binary) << std::string(8192, fill);
        AnalyticsQueue queue(path, {});
        queue.record(event(1));
        queue.waitIdle();
        EXPECT_EQ(AnalyticsQueue::storedCount(path), 1);
        EXPECT_EQ(errorLines().size(), 1u);
    }
    // Both rounds may fall within the same second, so a name made from the time alone could
    // repeat. If the second copy replaced the first, only 'R' would be found here.
    std::set<char> kept;
    for (const fs::path& copy : setAside()) {
        EXPECT_NE(copy.filename().string().find(".damaged-20"), std::string::npos) << copy;  // the date it was found
        std::ifstream in(copy, std::ios::binary);
        kept.insert(char(in.get()));
    }
    EXPECT_EQ(kept, (std::set<char>{'Q', 'R'})) << "both damaged copies are kept";
}

// Run 0 starts without a file, run 1 finds a damaged one, and run 2 finds the intact file of run
// 1. In each case the new sequences must lie above all earlier ones, or the server would take new
// events for repeats.
TEST_F(Queue, SequencesGoOnAboveEveryEarlierQueueFileOfTheInstall) {
    MemoryPreferenceStore prefs;
    std::string firstInstall;
    int64_t highest = 0;
    for (int run = 0; run < 3; ++run) {
        // Asked anew at each run, as at a game start; only the preferences carry the identity from
        // one run to the next.
        const services::AnalyticsIdentity who = services::analyticsIdentity(prefs);
        if (run == 0) firstInstall = who.installId;
        EXPECT_EQ(who.installId, firstInstall) << "the install id is made once";
        AnalyticsQueueOptions options;
        options.installId = who.installId;
        options.sequenceStart = who.sequenceStart;
        std::vector<int64_t> ids;
        options.onStored = [&](int64_t id, const std::string&, const std::string&) { ids.push_back(id); };
        {
            AnalyticsQueue queue(path, options);
            for (int i = 0; i < 3; ++i) queue.record(event(i));
        }
        // The ids are read after the queue's scope has closed, when no callback can add to them
        // any more.
        ASSERT_EQ(ids.size(), 3u);
        // In run 0 highest is still 0, so this also requires sequences to start above zero.
        EXPECT_GT(ids.front(), highest) << "run " << run << " numbers again what an earlier queue file sent";
        highest = ids.back();
        if (run == 1) continue;  // an intact file keeps its own count into the next run
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8192, 'Q');
    }
    // 36 characters is the length of a UUID in its usual form: 32 hex digits and 4 hyphens.
    EXPECT_EQ(firstInstall.size(), 36u);
    MemoryPreferenceStore other;
    EXPECT_NE(services::analyticsIdentity(other).installId, firstInstall) << "another install, another id";
}

struct UploadFault {
    const char* name;
    HttpAnswer answer;
};

TEST_F(Queue, EveryFailedUploadKeepsTheEventsAndIsTriedAgainAfterALongerPause) {
    const UploadFault faults[] = {
        {"a 500", {500, "Code: 1001, e.displayText() = DB::Exception: boom"}},
        {"a server that hangs up mid-body", {200, std::string(2000, 'x'), 0, true}},
        {"an answer slower than the timeout", {200, "", 1.0}},
    };
    for (const UploadFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        fs::remove(path);
        std::atomic<int> calls{0};
        std::mutex mutex;
        std::vector<std::string> bodies;
        // The handler runs while the test goes on, hence the mutex. The server is declared after
        // the mutex and the bodies it captures, so it is gone before they are.
        LoopbackHttpServer server([&](const std::string&, const std::string& body) {
            std::lock_guard<std::mutex> lock(mutex);
            bodies.push_back(body);
            // Calls 1 and 2 get the fault, call 3 and later ones succeed.
            return ++calls < 3 ? fault.answer : HttpAnswer{200, ""};
        });
        AnalyticsQueueOptions options = uploadingTo(server.url());
        options.firstBackoffSeconds = 0.1;
        {
            AnalyticsQueue offline(path, {});  // both stored before the first try, so every try sends both
            offline.record(event(1));
            offline.record(event(2));
        }
        const auto start = std::chrono::steady_clock::now();
        {
            AnalyticsQueue queue(path, options);
            // An empty file alone would not show that the faults were met, so the number of calls
            // is checked with it.
            EXPECT_TRUE(until([&] { return AnalyticsQueue::storedCount(path) == 0 && calls >= 3; }));
        }
        // Two failures: pauses of 0.1 s and 0.2 s before the third try, which sends the same rows.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_GE(bodies.size(), 3u);
        // The first and third try must carry the same rows in the same order; a failure may
        // neither drop nor reorder events.
        EXPECT_EQ(bodies[0], bodies[2]);
        // Clears the lines this fault caused before the next one begins.
        log().take();
    }
}

TEST_F(Queue, AWrongPasswordOrAMissingTableIsSaidInOneLineAndTheEventsAreKept) {
    const struct {
        HttpAnswer answer;
        const char* line;
    } cases[] = {
        {{401, "Code: 193, e.displayText() = DB::Exception: Wrong password for user default"}, "refused user \"default\""},
        {{404, "Code: 60, e.displayText() = DB::Exception: Table ballsort.events doesn't exist."},
         "the table ballsort.events does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        fs::remove(path);
        LoopbackHttpServer server([&](const std::string&, const std::string&) { return c.answer; });
        AnalyticsQueueOptions options = uploadingTo(server.url());
        options.firstBackoffSeconds = 0.01;
        options.maxBackoffSeconds = 0.02;
        AnalyticsQueue queue(path, options);
        queue.record(event(1));
        // Six refusals, with pauses of at most 0.02 s between them, give a line per try ample
        // chance to appear.
        EXPECT_TRUE(until([&] { return server.requests() >= 6; }));
        EXPECT_EQ(AnalyticsQueue::storedCount(path), 1);
        const std::vector<std::string> lines = errorLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("s3cret"), std::string::npos) << "the password is never logged";
        // Basic authentication sends user and password in base64, so the plain password must not
        // be found anywhere in the request's head.
        EXPECT_NE(server.lastHead().find("Authorization: Basic "), std::string::npos);
        EXPECT_EQ(server.lastHead().find("s3cret"), std::string::npos) << "not in the address either";
    }
}

TEST_F(Queue, AServerThatIsDownKeepsTheEventsWithOneLine) {
    AnalyticsQueueOptions options = uploadingTo(LoopbackHttpServer::refusedUrl());
    options.firstBackoffSeconds = 0.01;
    options.maxBackoffSeconds = 0.02;
    std::vector<std::string> lines;
    {
        AnalyticsQueue queue(path, options);
        queue.record(event(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Lines of every level are collected, unlike in errorLines(), so a repeated warning would
        // count as well.
        for (const LogLine& l : log().take()) lines.push_back(l.text);
    }
    EXPECT_EQ(AnalyticsQueue::storedCount(path), 1);
    EXPECT_EQ(lines.size(), 1u) << "one line, not one per try";
}

TEST_F(Queue, AnUnwritableFolderLosesTheEventsWithOneLine) {
    // Neither parent folder exists, so the queue's file cannot be created there.
    AnalyticsQueue queue(dir / "missing" / "folder" / "analytics.sqlite", {});
    for (int i = 0; i < 3; ++i) queue.record(event(i));
    queue.waitIdle();
    // Recorded after the failure has already been reported: a later loss must add no second line,
    // and waitIdle() must still return.
    queue.record(event(4));
    queue.waitIdle();
    EXPECT_EQ(errorLines().size(), 1u);
}

// A FIFO where the queue belongs is never opened (SQLite would wait on it for good): it is set
// aside as a damaged queue is, still a FIFO under its new name, and a new queue keeps the events.
TEST_F(Queue, AFifoInTheQueuesPlaceIsSetAside) {
    // The mode lets the owner read and write, so it is the file's type, not a missing permission,
    // that the queue has to notice.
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
    // Asking for the type does not open the file; opening a FIFO to read it would block until a
    // writer came.
    EXPECT_EQ(fs::symlink_status(aside[0]).type(), fs::file_type::fifo);
}

}  // namespace
}  // namespace bs::test
