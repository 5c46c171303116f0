// The desktop game's remote configuration: the remote document's bad inputs as one table, file and
// http sources (a loopback server: slow, refused, garbage, oversized, failing), throttling, the
// values and fetch times kept between runs, a damaged store set aside for a new one, and the
// dependency check (with the login event of every scene start) never waiting behind a fetch.
#include <filesystem>
#include <fstream>

#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "backends/native/damaged_file.h"
#include "backends/boot/boot_game.h"
#include "backends/headless/headless_host.h"
#include "backends/native/remote_config_service.h"
#include "backends/services/config_values.h"
#include "loopback_http_server.h"
#include "platform/log.h"
#include "services_test_support.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;
using services::RemoteConfigService;

// Drives the configuration service through its life: the dependency check opens the store,
// defaults are registered, a fetch brings a document, and activation makes its values current and
// keeps them in the store. Results come through callbacks, so the tests run game frames until one
// arrives, with a limit in real time. Most of the tests share a fixture that gives each its own
// folder, and they make a second service on the same store file to play a restart. These defaults
// also fix the kind each known key must have, which the document table relies on.
const std::map<std::string, ConfigDefault> kDefaults = {
    {"ads_status", true}, {"ads_intersitial_type", std::string("admob")}, {"ads_min_level", int32_t(1)}};

struct DocCase {
    const char* name;
    std::string text;
    bool ok;
};

// Each case parses into a map that already holds "kept", so a refused document can be seen to
// leave the map's entry in place. The limit is 256 bytes: the oversized text has 300 letters and
// 12 bytes around them, 312 in all, and is otherwise well formed. Keys without a default, such as
// "extra", may come along, but must still be a boolean, an integer or text.
TEST(RemoteDocument, BadInputsAreRefusedWhole) {
    const DocCase cases[] = {
        {"good", R"({"ads_status":false,"ads_min_level":4294967297,"ads_intersitial_type":"x","extra":"y"})", true},
        {"empty object", "{}", true},
        {"not JSON", "{\"ads_status\": tru", false},
        {"array", "[1,2]", false},
        {"null value", R"({"ads_status":null})", false},
        {"float", R"({"extra":1.5})", false},
        {"nested", R"({"extra":{"a":1}})", false},
        {"text for an integer", R"({"ads_min_level":"5"})", false},
        {"integer for a boolean", R"({"ads_status":1})", false},
        {"boolean for text", R"({"ads_intersitial_type":true})", false},
        {"past 64 bits", R"({"ads_min_level":18446744073709551615})", false},
        {"oversized", "{\"extra\":\"" + std::string(300, 'x') + "\"}", false},
        {"beyond a double", R"({"extra":-1e400})", false},
    };
    for (const DocCase& c : cases) {
        services::ConfigValues values{{"kept", "1"}};
        std::string error;
        EXPECT_EQ(services::parseConfigDocument(c.text, 256, kDefaults, values, error), c.ok) << c.name;
        if (c.ok) {
            EXPECT_TRUE(error.empty()) << c.name;
        } else {
            EXPECT_FALSE(error.empty()) << c.name;
            EXPECT_EQ(values.count("kept"), 1u) << c.name << ": nothing of a bad document is used";
        }
    }
    services::ConfigValues values;
    std::string error;
    ASSERT_TRUE(services::parseConfigDocument(cases[0].text, 256, kDefaults, values, error));
    // The value is 2^32 + 1; cut to 32 bits it would read 1, the same as the default, so a loss of
    // the upper half would be easy to miss.
    EXPECT_EQ(ConfigValue(values["ads_min_level"]).LongValue(), 4294967297LL);
    EXPECT_FALSE(ConfigValue(values["ads_status"]).BooleanValue());

    // A number beyond a double is a number of the wrong kind, named, not a document that is not JSON.
    EXPECT_FALSE(services::parseConfigDocument(R"({"ads_status":true,"ads_min_level":1e400})", 256, kDefaults, values, error));
    EXPECT_EQ(error, "\"ads_min_level\" is number, not a boolean, integer or text");
}

// Services are made inside the tests as locals, so they are gone, and their store closed, before
// the destructor here removes the folder. The host is shared by all services of one test, and its
// frames are what the helpers run while they wait for a callback.
class RemoteService : public ::testing::Test {
protected:
    RemoteService() {
        // Process id and test name together keep tests apart when several test processes run at
        // once.
        dir = fs::temp_directory_path() / ("ballsort-remote-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Drops lines left by earlier tests, as some tests count the lines exactly.
        log().take();
    }
    ~RemoteService() override { fs::remove_all(dir); }

    // The clock is held by pointer, so a test moves time by changing its own variable, which must
    // outlive the service. Without one an empty function is passed. No way to set a damaged store
    // aside is given here; tests that need one build the service themselves.
    std::unique_ptr<RemoteConfigService> make(const ServicesSettings& settings, int64_t* clock = nullptr) {
        std::function<int64_t()> now;
        if (clock) now = [clock] { return *clock; };
        return std::make_unique<RemoteConfigService>(host.engine(), settings, dir / "remote.sqlite", now);
    }
    // Runs game frames until `done` holds or a few seconds of real time have passed.
    template <class Done>
    bool until(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            host.frames(1);
            // Gives the service's background work real time to get on; frames alone would pass in
            // a burst.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so that a condition met by the very last frame still counts.
        return done();
    }
    // Turns the callback into a return value. The status starts at -1, meaning no answer yet, and
    // the wait ends once it is 0 or more; if that never happens the expectation fails and the -1
    // is returned as a status.
    DependencyStatus check(RemoteConfig& config) {
        std::atomic<int> status{-1};
        config.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = int(s); });
        EXPECT_TRUE(until([&] { return status >= 0; }));
        return DependencyStatus(status.load());
    }
    // Like check(), but for a fetch: when no result comes in time the expectation fails and the
    // caller gets a default FetchTask.
    FetchTask fetch(RemoteConfig& config) {
        std::optional<FetchTask> got;
        config.FetchAsync(0, [&](const FetchTask& t) { got = t; });
        EXPECT_TRUE(until([&] { return got.has_value(); }));
        return got.value_or(FetchTask{});
    }
    std::string folder(const std::string& name) {
        fs::create_directory(dir / name);
        return (dir / name).string();
    }
    // Opening a FIFO to read waits until somebody opens it to write. Nobody does in these tests,
    // so code that opened it the plain way would hang.
    std::string fifo(const std::string& name) {
        EXPECT_EQ(::mkfifo((dir / name).c_str(), 0644), 0);
        return (dir / name).string();
    }
    std::string file(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the text is written out and the file closed at the end of
        // this statement, before the path is handed on.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }

    fs::path dir;
    HeadlessHost host;
};

TEST_F(RemoteService, NoSourceSucceedsWithNoOverrides) {
    auto config = make(ServicesSettings{});
    ASSERT_EQ(check(*config), DependencyStatus::Available);
    config->SetDefaults(kDefaults);
    const FetchTask t = fetch(*config);
    EXPECT_TRUE(t.IsCompleted);
    EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_TRUE(config->ActivateFetched());
    // Activation succeeded with nothing to apply, so the registered default still answers.
    EXPECT_EQ(config->GetValue("ads_min_level").LongValue(), 1);
}

TEST_F(RemoteService, FileSourceAndItsFailures) {
    ServicesSettings settings;
    // The oversized file has 412 bytes, so it fails by its size although its JSON is well formed.
    // The endless device has no size to go by, so a read without a limit would never finish.
    settings.fetchMaxBytes = 200;
    struct Case {
        const char* name;
        std::string source;
        bool ok;
    };
    const Case cases[] = {
        {"good", file("good.json", R"({"ads_min_level":6})"), true},
        {"missing", (dir / "none.json").string(), false},
        {"garbage", file("garbage.json", "\x01\x02 not json"), false},
        {"oversized", file("big.json", "{\"extra\":\"" + std::string(400, 'x') + "\"}"), false},
        {"wrong type", file("typed.json", R"({"ads_min_level":"six"})"), false},
        {"folder", folder("folder.json"), false},
        {"FIFO, never opened", fifo("fifo.json"), false},
        {"endless device", "/dev/zero", false},
    };
    for (const Case& c : cases) {
        settings.remoteConfigSource = c.source;
        // Each case begins with a new store, so neither values nor fetch times of the case before
        // can change the result.
        fs::remove(dir / "remote.sqlite");
        auto config = make(settings);
        ASSERT_EQ(check(*config), DependencyStatus::Available);
        config->SetDefaults(kDefaults);
        // Emptied after the check and right before the fetch, so that the single line expected
        // below belongs to the failed fetch.
        log().take();
        const FetchTask t = fetch(*config);
        EXPECT_EQ(t.IsCompleted, c.ok) << c.name;
        EXPECT_EQ(t.IsFaulted, !c.ok) << c.name;
        const ConfigInfo info = config->Info();
        EXPECT_EQ(info.lastFetchStatus, c.ok ? LastFetchStatus::Success : LastFetchStatus::Failure) << c.name;
        if (!c.ok) {
            EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Error) << c.name;
            EXPECT_FALSE(config->ActivateFetched()) << c.name;
            const auto lines = log().take();
            ASSERT_EQ(lines.size(), 1u) << c.name;
            EXPECT_EQ(lines[0].level, LogLevel::Error);
        }
        // Both outcomes expect the default 1: the good file's 6 has been fetched, but
        // ActivateFetched was called in the failing cases only.
        EXPECT_EQ(config->GetValue("ads_min_level").LongValue(), c.ok ? 1 : 1) << "nothing is active before activation";
    }
}

TEST_F(RemoteService, HttpSourceFromALoopbackServer) {
    LoopbackHttpServer server([](const std::string& method, const std::string&) {
        return HttpAnswer{200, R"({"ads_after":true})"};
    });
    // Answers after 1.5 seconds against a timeout of 0.5, so the fetch must give up first.
    LoopbackHttpServer slow([](const std::string&, const std::string&) { return HttpAnswer{200, "{}", 1.5}; });
    LoopbackHttpServer garbage([](const std::string&, const std::string&) { return HttpAnswer{200, "<html>oops</html>"}; });
    LoopbackHttpServer big([](const std::string&, const std::string&) {
        return HttpAnswer{200, "{\"extra\":\"" + std::string(5000, 'x') + "\"}"};
    });
    // The body is a valid empty document, so only the status 503 can make this fetch fail.
    LoopbackHttpServer failing([](const std::string&, const std::string&) { return HttpAnswer{503, "{}"}; });
    struct Case {
        const char* name;
        std::string url;
        bool ok;
    };
    const Case cases[] = {
        {"good", server.url("/config.json"), true},     {"slow", slow.url(), false},
        {"refused", LoopbackHttpServer::refusedUrl(), false}, {"garbage", garbage.url(), false},
        {"oversized", big.url(), false},                {"server error", failing.url(), false},
    };
    for (const Case& c : cases) {
        ServicesSettings settings;
        settings.remoteConfigSource = c.url;
        settings.fetchTimeoutSeconds = 0.5;
        // The oversized answer has 5012 bytes, well past this limit.
        settings.fetchMaxBytes = 1024;
        fs::remove(dir / "remote.sqlite");
        auto config = make(settings);
        ASSERT_EQ(check(*config), DependencyStatus::Available);
        config->SetDefaults({{"ads_after", false}});
        const auto started = std::chrono::steady_clock::now();
        const FetchTask t = fetch(*config);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << c.name << ": the timeout holds";
        EXPECT_EQ(t.IsCompleted, c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Error) << c.name;
        }
        // Called after failures too. The default is false and the good server sends true, so the
        // value read next equals c.ok only if a failed fetch changes nothing.
        config->ActivateFetched();
        EXPECT_EQ(config->GetValue("ads_after").BooleanValue(), c.ok) << c.name;
    }
}

TEST_F(RemoteService, ThrottledAfterTheAllowedFetchesUntilTheOldestLeavesTheWindow) {
    ServicesSettings settings;
    settings.throttleFetches = 2;
    settings.throttleWindowSeconds = 60;
    // Times are in milliseconds: fetches at 1,000,000 and 1,001,000 use up the two allowed, and
    // the third at 1,002,000 is refused until the first is 60 seconds old, at 1,060,000.
    int64_t now = 1'000'000;
    auto config = make(settings, &now);
    ASSERT_EQ(check(*config), DependencyStatus::Available);
    EXPECT_TRUE(fetch(*config).IsCompleted);
    now += 1000;
    EXPECT_TRUE(fetch(*config).IsCompleted);
    now += 1000;
    EXPECT_TRUE(fetch(*config).IsFaulted);
    const ConfigInfo info = config->Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(info.throttledEndTime, 1'000'000 + 60'000);

    // The count survives a restart of the game.
    config.reset();
    config = make(settings, &now);
    ASSERT_EQ(check(*config), DependencyStatus::Available);
    EXPECT_TRUE(fetch(*config).IsFaulted);
    // The first fetch has now left the window and only the one at 1,001,000 remains. The two
    // refused attempts at 1,002,000 must not count, or the window would still be full.
    now = 1'000'000 + 60'001;
    EXPECT_TRUE(fetch(*config).IsCompleted);
}

TEST_F(RemoteService, ActivatedValuesSurviveARestart) {
    ServicesSettings settings;
    settings.remoteConfigSource = file("doc.json", R"({"ads_intersitial_type":"house"})");
    {
        auto config = make(settings);
        ASSERT_EQ(check(*config), DependencyStatus::Available);
        config->SetDefaults(kDefaults);
        ASSERT_TRUE(fetch(*config).IsCompleted);
        ASSERT_TRUE(config->ActivateFetched());
    }
    // With the source taken away and no fetch below, "house" can only come from the store, where
    // it wins over the default "admob".
    settings.remoteConfigSource = "";
    auto config = make(settings);
    ASSERT_EQ(check(*config), DependencyStatus::Available);
    config->SetDefaults(kDefaults);
    EXPECT_EQ(config->GetValue("ads_intersitial_type").StringValue(), "house");
}

// A damaged store set aside as the desktop game does it: with a time stamp, its bytes kept.
services::SetAsideDamaged timeStamped() {
    // The new path tells the service where the damaged file went; an empty path means that the
    // move failed, with the reason in `error`.
    return [](const fs::path& file, std::string& error) {
        const MovedAside moved = moveDamagedFileAside(file);
        error = moved.error;
        return moved.ok() ? moved.to : fs::path();
    };
}

// Reads the file unchanged, blanks and line ends included, for a comparison byte by byte. A file
// that cannot be opened reads as an empty string.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The time stamp in the name is not known beforehand, so files are found by the part before it.
// Directory order is not fixed; callers check that there is exactly one before they use the first.
std::vector<fs::path> setAside(const fs::path& dir, const std::string& name) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(name + ".damaged-")) found.push_back(entry.path());
    return found;
}

// Makes `file` a database of `sql`, as another program (or an older game) might have left it.
void database(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ can only leave a function that returns void, so this one reports through the test
    // and not by a result.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(RemoteService, ADamagedStoreIsSetAsideWithATimeStampAndANewOneBegun) {
    ServicesSettings settings;
    settings.remoteConfigSource = file("doc.json", R"({"ads_intersitial_type":"house"})");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    // The three damages show at different depths: bytes that are no database at all, a sound
    // database whose table lacks the value column, and the right tables with rows that cannot be
    // read. In the last, the first page with the table definitions stays whole.
    const Case cases[] = {
        {"not a database", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(4096, 'Z'); }},
        {"another layout", [](const fs::path& f) { database(f, "CREATE TABLE active (key TEXT PRIMARY KEY)"); }},
        {"a page overwritten", [](const fs::path& f) {
             database(f, "CREATE TABLE active (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                         "CREATE TABLE fetches (at INTEGER NOT NULL);"
                         "INSERT INTO active VALUES ('ads_min_level', '3')");
             std::fstream bytes(f, std::ios::binary | std::ios::in | std::ios::out);
             bytes.seekp(4096 + 8);  // inside the second page's header
             bytes << std::string(64, '\xff');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files set aside by the case before would spoil the count of exactly one below.
        for (const fs::path& old : setAside(dir, "remote.sqlite")) fs::remove(old);
        fs::remove(dir / "remote.sqlite");
        c.damage(dir / "remote.sqlite");
        // Taken before the service touches the file, to compare with what ends up under the new
        // name.
        const std::string damaged = bytesOf(dir / "remote.sqlite");
        log().take();
        {
            auto config = std::make_unique<RemoteConfigService>(host.engine(), settings, dir / "remote.sqlite", nullptr,
                                                                timeStamped());
            ASSERT_EQ(check(*config), DependencyStatus::Available);
            const std::vector<fs::path> aside = setAside(dir, "remote.sqlite");
            ASSERT_EQ(aside.size(), 1u);
            // Compared inside EXPECT_TRUE, so a failure does not print thousands of raw bytes.
            EXPECT_TRUE(bytesOf(aside[0]) == damaged) << "the damaged bytes are kept";
            const auto lines = log().take();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].text.find(aside[0].string()), std::string::npos) << lines[0].text;
            config->SetDefaults(kDefaults);
            ASSERT_TRUE(fetch(*config).IsCompleted);
            ASSERT_TRUE(config->ActivateFetched());
        }
        // The new store keeps what is activated, as the old one did.
        auto config = make(ServicesSettings{});
        ASSERT_EQ(check(*config), DependencyStatus::Available);
        config->SetDefaults(kDefaults);
        EXPECT_EQ(config->GetValue("ads_intersitial_type").StringValue(), "house");
        EXPECT_EQ(setAside(dir, "remote.sqlite").size(), 1u);
    }
}

// The game over the desktop service: every start of the game scene logs the login event, whatever
// the store was (damaged) and whatever the server does (never answers within the game's time).
TEST(RemoteServiceInTheGame, EverySceneStartLogsTheLoginEvent) {
    // Three waits are nested here: a scene start gets 1.5 seconds, the fetch gives up after 2.5
    // and the server answers after 3. So neither an answer nor a timeout can come in time to help
    // a login event that waits for the fetch.
    LoopbackHttpServer silent([](const std::string&, const std::string&) { return HttpAnswer{200, "{}", 3}; });
    const fs::path dir = fs::temp_directory_path() / ("ballsort-remote-game-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "remote_config.sqlite", std::ios::binary) << std::string(4096, 'Z');
    ServicesSettings settings;
    settings.remoteConfigSource = silent.url();
    settings.fetchTimeoutSeconds = 2.5;  // longer than a scene start may wait for its login event
    {
        startFreshRun();
        MemoryPreferenceStore store;
        for (const auto& [key, value] : playedStore(4)) store.write(key, value);
        HeadlessHost host(60, &store);
        EngineHost& engine = host.engine();
        // Provided before the boot, so that the first scene start already works with this service
        // and its damaged store.
        engine.services().provide<RemoteConfig>(std::make_shared<RemoteConfigService>(
            engine, settings, dir / "remote_config.sqlite", nullptr, timeStamped()));
        GameBoot boot;
        boot.assets = fixtureAssets(kFixtureLevels);
        boot.records = &fixtureContainers();
        bootGame(engine, boot);
        int seen = 0;
        const auto logins = [&] {
            // Taking the events removes them from the recorder, so the count is carried in `seen`
            // across calls.
            for (const AnalyticsEvent& e : host.analytics().take()) seen += e.name == kLoginEvent;
            return seen;
        };
        const auto until = [&](auto done) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
            // `done` has to hold exactly: a second login event for one scene start would push the
            // count past the expected number and fail the wait.
            while (!done() && std::chrono::steady_clock::now() < end) {
                host.frames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return done();
        };
        ASSERT_TRUE(until([&] { return logins() == 1; })) << "no login with a damaged store";
        // Five more scene starts, each with a fetch that hangs on the server.
        for (int start = 2; start <= 6; ++start) {
            // The level goes 4, 5, 4, 5, 4 over the starts 2 to 6, written before the scene loads
            // so that the new scene reads it.
            store.write("level", 4 + start % 2);
            engine.loadScene(0);
            EXPECT_TRUE(until([&] { return logins() == start; }))
                << "scene start " << start << ": " << seen << " login events";
        }
        // Set aside once in six scene starts: the store begun in its place is kept.
        EXPECT_EQ(setAside(dir, "remote_config.sqlite").size(), 1u);
    }
    // Outside the block, when the host and the service with its open store are gone.
    fs::remove_all(dir);
}

TEST_F(RemoteService, AStoreThatCannotBeOpenedFailsTheDependencyCheck) {
    file("remote.sqlite", std::string(4096, 'Z'));  // not a database, and no way given to set it aside
    // The same bytes as the first case of the set-aside test, but without a function to move them,
    // so the check reports the failure and does not begin a new store.
    auto config = make(ServicesSettings{});
    EXPECT_EQ(check(*config), DependencyStatus::UnavailableStoreNotOpened);
    EXPECT_STREQ(dependencyStatusName(DependencyStatus::UnavailableStoreNotOpened), "UnavailableStoreNotOpened");
}

// A FIFO in the store's place is never opened (SQLite's first read of it would wait for good): it
// is set aside as a damaged store is, still a FIFO under its new name, and a new store begins;
// with no way to set it aside, the check fails at once. One line says what stood there.
TEST_F(RemoteService, AFifoInTheStoresPlaceIsSetAsideUnopened) {
    for (const bool canSetAside : {true, false}) {
        SCOPED_TRACE(canSetAside ? "set aside" : "no way to set it aside");
        ASSERT_EQ(::mkfifo((dir / "remote.sqlite").c_str(), 0644), 0);
        log().take();
        {
            // Built in its own block so that the service is gone before the log and the folder are
            // looked at.
            auto config = std::make_unique<RemoteConfigService>(host.engine(), ServicesSettings{}, dir / "remote.sqlite",
                                                                nullptr, canSetAside ? timeStamped() : nullptr);
            EXPECT_EQ(check(*config), canSetAside ? DependencyStatus::Available
                                                  : DependencyStatus::UnavailableStoreNotOpened);
        }
        const auto lines = log().take();
        // At least one, as further lines may follow; the first must name the FIFO.
        ASSERT_GE(lines.size(), 1u);
        EXPECT_NE(lines[0].text.find("is a FIFO, not a regular file"), std::string::npos) << lines[0].text;
        const std::vector<fs::path> aside = setAside(dir, "remote.sqlite");
        ASSERT_EQ(aside.size(), canSetAside ? 1u : 0u);
        // When it could not be moved, it must still stand in its old place, untouched.
        const fs::path fifo = canSetAside ? aside[0] : dir / "remote.sqlite";
        // Reads the type without opening the file, which would wait here as well.
        EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
        // Empties the folder for the second round, where mkfifo would fail on a name that is still
        // taken.
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    }
}

}  // namespace
}  // namespace bs::test
