// The desktop preference store: values survive reopening and SIGKILL, damaged files are moved aside
// with their bytes intact, unreadable values fall back to defaults, and the data folder is found in
// the documented order.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/core/data_dir.h"
#include "backends/desktop/core/desktop_prefs.h"
#include "backends/desktop/core/prefs_sqlite.h"
#include "platform/log.h"

namespace bs {
namespace {

namespace fs = std::filesystem;

// Drives the preference store against real files: a test writes, lets the store go out of scope,
// then reopens the file or looks into it with plain sqlite3 calls. The fixture gives each test its
// own temporary folder. Log lines collect in one shared buffer that takeErrors empties, so a count
// covers just what was logged since the last drain, and the place of each drain matters. Kills,
// locks held by other programs and users without rights are played by forked children, which
// report through pipes or their exit status. The last tests cover how the data folder is chosen
// and how the desktop start-up opens the store in it.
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

// The stream is a temporary, so it is flushed and closed at the end of the statement, and the
// bytes are in the file before a store opens it.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Edits the file behind the store's back, the way someone with the sqlite3 tool would.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper alone: the calling test is marked as failed but
    // goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // Copied before sqlite3_free releases the message; on success the pointer stays null and the
    // text is empty.
    const std::string error = message != nullptr ? message : "";
    sqlite3_free(message);
    // Closed before the result is checked, so a failed statement leaves no open connection behind.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

class PrefsSqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs_sqlite_test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and dir_ can
        // be set only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Drops what earlier tests logged; without this their errors would be counted in this one.
        log().take();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file() const { return dir_ / kPrefsFileName; }

    // Lists main files only. The side files of a moved store share its prefix, so counting them
    // too would make one move look like up to three.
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
            // The scope closes the store before the file is read. When the last connection closes,
            // SQLite folds the write-ahead log into the main file, so the bytes read below hold
            // every key.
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
    // Pasted into SQL text, this key would end the string literal and drop the table; it has to
    // come back as an ordinary key.
    const std::string quoteKey = "ball_'; DROP TABLE prefs; --";
    {
        SqlitePreferenceStore store(file());
        ASSERT_TRUE(store.isPersistent());
        EXPECT_FALSE(store.has("level"));
        EXPECT_EQ(store.read("level", 7), 7);
        store.write("level", 12);
        store.write("level", 13);
        // Differs from "level" only in case, and the two must stay separate entries.
        store.write("Level", -3);
        store.write("min", std::numeric_limits<int32_t>::min());
        store.write("max", std::numeric_limits<int32_t>::max());
        store.write(quoteKey, 1);
        EXPECT_TRUE(store.has("level"));
        EXPECT_EQ(store.read("level", 7), 13);
    }
    // Holds 13 for "level", the later of its two writes, and both ends of the 32-bit range
    // unchanged.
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
        // Written after deleteAll in the same session. The next opening must find this key alone,
        // which shows that the deletion reached the file and did not swallow a later write.
        store.write("tutorial_done", 1);
    }
    SqlitePreferenceStore store(file());
    EXPECT_EQ(store.all(), (std::map<std::string, int32_t>{{"tutorial_done", 1}}));
    EXPECT_TRUE(takeErrors().empty());
}

// The child reports a number only after both writes for it have returned, so each number read from
// the pipe is a promise that the reopened file must keep.
TEST_F(PrefsSqliteTest, EveryAcknowledgedWriteSurvivesSigkill) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        // Opened after the fork, because an SQLite connection must not be carried from one process
        // into another.
        SqlitePreferenceStore store(file());
        for (int32_t i = 0;; ++i) {
            store.write("k" + std::to_string(i), i);
            store.write("latest", i);
            // Reporting comes last in the round. The loop has no end of its own, so the child
            // stops only by the kill or when the pipe fails.
            if (::write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // The parent must give up its copy of the write end, or its reads would never see the end of
    // the pipe once the child is dead.
    close(pipeFds[1]);

    // The kill lands after a fixed number of acknowledgements, while the child is in its next write.
    std::vector<int32_t> acknowledged;
    int32_t value = 0;
    while (acknowledged.size() < 150 && ::read(pipeFds[0], &value, sizeof value) == sizeof value) {
        acknowledged.push_back(value);
    }
    // Numbers already in the pipe outlive the child, so reading goes on to the end of the pipe and
    // those writes are checked as well.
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
    // May be ahead of the last report: if the child dies after storing "latest" = 152 but before
    // sending 152, the last acknowledged number is 151 and the file rightly holds 152.
    EXPECT_GE(store.read("latest", -1), acknowledged.back());
}

// The files of one store as they lie on disk; an absent side file is not written.
struct StoreFiles {
    std::string main;
    std::optional<std::string> wal, shm;
};

// What the damaged files are made from: a healthy store of many pages, a store caught while open (its
// write-ahead log holds "level" = 42), and a database of another program.
struct DamageSources {
    std::string healthy;
    StoreFiles live;
    std::string otherProgram;
};

struct DamageCase {
    const char* name;
    // Called inside the loop, since the sources exist only once the test has built them.
    std::function<StoreFiles(const DamageSources&)> files;
};

TEST_F(PrefsSqliteTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    DamageSources sources{healthyStoreBytes(), {}, {}};
    // The cases below cut the file at fixed offsets, the furthest at 4096 * 5 = 20480, so the
    // store must be comfortably longer than that.
    ASSERT_GT(sources.healthy.size(), 8u * 4096u);
    {
        const fs::path scratch = dir_ / "live.sqlite";
        SqlitePreferenceStore store(scratch);
        store.write("level", 42);
        // Copied while the store is open, because closing it would fold the log into the main file
        // and leave no live log to test with. The assertion after it confirms that the log holds
        // something.
        sources.live = {readBytes(scratch), readBytes(scratch.string() + "-wal"), readBytes(scratch.string() + "-shm")};
        ASSERT_FALSE(sources.live.wal->empty());
    }
    // A sound SQLite database, so nothing in its pages is damaged; what marks it as foreign is
    // that its table is not the store's.
    runSql(dir_ / "notes.sqlite", "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('shopping list');");
    sources.otherProgram = readBytes(dir_ / "notes.sqlite");
    // Removes the scratch databases, so that each case starts from an empty folder.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());

    // Turns fixed bytes into a builder that ignores the sources; the bytes are captured by value
    // because the argument is gone when the builder runs.
    const auto only = [](std::string bytes) { return [bytes](const DamageSources&) { return StoreFiles{bytes, {}, {}}; }; };
    const std::vector<DamageCase> cases = {
        {"garbage", only(std::string(6000, '\x5a'))},
        {"garbage shorter than a header", only("hello")},
        // SQLite alone would take a one-byte file for an empty database and write over it.
        {"one byte", only("x")},
        // SQLite would delete the log beside an empty file, and the log holds the progress.
        {"empty with a live write-ahead log", [](const DamageSources& s) { return StoreFiles{"", s.live.wal, s.live.shm}; }},
        {"garbage with a write-ahead log",
         [](const DamageSources&) { return StoreFiles{std::string(8192, '\x01'), std::string(5000, '\x02'), {}}; }},
        {"header only", [](const DamageSources& s) { return StoreFiles{s.healthy.substr(0, 100), {}, {}}; }},
        {"truncated", [](const DamageSources& s) { return StoreFiles{s.healthy.substr(0, s.healthy.size() / 2), {}, {}}; }},
        {"corrupt pages",
         [](const DamageSources& s) {
             // Overwrites bytes 8192 to 20479, the third to fifth blocks of 4096, and keeps the
             // length and the header. The file still looks like a database from its start and its
             // size, and the damage shows only when those pages are read.
             const std::string& h = s.healthy;
             return StoreFiles{h.substr(0, 4096 * 2) + std::string(4096 * 3, '\xff') + h.substr(4096 * 5), {}, {}};
         }},
        {"another program's database", [](const DamageSources& s) { return StoreFiles{s.otherProgram, {}, {}}; }},
    };
    // Each round lays out the files, opens the store over them, checks what was moved and what was
    // logged, then reopens the replacement.
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StoreFiles original = c.files(sources);
        writeBytes(file(), original.main);
        if (original.wal) writeBytes(file().string() + "-wal", *original.wal);
        if (original.shm) writeBytes(file().string() + "-shm", *original.shm);

        {
            SqlitePreferenceStore store(file());
            const std::vector<std::string> errors = takeErrors();
            const std::vector<fs::path> moved = movedAside();
            // An ASSERT, since the checks below index moved[0].
            ASSERT_EQ(moved.size(), 1u);
            // The store's files travel as one, byte for byte, under one name.
            EXPECT_EQ(readBytes(moved[0]), original.main);
            if (original.wal) {
                EXPECT_EQ(readBytes(moved[0].string() + "-wal"), *original.wal);
            }
            if (original.shm) {
                EXPECT_EQ(readBytes(moved[0].string() + "-shm"), *original.shm);
            }
            // One line per incident, and it must name the new place, so that the player can find
            // the old file.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(moved[0].string()), std::string::npos) << errors[0];

            EXPECT_TRUE(store.isPersistent());
            EXPECT_TRUE(store.all().empty());
            store.write("level", 5);
        }
        // A second opening shows that the replacement is a real file with the value in it, and
        // that it is not itself taken for damage.
        SqlitePreferenceStore reopened(file());
        EXPECT_EQ(reopened.read("level", 0), 5);
        EXPECT_TRUE(takeErrors().empty());

        // Without this the next case would find two moved files and fail its count of one.
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    }
}

// A first start killed while it made the file leaves an empty file, perhaps with the rollback
// journal of the creation: nothing was stored, so the store starts in place, quietly.
TEST_F(PrefsSqliteTest, EmptyFileOfACutShortFirstStartBecomesTheStore) {
    for (const bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "with a creation journal" : "alone");
        writeBytes(file(), "");
        // A journal that begins with zero bytes has no valid header, so SQLite finds nothing in it
        // to roll back.
        if (journal) writeBytes(file().string() + "-journal", std::string(512, '\0'));
        {
            SqlitePreferenceStore store(file());
            EXPECT_TRUE(store.isPersistent());
            EXPECT_TRUE(store.all().empty());
            store.write("level", 7);
        }
        SqlitePreferenceStore reopened(file());
        EXPECT_EQ(reopened.read("level", 0), 7);
        // The counterpart of the empty file with a write-ahead log, which is moved aside: here no
        // log holds any progress, so there is nothing to keep.
        EXPECT_TRUE(movedAside().empty());
        EXPECT_TRUE(takeErrors().empty());
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    }
}

TEST_F(PrefsSqliteTest, UnusableFolderRunsInMemoryWithOneErrorLine) {
    // The parent folder does not exist. The store on its own reports that and does not create it;
    // making the folder is left to openDesktopPreferenceStore.
    const fs::path missing = dir_ / "no_such_folder" / kPrefsFileName;
    SqlitePreferenceStore store(missing);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(takeErrors().size(), 1u);
    // Writes still work for the session, they just have no file behind them.
    store.write("level", 3);
    EXPECT_EQ(store.read("level", 0), 3);
    EXPECT_FALSE(fs::exists(missing.parent_path()));
}

TEST_F(PrefsSqliteTest, ValueThatIsNotA32BitIntegerYieldsTheDefault) {
    // The two numbers lie one step outside the 32-bit range, whose ends are 2147483647 and
    // -2147483648. The others are values of another type, which SQLite lets a row hold.
    const std::vector<std::pair<const char*, const char*>> badValues = {
        {"above the range", "2147483648"}, {"below the range", "-2147483649"}, {"text", "'many'"},
        {"real", "1.5"}, {"blob", "x'0102'"}};
    for (const auto& [name, sqlValue] : badValues) {
        SCOPED_TRACE(name);
        // Begins each round with a new file; in the first round there is none, and fs::remove
        // simply returns false.
        fs::remove(file());
        {
            SqlitePreferenceStore store(file());
            store.write("level", 4);
            store.write("user_coin", 10);
        }
        // Runs between two openings, so the next store meets the bad value in the file and not
        // something it remembers.
        runSql(file(), std::string("UPDATE prefs SET value = ") + sqlValue + " WHERE key = 'level'");
        {
            SqlitePreferenceStore store(file());
            EXPECT_EQ(store.read("level", 99), 99);
            // The row is still there, so the key counts as present even though its value cannot be
            // used, and its neighbour below reads normally.
            EXPECT_TRUE(store.has("level"));
            EXPECT_EQ(store.read("user_coin", 0), 10);
            const std::vector<std::string> errors = takeErrors();
            // Read once, reported once: asking has() about the same key adds no second line.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("\"level\""), std::string::npos) << errors[0];
            // An ordinary write replaces the bad value, after which reading is quiet again.
            store.write("level", 6);
        }
        SqlitePreferenceStore store(file());
        EXPECT_EQ(store.read("level", 99), 6);
        EXPECT_TRUE(takeErrors().empty());
    }
}

// Runs `body` in a child process that may not write files it does not own (as root the child drops
// to "nobody", whom file modes bind) and returns what the body wrote to its report.
std::string runUnprivileged(const std::function<std::string()>& body) {
    // The child's test failures would be lost with the child, so the body answers in text, and the
    // caller compares that text.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(fds[0]);
        // The group goes first: once the user is dropped, the process no longer has the right to
        // change its group.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        const std::string report = body();
        const ssize_t written = ::write(fds[1], report.data(), report.size());
        // _exit leaves without running the destructors and exit handlers that the child inherited
        // from the test program.
        _exit(written == ssize_t(report.size()) ? 0 : 4);
    }
    // Leaves the child as the only writer, so that the read loop ends when the child does.
    close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    // Waits only after the pipe is drained; the other way round, a report too big for the pipe
    // would block the child while the parent waited for it.
    waitpid(child, &status, 0);
    // A failure comes back as text too, which cannot match the expected report and so shows up in
    // the comparison.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed with status " + std::to_string(status);
    return report;
}

struct ReadOnlyCase {
    const char* name;
    // A read-only folder prevents new files beside the store, a read-only file prevents changes to
    // the store itself; the cases try each alone and both together.
    bool folderReadOnly, fileReadOnly;
    bool liveLog;  // the store was caught open: its write-ahead log holds the latest values
};

TEST_F(PrefsSqliteTest, ReadOnlyStoreIsPlayedFromAndNeverMoved) {
    const std::vector<ReadOnlyCase> cases = {
        {"read-only file", false, true, false},
        {"read-only folder and file", true, true, false},
        {"read-only folder", true, false, false},
        {"read-only folder and file with a live write-ahead log", true, true, true},
    };
    for (const ReadOnlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / "data";
        const fs::path prefs = folder / kPrefsFileName;
        fs::create_directory(folder);
        if (c.liveLog) {
            SqlitePreferenceStore store(prefs);
            store.write("level", 8);
            store.write("tutorial_done", 1);
            // Taken while the store is open, when the newest values may still be only in the log.
            for (const char* suffix : {"", "-wal", "-shm"}) {
                fs::copy_file(prefs.string() + suffix, dir_ / (std::string("copy") + suffix));
            }
        } else {
            SqlitePreferenceStore store(prefs);
            store.write("level", 8);
            store.write("tutorial_done", 1);
        }
        if (c.liveLog) {
            for (const char* suffix : {"", "-wal", "-shm"}) {
                // The closed store has folded its log away. Putting the copies back restores the
                // files as they were in mid-session.
                fs::copy_file(dir_ / (std::string("copy") + suffix), prefs.string() + suffix,
                              fs::copy_options::overwrite_existing);
                fs::remove(dir_ / (std::string("copy") + suffix));
            }
        }
        // A snapshot of every file in the folder, compared after the run to show that opening,
        // reading and writing changed nothing on disk.
        std::vector<std::pair<fs::path, std::string>> before;
        for (const auto& entry : fs::directory_iterator(folder)) {
            before.emplace_back(entry.path(), readBytes(entry.path()));
            fs::permissions(entry.path(), c.fileReadOnly ? fs::perms(0444) : fs::perms(0666));
        }
        // mkdtemp makes a folder that only its owner may enter, so without this the unprivileged
        // child could not even reach the store.
        fs::permissions(dir_, fs::perms(0755));
        fs::permissions(folder, c.folderReadOnly ? fs::perms(0555) : fs::perms(0777));

        const std::string report = runUnprivileged([&] {
            SqlitePreferenceStore store(prefs);
            // Drains the child's own copy of the log; the parent's copy is not affected.
            const std::vector<std::string> errors = takeErrors();
            std::string r = "level " + std::to_string(store.read("level", -1)) +
                            ", saves " + std::to_string(store.isPersistent()) + ", errors " + std::to_string(errors.size());
            // The wording is added only when the expected phrase is missing, so a good run gives
            // the same report in each case.
            if (errors.size() == 1 && errors[0].find("cannot be saved") == std::string::npos) r += ", said " + errors[0];
            store.write("level", 9);
            return r + ", reads its write " + std::to_string(store.read("level", -1));
        });
        // Level 8 must be read in the live-log case as well, which shows that the log was taken
        // into account. The 9 lives in memory only, as the unchanged bytes below confirm.
        EXPECT_EQ(report, "level 8, saves 0, errors 1, reads its write 9");

        // Makes the folder writable again, or the clean-up below could not delete what is in it.
        fs::permissions(folder, fs::perms(0755));
        EXPECT_TRUE(movedAside().empty());
        for (const auto& [path, bytes] : before) {
            EXPECT_EQ(readBytes(path), bytes) << path;
        }
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    }
}

// The first-run values: the all-or-nothing unit of a new installation.
std::map<std::string, int32_t> firstRunValues() {
    std::map<std::string, int32_t> values = {{"tutorial_done", 0}, {"hasRated", 0}, {"level", 0},
                                             {"user_coin", 10},    {"rewarded_percent_total", 0}, {"installed", 1},
                                             {"vibration", 1},     {"ball_theme", 0},  {"bucket_theme", 0}};
    // i == 0 becomes 1 for the first ball and bucket and 0 for the other eleven. With the nine
    // values above, that makes 9 + 24 = 33 entries.
    for (int i = 0; i < 12; ++i) values["ball_" + std::to_string(i)] = values["bucket_" + std::to_string(i)] = i == 0;
    return values;
}

// What another program sees in the file.
std::map<std::string, int32_t> valuesInFile(const fs::path& file) {
    // Reads through a connection of its own, so it sees committed rows and not what a store still
    // holds in an open batch.
    std::map<std::string, int32_t> values;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        // The text belongs to SQLite and is valid only until the next step, so it is copied into
        // the map's key here.
        values[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] = sqlite3_column_int(select, 1);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return values;
}

TEST_F(PrefsSqliteTest, BatchReachesTheFileWholeOrNotAtAll) {
    SqlitePreferenceStore store(file());
    store.beginBatch();
    for (const auto& [key, value] : firstRunValues()) store.write(key, value);
    // The store sees its own batch before the commit, while the other connection still finds no
    // rows.
    EXPECT_EQ(store.all(), firstRunValues());
    EXPECT_TRUE(valuesInFile(file()).empty());
    store.commitBatch();
    EXPECT_EQ(valuesInFile(file()), firstRunValues());
    EXPECT_EQ(store.pendingWrites(), 0u);

    // A kill after any write of a batch leaves none of it; the kill after the commit leaves all.
    for (const size_t killAfter : {size_t(1), size_t(17), firstRunValues().size(), firstRunValues().size() + 1}) {
        SCOPED_TRACE(killAfter);
        const fs::path other = dir_ / ("kill_" + std::to_string(killAfter) + ".sqlite");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SqlitePreferenceStore doomed(other);
            doomed.beginBatch();
            size_t written = 0;
            for (const auto& [key, value] : firstRunValues()) {
                doomed.write(key, value);
                // The count ends at 33, so a killAfter of 34 never matches, and that child goes on
                // to commit the batch.
                if (++written == killAfter) raise(SIGKILL);
            }
            doomed.commitBatch();
            // Killed instead of returning, so that nothing done on an orderly exit can help the
            // values into the file.
            raise(SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const bool committed = killAfter > firstRunValues().size();
        const std::map<std::string, int32_t> none;
        // Opening the file anew recovers whatever the killed process left, and must give either
        // all 33 values or none.
        EXPECT_EQ(SqlitePreferenceStore(other).all(), committed ? firstRunValues() : none);
    }
    EXPECT_TRUE(takeErrors().empty());
}

// Another program holding the write lock, as `sqlite3 prefs.sqlite 'BEGIN IMMEDIATE'` would.
class WriteLock {
public:
    // Holds the lock from construction on; the connection stays open so that the lock can be
    // released and taken again.
    explicit WriteLock(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        lock();
    }
    // Closing rolls back an open transaction, so a lock still held ends here.
    ~WriteLock() { sqlite3_close(db_); }
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. The connection
    // sets no busy timeout, so a lock held elsewhere fails the check straight away.
    void lock() { EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); }
    // Rolls back instead of committing, so the holder leaves the file as it found it.
    void release() { EXPECT_EQ(sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK); }

private:
    sqlite3* db_ = nullptr;
};

// Counts lines and not occurrences: a line that holds the text twice adds one.
size_t mentions(const std::vector<std::string>& lines, const std::string& text) {
    size_t n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos;
    return n;
}

TEST_F(PrefsSqliteTest, LockedStoreKeepsWritesInOrderAndStoresThemWhenFree) {
    using Clock = std::chrono::steady_clock;
    // A retry that comes too early may do nothing, so each retry below is preceded by this pause.
    const auto pastRetryInterval = [] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); };
    std::vector<std::string> errors;
    {
        SqlitePreferenceStore store(file());
        store.write("user_coin", 10);
        store.write("stale", 1);
        WriteLock other(file());

        // The bound is loose on purpose: a loaded machine must not fail it, a 2 s stall must.
        const auto start = Clock::now();
        store.write("user_coin", 11);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(250));
        store.write("level", 3);
        // Queued between writes, so order decides the outcome: "stale" and the first "level" must
        // vanish, while the 12 and the 4 written after it must stay.
        store.deleteAll();
        store.write("user_coin", 12);
        store.write("level", 4);
        // Reads answer with the waiting writes applied, although the file still holds the old
        // values.
        EXPECT_EQ(store.read("user_coin", 0), 12);
        EXPECT_FALSE(store.has("stale"));
        pastRetryInterval();
        store.retryPendingWrites();
        store.write("user_coin", 13);
        pastRetryInterval();
        store.retryPendingWrites();
        EXPECT_EQ(store.read("user_coin", 0), 13);
        EXPECT_GT(store.pendingWrites(), 0u);
        EXPECT_EQ(store.saveProblem(), "") << "writes waiting for a lock are not a problem to show";
        // Drained before the lock is released, so these are the errors of the locked stretch.
        // "user_coin" was written three times in it and "level" twice, yet each may be named in
        // one line only.
        errors = takeErrors();

        other.release();
        pastRetryInterval();
        store.retryPendingWrites();
        EXPECT_EQ(store.pendingWrites(), 0u);
        // Shows the queue replayed in order: had the deletion come last, nothing would be left,
        // and had it been lost, "stale" would still be there.
        EXPECT_EQ(valuesInFile(file()), (std::map<std::string, int32_t>{{"level", 4}, {"user_coin", 13}}));

        // Held back at the end of the run: stored at exit, once the lock is free.
        other.lock();
        store.write("hasRated", 1);
        // No retry follows the release. `other` is destroyed before `store`, so the store's own
        // shutdown has to write the held value to a free file.
        other.release();
    }
    EXPECT_EQ(valuesInFile(file()), (std::map<std::string, int32_t>{{"hasRated", 1}, {"level", 4}, {"user_coin", 13}}));
    EXPECT_EQ(mentions(errors, "\"user_coin\""), 1u);
    EXPECT_EQ(mentions(errors, "\"level\""), 1u);
    EXPECT_EQ(mentions(takeErrors(), "\"hasRated\""), 1u);
}

// Another program holding the whole file at launch, so that it cannot even be read (a tool in
// exclusive locking mode), for longer than a write would wait: the game waits for the progress, and
// the writes of the session land once the tool lets go.
TEST_F(PrefsSqliteTest, ExclusiveLockAtLaunchIsWaitedForAndTheSessionIsSaved) {
    { SqlitePreferenceStore(file()).write("user_coin", 10); }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t tool = fork();
    ASSERT_GE(tool, 0);
    if (tool == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(file().c_str(), &db) != SQLITE_OK) _exit(3);
        if (sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                             "UPDATE prefs SET value = 1042 WHERE key = 'user_coin'",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(4);
        // Sent only once the lock is held and the update made, so the parent cannot open the store
        // too early.
        if (write(ready[1], "x", 1) != 1) _exit(5);
        usleep(2'600'000);  // longer than the store waits for a lock on its own
        // In exclusive locking mode the commit alone does not give up the file; closing the
        // connection does.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    {
        SqlitePreferenceStore store(file());
        EXPECT_TRUE(store.isPersistent()) << "the session was given up as unsaved";
        // 1042 was not committed until the tool finished. A store that had opened sooner could
        // have seen 10 at best.
        EXPECT_EQ(store.read("user_coin", 0), 1042) << "the game started before the tool let go";
        store.write("level", 7);
        EXPECT_EQ(store.pendingWrites(), 0u);
    }
    int status = 0;
    waitpid(tool, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(valuesInFile(file()), (std::map<std::string, int32_t>{{"level", 7}, {"user_coin", 1042}}));
    const std::vector<std::string> errors = takeErrors();
    EXPECT_EQ(mentions(errors, "waiting for it to let go"), 1u);
}

struct DataDirCase {
    const char* name;
    // Listed in order of strength: the command line, BALLSORT_DATA_DIR, XDG_DATA_HOME, HOME.
    DataDirSources sources;
    std::string expected;  // empty: an error is expected
};

TEST(DataDirTest, ChoosesTheStrongestSource) {
    // {} is a source that is not set, "" one that is set but empty. An empty variable is passed
    // over, whereas an empty flag is an error even with /env available, because the player did ask
    // for a folder. The first two sources are used as given; the XDG and HOME paths get a ballsort
    // folder of their own.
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
    // No flag gives nullopt, a flag without a folder gives "", which chooseDataDir turns into an
    // error. The last flag wins, and a longer option that merely starts with the same letters is
    // not a match.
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
        // Neither "deep" nor "data" exists yet, so both levels have to be created.
        DesktopPreferences prefs = openDesktopPreferenceStore({folder.string(), {}, {}, {}});
        EXPECT_TRUE(prefs.canSave());
        prefs.store->write("level", 2);
    }
    EXPECT_TRUE(fs::exists(folder / kPrefsFileName));
    EXPECT_EQ(openDesktopPreferenceStore({folder.string(), {}, {}, {}}).store->read("level", 0), 2);

    writeBytes(dir_ / "plain_file", "x");
    // No folder can be made below a regular file, whatever rights the user has, so this fails for
    // root as well.
    DesktopPreferences fallback = openDesktopPreferenceStore({(dir_ / "plain_file" / "sub").string(), {}, {}, {}});
    EXPECT_FALSE(fallback.canSave());
    const std::vector<std::string> errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("plain_file"), std::string::npos) << errors[0];
    // The fallback still works as a store for the session, so callers need no separate path for
    // it.
    fallback.store->write("level", 1);
    EXPECT_EQ(fallback.store->read("level", 0), 1);
}

}  // namespace
}  // namespace bs
