// The services settings file: overrides of the built-in defaults, and one clear line naming each
// bad field while the rest of the file still counts.
#include <gtest/gtest.h>

#include "backends/services/settings_file.h"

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

}  // namespace
}  // namespace bs::test
