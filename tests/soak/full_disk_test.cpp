// A full disk under the preference store, made with a file-size limit in a child process: the game
// goes on (reads see its writes), says that progress is not being saved (in the log, and to the
// play screen's notice), and once the disk has room
// again stores what it held back; the file opens again with every value, nothing moved aside.
// The same disk under the analytics queue: recording never fails or blocks the game, every event the
// queue acknowledged as stored stays in it, and once there is room the queue stores again.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "backends/desktop/core/prefs_sqlite.h"
#include "backends/services/analytics_queue.h"
#include "platform/log.h"

namespace bs {
namespace {

namespace fs = std::filesystem;

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ballsort-full-disk-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path file() const { return dir_ / "prefs.sqlite"; }
    fs::path queueFile() const { return dir_ / "analytics.sqlite"; }

    fs::path dir_;
};

std::uintmax_t bytesIn(const fs::path& dir) {
    std::uintmax_t largest = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) largest = std::max(largest, entry.file_size());
    return largest;
}

TEST_F(FullDisk, TheGameGoesOnAndNothingIsLostOnceThereIsRoom) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing us
        int errors = 0;
        log().setListener([&](const LogLine& line) {
            errors += line.level == LogLevel::Error;
            if (std::getenv("BALLSORT_TEST_VERBOSE")) std::fprintf(stderr, "%s\n", line.text.c_str());
        });
        SqlitePreferenceStore store(file());
        for (int32_t i = 0; i < 50; ++i) store.write("before_" + std::to_string(i), i);
        // The disk is full from here: no file may grow.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t room = limit.rlim_cur;
        limit.rlim_cur = rlim_t(bytesIn(dir_));
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        for (int32_t i = 0; i < 2000; ++i) {
            store.write("after_" + std::to_string(i % 400), i);
            if (store.read("after_" + std::to_string(i % 400), -1) != i) _exit(4);  // the game reads its writes
        }
        for (int32_t i = 0; i < 50; ++i)
            if (store.read("before_" + std::to_string(i), -1) != i) _exit(5);
        // Said at least once, and not once per write (at most once per key held back).
        if (errors < 1 || errors > 400) _exit(6);
        // The play screen's notice has a reason. (A write past the file-size limit is an I/O error
        // to SQLite, not the "full" of a disk out of room, so the reason's words are not checked.)
        if (store.saveProblem().empty()) _exit(8);
        // Room again: what was held back reaches the disk.
        limit.rlim_cur = room;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        // The game asks once a frame; the store tries again when its pause is over.
        for (int frame = 0; frame < 600 && store.pendingWrites() > 0; ++frame) {
            store.retryPendingWrites();
            usleep(16000);
        }
        if (store.pendingWrites() != 0) _exit(7);
        _exit(store.saveProblem().empty() ? 0 : 9);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the store crashed on a full disk";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "exit 4: a read missed its write; 5: an earlier value changed; "
                                         "6: no error line about saving, or one per write; 7: writes still held back; "
                                         "8: no reason for the notice; 9: the notice outlives the full disk";

    log().take();
    SqlitePreferenceStore again(file());
    EXPECT_TRUE(again.isPersistent()) << "the file left by the full disk was refused";
    for (int32_t i = 0; i < 50; ++i) EXPECT_EQ(again.read("before_" + std::to_string(i), -1), i);
    for (int32_t k = 0; k < 400; ++k) EXPECT_EQ(again.read("after_" + std::to_string(k), -1), 1600 + k);
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().rfind("prefs.sqlite", 0), 0u) << "moved aside: " << entry.path();
}

TEST_F(FullDisk, TheAnalyticsQueueKeepsWhatItAcknowledgedAndStoresAgainOnceThereIsRoom) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        int errors = 0;
        log().setListener([&](const LogLine& line) {
            errors += line.level == LogLevel::Error;
            if (std::getenv("BALLSORT_TEST_VERBOSE")) std::fprintf(stderr, "%s\n", line.text.c_str());
        });
        std::mutex mutex;
        std::set<int64_t> acknowledged;
        services::AnalyticsQueueOptions options;
        options.onStored = [&](int64_t id, const std::string&, const std::string&) {
            std::lock_guard<std::mutex> lock(mutex);
            acknowledged.insert(id);
        };
        auto count = [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return int64_t(acknowledged.size());
        };
        auto event = [](int i) {
            return AnalyticsEvent{"level_finish_" + std::to_string(i), {{"time", std::string(200, 't')}}};
        };
        {
            services::AnalyticsQueue queue(queueFile(), options);
            for (int i = 0; i < 50; ++i) queue.record(event(i));
            queue.waitIdle();
            if (count() != 50) _exit(8);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            const rlim_t room = limit.rlim_cur;
            limit.rlim_cur = rlim_t(bytesIn(dir_));
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
            // Level after level on a full disk, in batches as the game's frames would hand them over.
            for (int i = 0; i < 2000; ++i) {
                queue.record(event(i));
                if (i % 50 == 49) queue.waitIdle();
            }
            queue.waitIdle();
            const int64_t beforeRoom = count();
            if (beforeRoom >= 2050) _exit(9);  // the limit did not bite: the test shows nothing
            // Said, and not once per event (at most once a batch the game handed over).
            if (errors < 1 || errors > 40) _exit(6);
            limit.rlim_cur = room;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
            for (int i = 0; i < 10; ++i) queue.record(event(i));
            queue.waitIdle();
            if (count() != beforeRoom + 10) _exit(7);
        }
        // Every acknowledged row is there, and nothing else.
        _exit(services::AnalyticsQueue::storedCount(queueFile()) == count() ? 0 : 5);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the analytics queue crashed on a full disk";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "exit 5: the queue does not hold exactly what it acknowledged; 6: no error "
                                         "line, or one per event; 7: no events stored once there was room; "
                                         "8: events not acknowledged before the disk filled; 9: the disk never filled";
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().rfind("analytics.sqlite", 0), 0u) << "moved aside: " << entry.path();
    EXPECT_EQ(fs::exists(dir_ / "analytics.sqlite.damaged"), false);
}

}  // namespace
}  // namespace bs
