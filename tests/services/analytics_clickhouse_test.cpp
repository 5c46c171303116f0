// The analytics upload against a real ClickHouse server (Debian's clickhouse-server, started by the
// test on loopback in its own folder by tools/analytics/local_clickhouse.py with the project's
// schema): events land with their columns, a batch sent twice counts once, a wrong password and a
// missing table keep the events with one line, and a game killed after the server's commit and
// before the queue's delete sends the batch again at its next start without counting it twice.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "backends/native/analytics_queue.h"
#include "backends/native/http_client.h"
#include "platform/log.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;
using services::AnalyticsQueue;
using services::AnalyticsQueueOptions;
using services::ClickHouseTarget;

// The build must define BALLSORT_ANALYTICS_TOOLS as a string literal, since it is joined to the
// script's name here. The fixture runs the script with start, schema and stop, each time with the
// same server folder.
const std::string kTool = std::string(BALLSORT_ANALYTICS_TOOLS) + "/local_clickhouse.py";

// One server serves the whole suite, because starting it is slow next to a test. Rows of earlier
// tests stay in the table, so a test must count by its own install id and keep its queue file in
// its own folder.
class ClickHouse : public ::testing::Test {
protected:
    // Any failure here leaves address_ empty instead of failing at once; SetUp then turns that
    // into a failed assertion for each test. The process id in the folder's name keeps two test
    // processes running side by side apart.
    static void SetUpTestSuite() {
        server_ = fs::temp_directory_path() / ("ballsort-clickhouse-" + std::to_string(::getpid()));
        fs::remove_all(server_);
        if (!fs::exists("/usr/sbin/clickhouse-server")) return;
        std::FILE* start = ::popen(("python3 " + kTool + " start " + server_.string()).c_str(), "r");
        char line[256] = {};
        // The script's first line of output is the server's address. The newline has to go, since
        // request paths are appended to this string.
        if (start && std::fgets(line, sizeof line, start)) address_ = std::string(line, std::strcspn(line, "\n"));
        if (start) ::pclose(start);
        std::ifstream(server_ / "password") >> password_;
        const std::string schema = std::string(BALLSORT_ANALYTICS_TOOLS) + "/schema.sql";
        // Without the schema each query would fail for a misleading reason, so a failed schema
        // step counts as no server at all.
        if (!address_.empty() && std::system(("python3 " + kTool + " schema " + server_.string() + " " + schema).c_str()) != 0)
            address_.clear();
    }
    // This also runs when no server was started, so the script's exit status is ignored. The stop
    // comes before the folder is removed, as the server keeps its files there.
    static void TearDownTestSuite() {
        [[maybe_unused]] const int rc = std::system(("python3 " + kTool + " stop " + server_.string()).c_str());
        fs::remove_all(server_);
    }

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test runs against
        // an empty address.
        ASSERT_FALSE(address_.empty()) << "no ClickHouse server: install the clickhouse-server package (./x installs "
                                          "it for test), see " << server_;
        dir = fs::temp_directory_path() / ("ballsort-clickhouse-queue-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / "analytics.sqlite";
        // Empties the log, so that errorLines() later returns only what this test caused.
        log().take();
    }
    void TearDown() override { fs::remove_all(dir); }

    static ClickHouseTarget target() {
        ClickHouseTarget t;
        t.address = address_;
        t.user = "game";
        t.password = password_;
        return t;
    }
    // An install of its own per test, so each counts only its rows.
    AnalyticsQueueOptions options() const {
        // A batch size of 4 splits even these small tests into several inserts: ten events go as
        // 4, 4 and 2. The first sequence is 7 * 2^32 + 1 = 30064771073, too big for 32 bits, so a
        // column or conversion that cuts it short would show. The short pauses let failing uploads
        // repeat within a test.
        AnalyticsQueueOptions o;
        o.target = target();
        o.installId = std::string("test-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        o.sequenceStart = (int64_t(7) << 32) + 1;
        o.buildId = "build-1";
        o.batchSize = 4;
        o.firstBackoffSeconds = 0.05;
        o.maxBackoffSeconds = 0.1;
        return o;
    }
    // A failed query is reported here with its text and the server's answer, yet the body is still
    // returned, so the caller's comparison usually fails as well.
    static std::string sql(const std::string& query) {
        services::HttpPost post;
        post.body = query;
        post.user = "game";
        post.password = password_;
        services::HttpLimits limits;
        limits.maxBytes = 1 << 20;
        const services::HttpResult r = services::httpPost(address_ + "/", post, limits);
        EXPECT_TRUE(r.ok) << query << ": " << r.error << " " << r.body;
        return r.body;
    }
    // FINAL makes ClickHouse merge rows with the same key while it reads, so a row sent twice
    // counts once. With final = false the answer counts the rows as they lie in the table, repeats
    // included. The trailing newline is cut so that answers compare with plain text such as "9".
    std::string rows(const std::string& what, const std::string& installId, bool final = true) const {
        std::string answer = sql("SELECT " + what + " FROM ballsort.events" + (final ? " FINAL" : "") +
                                 " WHERE install_id = '" + installId + "'");
        while (!answer.empty() && answer.back() == '\n') answer.pop_back();
        return answer;
    }
    template <class Done>
    static bool until(Done done) {
        // The condition is asked once more after the loop, so one that comes true just at the
        // deadline still counts.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }
    // The level travels only in the event's name: "level_finish_3" is expected to land with 3 in
    // the level column.
    static AnalyticsEvent finish(int level, const std::string& time) { return {"level_finish_" + std::to_string(level), {{"time", time}}}; }
    // Taking the log empties it, so a second call returns only newer errors; lines of other levels
    // are dropped.
    static std::vector<std::string> errorLines() {
        std::vector<std::string> out;
        for (const LogLine& l : log().take())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }

    fs::path dir, path;
    static inline fs::path server_;
    static inline std::string address_, password_;
};

TEST_F(ClickHouse, EventsLandWithTheirColumnsAndLeaveTheQueue) {
    const AnalyticsQueueOptions o = options();
    {
        AnalyticsQueue queue(path, o);
        queue.record({"login", {}});
        // Here the level is a parameter, not part of the name; both forms must end up in the same
        // column.
        queue.record({"level_up", {{"level", int64_t(3)}}});
        queue.record(finish(3, "12.5"));
        for (int level = 4; level < 10; ++level) queue.record(finish(level, std::to_string(level) + ".25"));
        // Stored first, then sent: an empty queue file alone may mean the events are not stored yet.
        EXPECT_TRUE(queue.drain(20));
        EXPECT_EQ(AnalyticsQueue::storedCount(path), 0);
    }
    EXPECT_EQ(rows("count()", o.installId), "9");
    // Subtracting the start turns the sequences into 0, 1 and 2 in the order of recording.
    // ClickHouse writes NULL as \N in tab-separated output, which is what login must have for both
    // level and time.
    EXPECT_EQ(sql("SELECT event, level, time, sequence - " + std::to_string(o.sequenceStart) +
                  " FROM ballsort.events FINAL WHERE install_id = '" + o.installId + "' AND sequence < " +
                  std::to_string(o.sequenceStart + 3) + " ORDER BY sequence"),
              "login\t\\N\t\\N\t0\nlevel_up\t3\t\\N\t1\nlevel_finish_3\t3\t12.5\t2\n");
    // uniqExact being 1 proves that any() speaks for all nine rows. The last column is 1 when each
    // client time lies within 600 seconds of the server's clock.
    EXPECT_EQ(rows("uniqExact(build_id), any(build_id), max(abs(toInt64(client_time) - toInt64(now()))) < 600", o.installId),
              "1\tbuild-1\t1");
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(ClickHouse, ABatchSentAgainCountsOnce) {
    std::vector<services::StoredEvent> batch;
    for (int i = 0; i < 5; ++i) batch.push_back({100 + i, "test-resent", "level_finish_" + std::to_string(i), "{\"time\":\"2\"}", 0});
    // The body is built once, so both inserts carry the same install id and sequences, and differ
    // only in compression.
    const std::string body = services::jsonEachRow(batch, "b");
    for (const bool compress : {true, false}) {  // the answer to the first was lost: the same rows again
        ClickHouseTarget t = target();
        t.compress = compress;
        EXPECT_EQ(services::insertRows(t, body, {}).outcome, services::InsertOutcome::Stored);
    }
    EXPECT_EQ(rows("count()", "test-resent"), "5");
    // Ten rows without FINAL show that the 5 above comes from merging equal rows, not from the
    // second insert being refused.
    EXPECT_EQ(rows("count()", "test-resent", false), "10") << "both batches reached the table";
}

TEST_F(ClickHouse, AWrongPasswordOrAMissingTableKeepsTheEventsWithOneLineNamingIt) {
    const struct {
        const char* name;
        std::string password, table, line;
    } cases[] = {
        {"wrong password", "not-" + password_, "events", "refused user \"game\""},
        {"missing table", password_, "absent", "the table ballsort.absent does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        AnalyticsQueueOptions o = options();
        // The wrong password contains the right one, so the search for password_ in the log line
        // below also catches a line that prints the rejected password.
        o.target.password = c.password;
        o.target.table = c.table;
        {
            AnalyticsQueue queue(path, o);
            for (int i = 0; i < 3; ++i) queue.record(finish(i, "1"));
            // With pauses of 0.05 s and then 0.1 s, this leaves time for roughly half a dozen
            // tries, enough to show that repeats stay silent.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));  // several tries
            queue.waitIdle();
        }
        EXPECT_EQ(AnalyticsQueue::storedCount(path), 3);
        const std::vector<std::string> lines = errorLines();
        ASSERT_EQ(lines.size(), 1u) << "one line for all the tries";
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find(password_), std::string::npos) << "the password is never logged";
    }
    // Both cases use the same install id, as it comes from the test's name, so this covers the two
    // together.
    EXPECT_EQ(rows("count()", options().installId), "0");
}

TEST_F(ClickHouse, AGameKilledBetweenTheServersCommitAndTheQueuesDeleteCountsEachEventOnce) {
    const AnalyticsQueueOptions o = options();
    {
        AnalyticsQueueOptions local = o;  // recorded while the server was out of reach
        // With no address the queue only stores, so all ten events are in the file before any
        // upload begins.
        local.target.address.clear();
        AnalyticsQueue queue(path, local);
        for (int i = 0; i < 10; ++i) queue.record(finish(i, std::to_string(i)));
    }
    // The fork comes after the local queue's scope has closed: only the forking thread lives on in
    // a child, so a queue open here would not work there.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AnalyticsQueueOptions dying = o;
        // The server has answered 200 for the first batch; the queue has not deleted it yet.
        dying.onAcknowledged = [](const std::vector<int64_t>&) { ::kill(::getpid(), SIGKILL); };
        AnalyticsQueue queue(path, dying);
        std::this_thread::sleep_for(std::chrono::seconds(20));
        // Reached only if no acknowledgement came. _exit keeps the child from running the parent's
        // exit handlers, and a normal exit fails the WIFSIGNALED check below.
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed at the acknowledgement";
    EXPECT_EQ(rows("count()", o.installId), "4") << "the server committed the first batch";
    EXPECT_EQ(AnalyticsQueue::storedCount(path), 10) << "and the queue still holds it";

    // The next start: the queue empties only through acknowledged inserts, the first batch's again too.
    AnalyticsQueue queue(path, o);
    EXPECT_TRUE(until([&] { return AnalyticsQueue::storedCount(path) == 0; }));
    // The table was sent 4 rows by the child and then 10 by this queue, 14 in all; the four
    // repeats must not count.
    EXPECT_EQ(rows("count()", o.installId), "10");
    EXPECT_EQ(rows("groupArray(level)", o.installId), "[0,1,2,3,4,5,6,7,8,9]");
}

}  // namespace
}  // namespace bs::test
