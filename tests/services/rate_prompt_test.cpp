// The rate prompt: accepting opens the store link from the settings, stores "hasRated" and closes
// the panel; while not accepted, rate levels get no interstitial.
#include "services_test_support.h"

namespace bs::test {
namespace {

// The runs start with "hasRated" at 0 and go through RateYes; the first two tests then compare
// what the host opened and what the store kept, the third which full-screen ad shows. Where
// settings matter, they are provided only after the run is up, so the expected links also show
// that RateYes works with the settings present when it is called.
TEST(RatePrompt, AcceptingOpensTheStoreOnceAndForAll) {
    auto prefs = playedStore(3);
    prefs["hasRated"] = 0;
    ServicesRun run(prefs);
    ServicesSettings settings;
    settings.packageId = "org.example.sorted";
    run.engine().services().provide<ServicesSettings>(std::make_shared<ServicesSettings>(settings));
    run.gm().UiRateUs->setActive(true);
    run.gm().RateYes();
    EXPECT_EQ(run.host->urls().opened, std::vector<std::string>{"market://details?id=org.example.sorted"});
    EXPECT_EQ(run.store.read("hasRated", 0), 1);
    EXPECT_FALSE(run.gm().UiRateUs->activeSelf());
}

// A desktop or a browser has no "market:" handler: the store's web page opens instead.
TEST(RatePrompt, WithoutAStoreAppOpensTheStoresWebPage) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "https://play.google.com/store/apps/details?id=org.example.sorted"},
        {"https://store.example/sorted", "https://store.example/sorted"},
    };
    // An empty storeWebUrl gives the address built from the package id; one that is set is opened
    // as it stands.
    for (const auto& [webUrl, opened] : cases) {
        auto prefs = playedStore(3);
        prefs["hasRated"] = 0;
        ServicesRun run(prefs);
        ServicesSettings settings;
        settings.packageId = "org.example.sorted";
        settings.storeWebUrl = webUrl;
        run.engine().services().provide<ServicesSettings>(std::make_shared<ServicesSettings>(settings));
        run.host->urls().schemesWithoutHandler = {"market"};
        run.gm().RateYes();
        EXPECT_EQ(run.host->urls().opened, std::vector<std::string>{opened});
        EXPECT_EQ(run.store.read("hasRated", 0), 1);
    }
}

TEST(RatePrompt, TakesPrecedenceOverInterstitialsUntilAccepted) {
    // Level 66 is the counter-example: the other seven hold the ad back, while 66 shows it with
    // "hasRated" still 0.
    for (const int32_t level : {3, 7, 11, 18, 29, 40, 65, 66}) {
        auto prefs = playedStore(level);
        prefs["hasRated"] = 0;
        ServicesRun run(prefs, true);
        run.frames(3);
        run.gm().ShowInterstitialAd();
        const bool rateLevel = level != 66;
        EXPECT_EQ(run.fullScreen() == AdScreen::FullScreen::None, rateLevel) << level;
        if (!rateLevel) continue;
        run.gm().RateYes();
        // Same run and same level as the refused offer above, so the acceptance is what lifts the
        // gate.
        run.gm().ShowInterstitialAd();
        EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::Interstitial) << level;
    }
}

}  // namespace
}  // namespace bs::test
