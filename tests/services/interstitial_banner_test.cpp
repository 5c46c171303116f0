// Banner and interstitial ads: the interstitial's gates as one table over levels and settings, the
// banner's gates and log lines, the persistent holder across reloads, the two moments of an offer.
#include "services_test_support.h"

namespace bs::test {
namespace {

using services::AdKind;
using services::AdState;

struct GateCase {
    const char* name;
    int32_t level;
    int32_t hasRated;
    int32_t minLevel;
    const char* type;
    bool bypass;
    bool loaded;
    bool shown;
    const char* line;  // a line the offer logs, "" for none
};

class InterstitialGates : public ::testing::TestWithParam<GateCase> {};

TEST_P(InterstitialGates, DecideTheOffer) {
    const GateCase& c = GetParam();
    auto prefs = playedStore(c.level);
    prefs["hasRated"] = c.hasRated;
    ServicesRun run(prefs);
    if (c.loaded) {
        ASSERT_TRUE(run.ads().loaded(AdKind::Interstitial));
    }
    run.frames(2);
    AppConstants::ads_min_level = c.minLevel;
    AppConstants::ads_intersitial_type = c.type;
    GameManager& gm = run.gm();
    gm.bypassIntersitial = c.bypass;
    log().take();
    const size_t interstitials = run.adsOf(AdKind::Interstitial).size();

    gm.ShowInterstitialAd();
    EXPECT_EQ(run.fullScreen() == AdScreen::FullScreen::Interstitial, c.shown);
    if (*c.line) {
        EXPECT_TRUE(run.logged(c.line)) << c.line;
    }
    if (c.bypass && !c.shown) {
        EXPECT_EQ(gm.bypassIntersitial, c.level < 3 || c.level < c.minLevel);
    }
    // Not loaded: the pending load is replaced by a fresh one.
    const bool freshLoad = !c.shown && !c.loaded && run.logged("Interstitial ad is not ready yet.");
    EXPECT_EQ(run.adsOf(AdKind::Interstitial).size(), interstitials + (freshLoad ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Table, InterstitialGates,
    ::testing::Values(
        GateCase{"level0", 0, 1, 2, "admob", false, true, false, ""},
        GateCase{"level2", 2, 1, 0, "admob", false, true, false, ""},
        GateCase{"level3RatePrompt", 3, 0, 2, "admob", false, true, false, ""},
        GateCase{"level3Rated", 3, 1, 2, "admob", false, true, true, "intersitial type:admob"},
        GateCase{"level7RatePrompt", 7, 0, 2, "admob", false, true, false, ""},
        GateCase{"level4", 4, 0, 2, "admob", false, true, true, "Showing the network's interstitial ad."},
        GateCase{"belowMinimum", 4, 0, 5, "admob", false, true, false, "ad bypassed min level :5"},
        GateCase{"atMinimum", 5, 0, 5, "admob", false, true, true, ""},
        GateCase{"bypassed", 4, 0, 2, "admob", true, true, false, ""},
        GateCase{"otherNetwork", 4, 0, 2, "Admob", false, true, false, "intersitial type:Admob"},
        GateCase{"blanksAround", 4, 0, 2, " admob", false, true, false, ""},
        GateCase{"notLoaded", 4, 0, 2, "admob", false, false, false, "Interstitial ad is not ready yet."}),
    [](const auto& info) { return std::string(info.param.name); });

int interstitialShows(ServicesRun& run) {
    int shows = 0;
    for (const auto& r : run.adsOf(AdKind::Interstitial)) shows += r.shows;
    return shows;
}

TEST(Interstitial, ALoadedAdIsCarriedToTheNextSceneStartAndShownThere) {
    ServicesRun run(playedStore(5), true);
    run.frames(3);
    EXPECT_EQ(run.adsOf(AdKind::Interstitial).back().state, AdState::Loaded);
    // "ads_after" true: the scene start offers right after InitAds, which keeps the loaded ad.
    AppConstants::showIntersitiaInSceneLoaded = true;
    log().take();
    run.reloadAt(5);
    EXPECT_TRUE(run.logged("Interstitial ad kept loaded from the previous scene."));
    EXPECT_FALSE(run.logged("Interstitial ad is not ready yet."));
    EXPECT_EQ(run.count("Requesting Interstitial Ad."), 0);
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::Interstitial);
    EXPECT_EQ(run.adsOf(AdKind::Interstitial).size(), 1u);
}

// Four scene starts with every load filling: the first uses the built-in settings (no offer at a
// scene start), each later one shows the interstitial loaded since the last close.
TEST(Interstitial, EverySceneStartAfterTheFirstShowsOneWithAdsAfter) {
    ServicesRun run(playedStore(5), true);
    for (int start = 2; start <= 4; ++start) {
        run.frames(3);
        AppConstants::showIntersitiaInSceneLoaded = true;  // as the remote "ads_after" (each fetch copies it)
        run.reloadAt(6 + start);  // 8, 9, 10: no rate prompt
        EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::Interstitial) << "scene start " << start;
        ASSERT_TRUE(run.ads().closed());
    }
    EXPECT_EQ(interstitialShows(run), 3);
}

TEST(Interstitial, OfferedAtLevelEndWithAdsAfterFalse) {
    ServicesRun run(playedStore(5), true);
    run.frames(3);
    run.reloadAt(6);  // the scene start makes no offer
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::None);
    run.gm().LevelIsFinished();
    run.host->advance(0.7f);
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::Interstitial);
}

// The pacing of "ads_interstitial_min_seconds" and "ads_interstitial_every_n_levels": levels played
// one after another for so many seconds each, offers at level end, every load filling.
struct PacingCase {
    const char* name;
    int32_t minSeconds, everyNLevels;
    std::vector<float> playSeconds;  // per level, before it ends
    std::vector<bool> shown;         // per level end
};

void PrintTo(const PacingCase& c, std::ostream* out) { *out << c.name; }

class InterstitialPacingTable : public ::testing::TestWithParam<PacingCase> {};

TEST_P(InterstitialPacingTable, ShowsOnlyWhenEnoughPlayAndLevelsHavePassed) {
    const PacingCase& c = GetParam();
    ServicesRun run(playedStore(12), true);
    for (size_t i = 0; i < c.playSeconds.size(); ++i) {
        SCOPED_TRACE("level end " + std::to_string(i + 1));
        run.reloadAt(12 + int32_t(i));  // 12 to 17: no rate prompt
        run.frames(1);
        // As the remote values would set them (each scene start's fetch completion copies them).
        AppConstants::ads_interstitial_min_seconds = c.minSeconds;
        AppConstants::ads_interstitial_every_n_levels = c.everyNLevels;
        run.host->advance(c.playSeconds[i]);
        ASSERT_EQ(run.adsOf(AdKind::Interstitial).back().state, AdState::Loaded);
        log().take();
        run.gm().LevelIsFinished();
        run.host->advance(0.7f);
        const bool shown = run.fullScreen() == AdScreen::FullScreen::Interstitial;
        EXPECT_EQ(shown, c.shown[i]);
        if (!shown) {
            EXPECT_EQ(run.adsOf(AdKind::Interstitial).back().state, AdState::Loaded) << "kept for a later offer";
            continue;
        }
        ASSERT_TRUE(run.ads().closed());
        run.frames(3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, InterstitialPacingTable,
    ::testing::Values(PacingCase{"defaultsChangeNothing", 0, 1, {1, 1, 1}, {true, true, true}},
                      PacingCase{"everySecondLevel", 0, 2, {1, 1, 1, 1}, {false, true, false, true}},
                      PacingCase{"thirtySecondsOfPlay", 30, 1, {5, 30, 5, 5, 25}, {false, true, false, false, true}},
                      PacingCase{"bothMustHold", 20, 2, {15, 10, 1, 1}, {false, true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InterstitialPacing, ComesFromTheRemoteValues) {
    ServicesRun run(playedStore(12), false, false);
    run.script->served = {{"ads_interstitial_min_seconds", "45"}, {"ads_interstitial_every_n_levels", "3"}};
    run.launch();
    EXPECT_EQ(AppConstants::ads_interstitial_every_n_levels, 1);
    run.reloadAt(12);  // the registered defaults are copied
    run.frames(2);
    EXPECT_EQ(AppConstants::ads_interstitial_min_seconds, 0);
    EXPECT_EQ(AppConstants::ads_interstitial_every_n_levels, 1);
    run.reloadAt(12);  // the fetched values, activated by the last completion
    run.frames(2);
    EXPECT_EQ(AppConstants::ads_interstitial_min_seconds, 45);
    EXPECT_EQ(AppConstants::ads_interstitial_every_n_levels, 3);
}

TEST(Interstitial, ClosedAdIsReplacedAtOnceAndGameTimeWaitsWhileItShows) {
    ServicesRun run(playedStore(5), true);
    run.frames(3);
    run.gm().ShowInterstitialAd();
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::Interstitial);
    EXPECT_TRUE(run.engine().gameTimePaused());
    const double t = run.engine().preciseTime();
    run.frames(10);
    EXPECT_EQ(run.engine().preciseTime(), t);
    log().take();
    ASSERT_TRUE(run.ads().closed());
    run.frames(1);
    EXPECT_FALSE(run.engine().gameTimePaused());
    EXPECT_TRUE(run.logged("HandleAdClosed event received"));
    EXPECT_TRUE(run.logged("Requesting Interstitial Ad."));
    EXPECT_EQ(run.adsOf(AdKind::Interstitial).back().state, AdState::Loading);
}

TEST(Interstitial, OneHolderForTheRunWithItsTestModeTakenAtTheFirstLoad) {
    ServicesRun run(playedStore(5));
    AdHelper* first = run.holder();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->testMode);
    AppConstants::ads_test_mode = true;  // as a later fetch completion would set it
    run.reloadAt(5);
    EXPECT_TRUE(run.gm().testMode);
    EXPECT_EQ(run.adsOf(AdKind::Interstitial).back().unit, ServicesSettings{}.interstitialUnit.production);
    EXPECT_EQ(run.adsOf(AdKind::Rewarded).back().unit, ServicesSettings{}.rewardedUnit.test);
    run.reloadAt(6);
    EXPECT_EQ(run.holder(), first);
    EXPECT_EQ(run.engine().scene().findComponents<AdHelper>().size(), 2u);  // the holder and this scene's inert copy
    const auto interstitials = run.adsOf(AdKind::Interstitial);
    // A load still running at a scene start is replaced by a fresh one (nothing fills in this run).
    for (size_t i = 0; i + 1 < interstitials.size(); ++i) EXPECT_EQ(interstitials[i].state, AdState::Destroyed);
}

TEST(Interstitial, MissingHolderSaysSo) {
    ServicesRun run(playedStore(5));
    run.engine().scene().destroy(&run.holder()->object());
    run.gm().RequestAndLoadInterstitialAd();
    run.gm().ShowInterstitialAd();
    run.gm().DestroyInterstitialAd();
    int errors = 0;
    for (const LogLine& l : log().lines()) errors += l.level == LogLevel::Error && l.text == "unable call intersitial object";
    EXPECT_EQ(errors, 3);
}

TEST(Banner, GatesAndLogLines) {
    struct Case {
        int32_t level;
        int32_t minLevel;
        bool enabled;
        const char* line;
        bool requested;
    };
    const Case cases[] = {
        {1, 2, true, "banner ad bypassed min level :2", false},
        {2, 2, true, "Requesting Banner Ad.", true},
        {5, 7, true, "banner ad bypassed min level :7", false},
        {5, 2, false, "Banner disabled", false},
    };
    for (const Case& c : cases) {
        ServicesRun run(playedStore(c.level));
        AppConstants::ads_min_level = c.minLevel;
        AppConstants::bannerEnabled = c.enabled;
        run.gm().DestroyBannerAd();
        log().take();
        run.gm().RequestBannerAd();
        EXPECT_TRUE(run.logged(c.line)) << c.line;
        EXPECT_EQ(run.gm().bannerView != nullptr, c.requested);
    }
}

TEST(Banner, OneBannerPerSceneFromATestOrProductionUnitAndTheForwardedEvents) {
    ServicesRun run(playedStore(4));
    int loaded = 0, failed = 0;
    run.gm().OnAdLoadedEvent.add([&] { ++loaded; });
    run.gm().OnAdFailedToLoadEvent.add([&] { ++failed; });
    auto banners = run.adsOf(AdKind::Banner);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].unit, ServicesSettings{}.bannerUnit.production);
    EXPECT_EQ(banners[0].requests.at(0).childDirected, AdRequest::ChildDirected::Yes);
    EXPECT_TRUE(banners[0].requests[0].testDevices.empty());
    ASSERT_TRUE(run.ads().loaded(AdKind::Banner));
    EXPECT_EQ(loaded, 0);  // reaches the controller on the next frame, on the game thread
    run.frames(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(run.ads().screen().banner);

    // A new scene destroys the old banner; in test mode the new one uses the test unit and request.
    AppConstants::ads_test_mode = true;
    run.reloadAt(4);
    banners = run.adsOf(AdKind::Banner);
    EXPECT_EQ(banners[0].state, AdState::Destroyed);
    EXPECT_EQ(banners[1].unit, ServicesSettings{}.bannerUnit.test);
    const AdRequest& r = banners[1].requests.at(0);
    EXPECT_EQ(r.testDevices, (std::vector<std::string>{"SIMULATOR", ServicesSettings{}.requestTestDevice}));
    EXPECT_EQ(r.keywords, std::vector<std::string>{ServicesSettings{}.requestKeyword});
    EXPECT_EQ(r.childDirected, AdRequest::ChildDirected::No);
    EXPECT_EQ(run.ads().requestConfiguration().testDeviceIds,
              (std::vector<std::string>{"SIMULATOR", ServicesSettings{}.developerTestDevice}));
}

TEST(Banner, TutorialAndAllFinishedScenesBringNoAds) {
    for (const auto& prefs : {freshStore(), playedStore(600)}) {
        ServicesRun run(prefs);
        run.frames(2);
        EXPECT_TRUE(run.ads().records().empty());
        EXPECT_EQ(run.ads().initializations(), 0);
    }
}

}  // namespace
}  // namespace bs::test
