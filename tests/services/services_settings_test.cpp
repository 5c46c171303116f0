// The services settings file: overrides of the built-in defaults, and one clear line naming each
// bad field while the rest of the file still counts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "backends/services/settings_file.h"
#include "platform/log.h"

namespace bs::test {
namespace {

TEST(ServicesSettingsFile, FieldsOverrideTheDefaults) {
    ServicesSettings s;
    const auto errors = services::applySettingsText(R"({"banner_unit":"prod/b","banner_unit_test":"test/b",
        "package_id":"org.example.sort","remote_config_source":"https://config.example/ballsort.json",
        "analytics_upload_url":"https://collect.example/events","ad_fill_rate":0.5,"ad_load_seconds":2,
        "throttle_fetches":3,"fetch_max_bytes":4096,"store_web_url":"https://store.example/ballsort",
        "analytics_database":"game_2","analytics_table":"level_events",
        "analytics_user":"writer","analytics_password":"pw","analytics_compress":false})",
                                                    s);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(s.bannerUnit.production, "prod/b");
    EXPECT_EQ(s.bannerUnit.test, "test/b");
    EXPECT_EQ(s.storeLink(), "market://details?id=org.example.sort");
    EXPECT_EQ(s.storeWebPage(), "https://store.example/ballsort");
    EXPECT_EQ(ServicesSettings{}.storeWebPage(), "https://play.google.com/store/apps/details?id=com.ballsort3d.game");
    EXPECT_EQ(s.remoteConfigSource, "https://config.example/ballsort.json");
    EXPECT_EQ(s.analyticsUploadUrl, "https://collect.example/events");
    EXPECT_EQ(s.adFillRate, 0.5);
    EXPECT_EQ(s.adLoadSeconds, 2);
    EXPECT_EQ(s.throttleFetches, 3);
    EXPECT_EQ(s.fetchMaxBytes, 4096);
    EXPECT_EQ(s.analyticsDatabase, "game_2");
    EXPECT_EQ(s.analyticsTable, "level_events");
    EXPECT_EQ(s.analyticsUser, "writer");
    EXPECT_EQ(s.analyticsPassword, "pw");
    EXPECT_FALSE(s.analyticsCompress);
    EXPECT_EQ(s.rewardedUnit.production, ServicesSettings{}.rewardedUnit.production);
}

TEST(ServicesSettingsFile, BadInputsNameTheirField) {
    struct Case {
        const char* text;
        const char* error;  // expected start of the one error line
    };
    const Case cases[] = {
        {"{\"package_id\": 12}", "field \"package_id\" must be text"},
        {"{\"ad_fill_rate\": 1.5}", "field \"ad_fill_rate\" must be a number from 0 to 1"},
        {"{\"fetch_max_bytes\": \"big\"}", "field \"fetch_max_bytes\" must be a whole number"},
        {"{\"banner_unit_tset\": \"x\"}", "unknown field \"banner_unit_tset\""},
        {"{\"store_web_url\": \"http://store.example\"}", "field \"store_web_url\" must be an https:// address"},
        {"{\"store_web_url\": \"javascript:alert(1)\"}", "field \"store_web_url\" must be an https:// address"},
        {"{\"package_id\": \"a\",", "is not JSON"},
        {"[1]", "is not a JSON object"},
        // Written into the upload's query: a name only, never SQL.
        {"{\"analytics_table\": \"events FORMAT CSV; DROP TABLE x\"}", "field \"analytics_table\" must be a name"},
        {"{\"analytics_database\": \"1db\"}", "field \"analytics_database\" must be a name"},
        {"{\"analytics_compress\": 1}", "field \"analytics_compress\" must be true or false"},
    };
    for (const Case& c : cases) {
        ServicesSettings s;
        const auto errors = services::applySettingsText(c.text, s);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        EXPECT_EQ(s.packageId, ServicesSettings{}.packageId) << c.text;
        EXPECT_EQ(s.adFillRate, ServicesSettings{}.adFillRate) << c.text;
        EXPECT_EQ(s.analyticsTable, ServicesSettings{}.analyticsTable) << c.text;
    }
    ServicesSettings s;
    services::applySettingsText(R"({"package_id": 5, "request_keyword": "sorting"})", s);
    EXPECT_EQ(s.requestKeyword, "sorting");  // the good fields of a file with a bad one still count
}

// A number beyond a double (the JSON reader alone would refuse the whole file for it) fails only its
// own field, with one line naming it; text that merely looks like one is text.
TEST(ServicesSettingsFile, AHugeNumberFailsOnlyItsField) {
    struct Case {
        const char* text;
        const char* error;  // start of the one error line, or "" for none
    };
    const Case cases[] = {
        {R"({"fetch_timeout_seconds": 1e400, "package_id": "x"})", "field \"fetch_timeout_seconds\" must be a number"},
        {R"({"package_id": "x", "ad_load_seconds": -1E+400})", "field \"ad_load_seconds\" must be a number"},
        {R"({"fetch_max_bytes": 123456789e300, "package_id": "x"})", "field \"fetch_max_bytes\" must be a whole number"},
        {R"({"package_id": "x", "throttle_fetches": -0.5e999})", "field \"throttle_fetches\" must be a whole number"},
        {R"({"package_id": "x", "ad_load_seconds": 1e-400})", ""},  // too small to tell from 0: it is 0
    };
    for (const Case& c : cases) {
        ServicesSettings s;
        const auto errors = services::applySettingsText(c.text, s);
        EXPECT_EQ(s.packageId, "x") << c.text;
        if (!*c.error) {
            EXPECT_TRUE(errors.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find("its default is used"), std::string::npos) << errors[0];
        EXPECT_EQ(s.fetchTimeoutSeconds, ServicesSettings{}.fetchTimeoutSeconds);
        EXPECT_EQ(s.fetchMaxBytes, ServicesSettings{}.fetchMaxBytes);
    }
    ServicesSettings s;
    EXPECT_TRUE(services::applySettingsText(R"({"package_id": "1e400 \" 1e400", "request_keyword": "-1e999"})", s).empty());
    EXPECT_EQ(s.packageId, "1e400 \" 1e400");
    EXPECT_EQ(s.requestKeyword, "-1e999");
}

// Whatever stands at the settings path, the game starts: a folder, a FIFO, an endless device or a
// runaway file is one line naming the path and all defaults, read without waiting and without
// reading more than the limit.
TEST(ServicesSettingsFile, OnlyARegularFileWithinTheLimitIsRead) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ballsort-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.json");
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "zero.json");
    const std::string good = R"({"package_id": "org.example.sort"})";
    std::ofstream(dir / "large.json") << good << std::string(services::kMaxSettingsBytes - good.size() + 1, ' ');
    std::ofstream(dir / "at_limit.json") << good << std::string(services::kMaxSettingsBytes - good.size(), ' ');
    struct Case {
        const char* name;
        bool required;
        const char* error;  // "" when the file is read without a word
    };
    const Case cases[] = {
        {"folder.json", false, "is a folder, not a file"},
        {"fifo.json", false, "is a FIFO, not a regular file"},
        {"zero.json", false, "is a character device, not a regular file"},
        {"large.json", false, "is 65537 bytes, more than the limit of 65536 bytes"},
        {"missing.json", true, "no such file"},
        {"missing.json", false, ""},
        {"at_limit.json", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().take();
        const ServicesSettings s = services::readServicesSettings(dir / c.name, c.required);
        const auto lines = log().take();
        EXPECT_EQ(s.packageId, std::string(c.name) == "at_limit.json" ? "org.example.sort" : ServicesSettings{}.packageId);
        if (!*c.error) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_EQ(lines[0].text, "services settings " + (dir / c.name).string() + ": " + c.error +
                                     "; the built-in defaults are used");
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bs::test
