// The ad test scene: its start and "init" write the settings for the rest of the run, load a
// rewarded ad and an interstitial of its own with production units; "show intersitial" before the
// load loads the same interstitial again.
#include "platform/widgets.h"
#include "services/test_controller.h"
#include "services_test_support.h"

namespace bs::test {
namespace {

using services::AdKind;
using services::AdState;

TEST(AdTestScene, WritesTheSettingsAndLoadsItsOwnAds) {
    ServicesRun run(playedStore(5));
    run.launch(1);
    TestController* tc = run.engine().scene().findComponent<TestController>();
    ASSERT_NE(tc, nullptr);
    EXPECT_EQ(run.holder(), nullptr);  // the game's holder is not part of this scene
    const auto rewarded = run.adsOf(AdKind::Rewarded);
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(rewarded[0].unit, ServicesSettings{}.rewardedUnit.production);
    EXPECT_EQ(rewarded[0].requests.at(0).keywords,
              (std::vector<std::string>{"game", "league of legends", "esports", "candy"}));
    EXPECT_EQ(rewarded[0].requests[0].childDirected, AdRequest::ChildDirected::Yes);
    EXPECT_TRUE(run.logged("Interstitial unit: " + ServicesSettings{}.interstitialUnit.production));

    // Pressed before the load finished: nothing shows, the same interstitial loads again.
    AppConstants::advertiseEnabled = false;
    AppConstants::ads_intersitial_type = "other";
    tc->InitAds();
    EXPECT_TRUE(AppConstants::advertiseEnabled);
    EXPECT_EQ(AppConstants::ads_intersitial_type, "admob");
    const int id = run.adsOf(AdKind::Interstitial).back().id;
    tc->ShowInterstitialAd();
    auto interstitials = run.adsOf(AdKind::Interstitial);
    EXPECT_EQ(interstitials.back().id, id);
    EXPECT_EQ(interstitials.back().requests.size(), 2u);
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::None);

    ASSERT_TRUE(run.ads().loaded(AdKind::Interstitial));
    run.frames(1);
    EXPECT_TRUE(run.logged("HandleAdLoaded event received"));
    tc->ShowInterstitialAd();
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::Interstitial);
    run.ads().closed();
    run.frames(1);
    EXPECT_TRUE(run.logged("HandleAdClosed event received"));
    EXPECT_EQ(run.adsOf(AdKind::Interstitial).back().state, AdState::Closed);  // not reloaded by itself
}

TEST(AdTestScene, ItsButtonsAtTheirPlaces) {
    ServicesRun run(playedStore(5));
    run.launch(1);
    const int before = run.ads().initializations();
    const float scale = uiScale(run.engine().screenWidth(), run.engine().screenHeight());
    run.engine().pressPointer(200 * scale, 200 * scale);  // "init"
    run.frames(1);
    EXPECT_EQ(run.ads().initializations(), before + 1);
    ASSERT_TRUE(run.ads().loaded(AdKind::Interstitial));
    run.frames(1);
    run.engine().pressPointer(200 * scale, 700 * scale);  // "show intersitial"
    run.frames(1);
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::Interstitial);
}

TEST(AdTestScene, TheGameSceneAfterItOffersInterstitialsWhateverTheRemoteSaid) {
    ServicesRun run(playedStore(5), true);
    run.launch(1);
    AppConstants::advertiseEnabled = false;
    AppConstants::ads_intersitial_type = "other";
    run.engine().scene().findComponent<TestController>()->InitAds();
    run.engine().loadScene(0);
    run.frames(5);
    run.gm().ShowInterstitialAd();
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::Interstitial);
}

}  // namespace
}  // namespace bs::test
