// The advertising settings over scene starts and runs: the first start of a run uses the built-in
// defaults, a fetch's completion copies the values active before it and then activates the fetched
// ones, the 32-bit narrowing of "ads_min_level", the outcome lines of every fetch ending, the
// dependency check's failure, and the login event once per scene start.
#include "services_test_support.h"

namespace bs::test {
namespace {

using services::FetchOutcome;

TEST(RemoteSettings, FirstStartOfARunUsesTheBuiltInDefaultsThenTheFetchedOnes) {
    ServicesRun run(playedStore(1));
    run.script->served = {{"ads_min_level", "7"}, {"ads_after", "true"}};
    run.frames(1);  // the dependency check reports the services available
    EXPECT_TRUE(AppConstants::isServicesInitialized);
    EXPECT_EQ(AppConstants::ads_min_level, 2);
    EXPECT_TRUE(run.logged("banner ad bypassed min level :2"));
    EXPECT_EQ(run.script->fetches, 0);  // the flag was still false when this scene started

    run.reloadAt(1);  // second start: a fetch; its completion copies the registered defaults
    run.frames(1);
    EXPECT_EQ(run.script->fetches, 1);
    EXPECT_TRUE(run.logged("Fetch completed successfully!"));
    EXPECT_TRUE(run.logged("FetchComplete done"));
    EXPECT_EQ(AppConstants::ads_min_level, 1);
    EXPECT_FALSE(AppConstants::showIntersitiaInSceneLoaded);

    log().take();
    run.reloadAt(1);  // third start: index 1 now gets its banner; this completion copies the served values
    EXPECT_TRUE(run.logged("Requesting Banner Ad."));
    run.frames(1);
    EXPECT_EQ(AppConstants::ads_min_level, 7);
    EXPECT_TRUE(AppConstants::showIntersitiaInSceneLoaded);
    EXPECT_TRUE(run.logged("Services showIntersitiaInSceneLoaded: True, Services advertiseEnabled: True, Services "
                           "ads_test_mode: False, Services bannerEnabled: True, Services ads_intersitial_type: admob, "
                           "Services ads_min_level: 7"));

    // A new run starts from the built-in defaults; its first fetch completion copies the values
    // the service kept from the last run, not the registered defaults.
    run.launch();
    run.frames(1);
    EXPECT_EQ(AppConstants::ads_min_level, 2);
    run.reloadAt(1);
    run.frames(1);
    EXPECT_EQ(AppConstants::ads_min_level, 7);
}

TEST(RemoteSettings, MinimumLevelKeepsTheLow32Bits) {
    const std::pair<const char*, int32_t> cases[] = {
        {"4294967297", 1}, {"4294967301", 5}, {"2147483648", -2147483647 - 1}, {"-1", -1}, {"12", 12}};
    for (const auto& [served, expected] : cases) {
        ServicesRun run(playedStore(1));
        run.script->served = {{"ads_min_level", served}};
        run.frames(1);
        run.reloadAt(1);
        run.frames(1);
        run.reloadAt(1);
        run.frames(1);
        EXPECT_EQ(AppConstants::ads_min_level, expected) << served;
    }
}

TEST(RemoteSettings, EveryFetchEndingLogsItsLinesAndActivatesOnlyOnSuccess) {
    struct Case {
        FetchOutcome outcome;
        const char* outcomeLine;
        const char* statusLine;  // "" for none
    };
    const Case cases[] = {
        {FetchOutcome::Ok, "Fetch completed successfully!", ""},
        {FetchOutcome::Fail, "Fetch encountered an error.", "Fetch failed for unknown reason"},
        {FetchOutcome::Cancel, "Fetch canceled.", ""},
        {FetchOutcome::Pending, "Fetch completed successfully!", "Latest Fetch call still pending."},
        {FetchOutcome::Throttle, "Fetch encountered an error.", ""},
    };
    for (const Case& c : cases) {
        ServicesRun run(playedStore(1));
        run.script->served = {{"ads_intersitial_type", "other"}};
        run.script->fetch = c.outcome;
        run.frames(1);
        run.reloadAt(1);
        run.frames(1);
        run.reloadAt(1);
        run.frames(1);
        EXPECT_EQ(run.count(c.outcomeLine), 2) << c.outcomeLine;
        if (*c.statusLine) {
            EXPECT_EQ(run.count(c.statusLine), 2) << c.statusLine;
        }
        if (c.outcome == FetchOutcome::Throttle) {
            bool throttled = false;
            for (const auto& line : run.infos()) throttled |= line.rfind("Fetch throttled until 2026-01-01", 0) == 0 ||
                                                              line.rfind("Fetch throttled until 2025-12-31", 0) == 0;
            EXPECT_TRUE(throttled);
        }
        EXPECT_EQ(run.count("FetchComplete done"), 2);
        // Only a success activates: the served text reaches the settings at the second completion.
        EXPECT_EQ(AppConstants::ads_intersitial_type, c.outcome == FetchOutcome::Ok ? "other" : "admob");
        // Failures copy the values already in force: the registered defaults.
        EXPECT_EQ(AppConstants::ads_min_level, 1);
    }
}

// The served text is logged whole: a NUL or newline in it would end or split the line.
TEST(RemoteSettings, ControlCharactersOfARemoteTextAreLoggedEscaped) {
    ServicesRun run(playedStore(1));
    run.script->served = {{"ads_intersitial_type", std::string("ad\0mob\nx", 8)}};
    run.frames(1);
    run.reloadAt(1);
    run.frames(1);
    run.reloadAt(1);
    run.frames(1);
    EXPECT_EQ(AppConstants::ads_intersitial_type, std::string("ad\0mob\nx", 8));  // the value itself is kept
    EXPECT_TRUE(run.logged("Services showIntersitiaInSceneLoaded: False, Services advertiseEnabled: True, Services "
                           "ads_test_mode: False, Services bannerEnabled: True, Services ads_intersitial_type: "
                           "ad\\x00mob\\x0ax, Services ads_min_level: 1"));
}

TEST(RemoteSettings, UnavailableServicesKeepTheBuiltInDefaultsAndTryAgainAtEveryStart) {
    ServicesRun run(playedStore(1), false, false);
    run.script->dependenciesOk = false;
    run.launch();
    run.frames(1);
    run.reloadAt(1);
    run.frames(1);
    EXPECT_FALSE(AppConstants::isServicesInitialized);
    EXPECT_EQ(run.script->fetches, 0);
    EXPECT_TRUE(run.loggedError("Could not resolve all services dependencies: UnavailableStoreNotOpened"));
    EXPECT_TRUE(run.host->analytics().take().empty());  // no login event

    run.script->dependenciesOk = true;
    run.reloadAt(1);
    run.frames(1);
    EXPECT_TRUE(AppConstants::isServicesInitialized);
    EXPECT_EQ(run.script->fetches, 0);  // fetches begin at the following start
    run.reloadAt(1);
    EXPECT_EQ(run.script->fetches, 1);
}

TEST(RemoteSettings, LoginOncePerSceneStartAndLateCompletionsStillCopied) {
    ServicesRun run(playedStore(1));
    run.script->served = {{"ads_banner", "false"}};
    run.frames(1);
    run.reloadAt(1);
    run.reloadAt(1);  // starts a fetch; its helper is gone before the completion arrives
    run.engine().scene().destroy(run.engine().scene().find("ServicesHelper"));
    run.frames(1);
    EXPECT_FALSE(AppConstants::bannerEnabled);
    run.reloadAt(1);
    run.frames(1);
    int logins = 0;
    for (const AnalyticsEvent& e : run.host->analytics().take()) logins += e.name == kLoginEvent;
    EXPECT_EQ(logins, 4);
    EXPECT_FALSE(AppConstants::bannerEnabled);
    EXPECT_EQ(run.gm().bannerView, nullptr);  // the scene start asks for no banner while it is off
}

TEST(RemoteSettings, LevelFinishEventsCarryTheZeroBasedIndexAndTheTime) {
    ServicesRun run(playedStore(0));
    run.host->analytics().take();
    run.gm().fbh->LogLevelUp(0, 12.5f);
    const auto events = run.host->analytics().take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, kLevelUpEvent);
    EXPECT_EQ(std::get<int64_t>(events[0].parameters.at(0).second), 0);
    EXPECT_EQ(events[1].name, "level_finish_0");
    EXPECT_EQ(std::get<std::string>(events[1].parameters.at(0).second), "12.5");
    EXPECT_TRUE(run.logged("level_0 ,time:12.5"));
}

}  // namespace
}  // namespace bs::test
