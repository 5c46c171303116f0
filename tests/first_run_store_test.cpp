// The first-run values on the desktop store: a run killed at any point of writing them leaves a store
// that holds none of them (and the next run writes them all) or all of them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "backends/boot/boot_game.h"
#include "backends/headless/headless_host.h"
#include "backends/native/prefs_sqlite.h"
#include "content/game_setup.h"
#include "platform/log.h"

namespace bs {
namespace {

namespace fs = std::filesystem;

// Passes everything on to the real store and kills the process right after write number `killAfter`.
class KillAfterWrite final : public PreferenceStore {
public:
    KillAfterWrite(PreferenceStore& inner, int killAfter) : inner_(inner), left_(killAfter) {}
    int32_t read(const std::string& key, int32_t fallback) const override { return inner_.read(key, fallback); }
    void write(const std::string& key, int32_t value) override {
        inner_.write(key, value);
        if (--left_ == 0) raise(SIGKILL);
    }
    bool has(const std::string& key) const override { return inner_.has(key); }
    void deleteAll() override { inner_.deleteAll(); }
    std::map<std::string, int32_t> all() const override { return inner_.all(); }
    void beginBatch() override { inner_.beginBatch(); }
    void commitBatch() override { inner_.commitBatch(); }

private:
    PreferenceStore& inner_;
    int left_;
};

// One launch of the game up to the creation of its scene, where the first-run routine runs.
void launchOn(PreferenceStore& store) {
    HeadlessHost host(60, &store);
    bootGame(host.engine());
}

std::map<std::string, int32_t> firstRunValuesOfTheGame() {
    MemoryPreferenceStore memory;
    launchOn(memory);
    return memory.all();
}

class FirstRunOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "first_run_store_test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        log().take();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(FirstRunOnDisk, AKillWhileWritingLeavesNoneAndTheNextRunWritesAll) {
    const std::map<std::string, int32_t> expected = firstRunValuesOfTheGame();
    ASSERT_EQ(expected.size(), 33u);
    ASSERT_EQ(expected.at("installed"), 1);
    // The sixth write is "installed"; the last one is "ball_0".
    for (const int killAfter : {1, 6, 20, 33}) {
        SCOPED_TRACE(killAfter);
        const fs::path file = dir_ / ("prefs_" + std::to_string(killAfter) + ".sqlite");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SqlitePreferenceStore store(file);
            KillAfterWrite killing(store, killAfter);
            launchOn(killing);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run was not killed";

        SqlitePreferenceStore store(file);
        EXPECT_TRUE(store.all().empty());
        launchOn(store);
        EXPECT_EQ(store.all(), expected);
    }
    SqlitePreferenceStore store(dir_ / "prefs_33.sqlite");
    EXPECT_EQ(store.all(), expected);
}

}  // namespace
}  // namespace bs
