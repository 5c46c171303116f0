// The desktop preference store: values survive reopening and SIGKILL, damaged files are moved aside
// with their bytes intact, unreadable values fall back to defaults, and the data folder is found in
// the documented order.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "backends/desktop/core/data_dir.h"
#include "backends/desktop/core/desktop_prefs.h"
#include "backends/desktop/core/prefs_sqlite.h"
#include "platform/log.h"

namespace bs {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> takeErrors() {
    std::vector<std::string> errors;
    for (const LogLine& line : log().take()) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Edits the file behind the store's back, the way someone with the sqlite3 tool would.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string error = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

class PrefsSqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs_sqlite_test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        log().take();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file() const { return dir_ / kPrefsFileName; }

    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // A healthy store file spanning many pages, as bytes.
    std::string healthyStoreBytes() const {
        const fs::path scratch = dir_ / "healthy.sqlite";
        {
            SqlitePreferenceStore store(scratch);
            for (int i = 0; i < 2000; ++i) store.write("key_with_some_length_" + std::to_string(i), i);
        }
        std::string bytes = readBytes(scratch);
        fs::remove(scratch);
        return bytes;
    }

    fs::path dir_;
};

TEST_F(PrefsSqliteTest, ValuesRoundTripAndSurviveReopen) {
    const std::string quoteKey = "ball_'; DROP TABLE prefs; --";
    {
        SqlitePreferenceStore store(file());
        ASSERT_TRUE(store.isPersistent());
        EXPECT_FALSE(store.has("level"));
        EXPECT_EQ(store.read("level", 7), 7);
        store.write("level", 12);
        store.write("level", 13);
        store.write("Level", -3);
        store.write("min", std::numeric_limits<int32_t>::min());
        store.write("max", std::numeric_limits<int32_t>::max());
        store.write(quoteKey, 1);
        EXPECT_TRUE(store.has("level"));
        EXPECT_EQ(store.read("level", 7), 13);
    }
    const std::map<std::string, int32_t> expected = {
        {"Level", -3}, {"level", 13}, {"max", std::numeric_limits<int32_t>::max()},
        {"min", std::numeric_limits<int32_t>::min()}, {quoteKey, 1}};
    {
        SqlitePreferenceStore store(file());
        EXPECT_EQ(store.all(), expected);
        store.deleteAll();
        EXPECT_TRUE(store.all().empty());
        EXPECT_FALSE(store.has("level"));
        EXPECT_EQ(store.read("level", 7), 7);
        store.write("tutorial_done", 1);
    }
    SqlitePreferenceStore store(file());
    EXPECT_EQ(store.all(), (std::map<std::string, int32_t>{{"tutorial_done", 1}}));
    EXPECT_TRUE(takeErrors().empty());
}

TEST_F(PrefsSqliteTest, EveryAcknowledgedWriteSurvivesSigkill) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        SqlitePreferenceStore store(file());
        for (int32_t i = 0;; ++i) {
            store.write("k" + std::to_string(i), i);
            store.write("latest", i);
            if (::write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    close(pipeFds[1]);

    // The kill lands after a fixed number of acknowledgements, while the child is in its next write.
    std::vector<int32_t> acknowledged;
    int32_t value = 0;
    while (acknowledged.size() < 150 && ::read(pipeFds[0], &value, sizeof value) == sizeof value) {
        acknowledged.push_back(value);
    }
    kill(child, SIGKILL);
    while (::read(pipeFds[0], &value, sizeof value) == sizeof value) acknowledged.push_back(value);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own";
    ASSERT_GE(acknowledged.size(), 150u);

    SqlitePreferenceStore store(file());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(takeErrors().empty());
    for (const int32_t i : acknowledged) ASSERT_EQ(store.read("k" + std::to_string(i), -1), i);
    EXPECT_GE(store.read("latest", -1), acknowledged.back());
}

struct DamageCase {
    const char* name;
    std::function<std::string(const std::string& healthy)> bytes;
    std::string wal;  // written beside the file when not empty
};

TEST_F(PrefsSqliteTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const std::string healthy = healthyStoreBytes();
    ASSERT_GT(healthy.size(), 8u * 4096u);
    const std::vector<DamageCase> cases = {
        {"garbage", [](const std::string&) { return std::string(6000, '\x5a'); }, {}},
        {"garbage shorter than a header", [](const std::string&) { return std::string("hello"); }, {}},
        // SQLite alone would take a one-byte file for an empty database and write over it.
        {"one byte", [](const std::string&) { return std::string("x"); }, {}},
        {"garbage with a write-ahead log", [](const std::string&) { return std::string(8192, '\x01'); },
         std::string(5000, '\x02')},
        {"header only", [](const std::string& h) { return h.substr(0, 100); }, {}},
        {"truncated", [](const std::string& h) { return h.substr(0, h.size() / 2); }, {}},
        {"corrupt pages",
         [](const std::string& h) { return h.substr(0, 4096 * 2) + std::string(4096 * 3, '\xff') + h.substr(4096 * 5); },
         {}},
        {"another program's database", [](const std::string&) { return std::string(); }, {}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string original = c.bytes(healthy);
        if (original.empty()) {
            runSql(file(), "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('shopping list');");
            original = readBytes(file());
        } else {
            writeBytes(file(), original);
        }
        if (!c.wal.empty()) writeBytes(file().string() + "-wal", c.wal);

        {
            SqlitePreferenceStore store(file());
            const std::vector<std::string> errors = takeErrors();
            const std::vector<fs::path> moved = movedAside();
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_EQ(readBytes(moved[0]), original);
            if (!c.wal.empty()) {
                EXPECT_EQ(readBytes(moved[0].string() + "-wal"), c.wal);
            }
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(moved[0].string()), std::string::npos) << errors[0];

            EXPECT_TRUE(store.isPersistent());
            EXPECT_TRUE(store.all().empty());
            store.write("level", 5);
        }
        SqlitePreferenceStore reopened(file());
        EXPECT_EQ(reopened.read("level", 0), 5);
        EXPECT_TRUE(takeErrors().empty());

        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    }
}

TEST_F(PrefsSqliteTest, UnusableFolderRunsInMemoryWithOneErrorLine) {
    const fs::path missing = dir_ / "no_such_folder" / kPrefsFileName;
    SqlitePreferenceStore store(missing);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(takeErrors().size(), 1u);
    store.write("level", 3);
    EXPECT_EQ(store.read("level", 0), 3);
    EXPECT_FALSE(fs::exists(missing.parent_path()));
}

TEST_F(PrefsSqliteTest, ValueThatIsNotA32BitIntegerYieldsTheDefault) {
    const std::vector<std::pair<const char*, const char*>> badValues = {
        {"above the range", "2147483648"}, {"below the range", "-2147483649"}, {"text", "'many'"},
        {"real", "1.5"}, {"blob", "x'0102'"}};
    for (const auto& [name, sqlValue] : badValues) {
        SCOPED_TRACE(name);
        fs::remove(file());
        {
            SqlitePreferenceStore store(file());
            store.write("level", 4);
            store.write("user_coin", 10);
        }
        runSql(file(), std::string("UPDATE prefs SET value = ") + sqlValue + " WHERE key = 'level'");
        {
            SqlitePreferenceStore store(file());
            EXPECT_EQ(store.read("level", 99), 99);
            EXPECT_TRUE(store.has("level"));
            EXPECT_EQ(store.read("user_coin", 0), 10);
            const std::vector<std::string> errors = takeErrors();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("\"level\""), std::string::npos) << errors[0];
            store.write("level", 6);
        }
        SqlitePreferenceStore store(file());
        EXPECT_EQ(store.read("level", 99), 6);
        EXPECT_TRUE(takeErrors().empty());
    }
}

struct DataDirCase {
    const char* name;
    DataDirSources sources;
    std::string expected;  // empty: an error is expected
};

TEST(DataDirTest, ChoosesTheStrongestSource) {
    const std::vector<DataDirCase> cases = {
        {"command line beats everything", {"/flag", "/env", "/xdg", "/home"}, "/flag"},
        {"BALLSORT_DATA_DIR beats XDG", {{}, "/env", "/xdg", "/home"}, "/env"},
        {"XDG_DATA_HOME beats HOME", {{}, {}, "/xdg", "/home"}, "/xdg/ballsort"},
        {"HOME last", {{}, {}, {}, "/home"}, "/home/.local/share/ballsort"},
        {"empty variables count as unset", {{}, "", "", "/home"}, "/home/.local/share/ballsort"},
        {"relative XDG_DATA_HOME is ignored", {{}, {}, "rel/xdg", "/home"}, "/home/.local/share/ballsort"},
        {"--data-dir without a folder", {"", "/env", "/xdg", "/home"}, ""},
        {"nothing to go on", {{}, {}, {}, {}}, ""},
    };
    for (const DataDirCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DataDirResult result = chooseDataDir(c.sources);
        if (c.expected.empty()) {
            EXPECT_FALSE(result.ok());
        } else {
            EXPECT_TRUE(result.ok()) << result.error;
            EXPECT_EQ(result.dir, fs::path(c.expected));
        }
    }
}

TEST(DataDirTest, ReadsTheCommandLineFlag) {
    const std::vector<std::pair<std::vector<const char*>, std::optional<std::string>>> cases = {
        {{"ballsort"}, std::nullopt},
        {{"ballsort", "--data-dir", "/a"}, "/a"},
        {{"ballsort", "--data-dir=/b"}, "/b"},
        {{"ballsort", "--data-dir", "/a", "--data-dir=/b"}, "/b"},
        {{"ballsort", "--data-dir"}, ""},
        {{"ballsort", "--data-directory", "/c"}, std::nullopt},
    };
    for (const auto& [args, expected] : cases) {
        EXPECT_EQ(findDataDirArgument(static_cast<int>(args.size()), args.data()), expected) << args.size();
    }
}

TEST_F(PrefsSqliteTest, DesktopStoreCreatesItsFolder) {
    const fs::path folder = dir_ / "deep" / "data";
    {
        auto store = openDesktopPreferenceStore({folder.string(), {}, {}, {}});
        store->write("level", 2);
    }
    EXPECT_TRUE(fs::exists(folder / kPrefsFileName));
    EXPECT_EQ(openDesktopPreferenceStore({folder.string(), {}, {}, {}})->read("level", 0), 2);

    writeBytes(dir_ / "plain_file", "x");
    auto fallback = openDesktopPreferenceStore({(dir_ / "plain_file" / "sub").string(), {}, {}, {}});
    const std::vector<std::string> errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("plain_file"), std::string::npos) << errors[0];
    fallback->write("level", 1);
    EXPECT_EQ(fallback->read("level", 0), 1);
}

}  // namespace
}  // namespace bs
