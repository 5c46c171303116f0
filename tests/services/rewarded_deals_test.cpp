// Rewarded ads: the four deals with the ad loaded, not loaded, closed early and reported twice (paid
// once); the reward reaches the controller on the game thread through the forwarded event.
#include "platform/widgets.h"
#include "progress/coin_counter.h"
#include "services_test_support.h"

namespace bs::test {
namespace {

using services::AdKind;

// An offer object holding a button, as the completion screen has them.
struct Offer {
    // Parent of the button's object. Each object has its own active flag, so the tests check the
    // offer and the button separately.
    SceneObject* offer;
    Button* button;
};

// Builds the pair in the running scene: "Get10x" gives an object "Get10xOffer" with a child
// "Get10xButton". The returned pointers own nothing; they refer to objects created through the
// scene.
Offer makeOffer(ServicesRun& run, const std::string& name) {
    Scene& scene = run.engine().scene();
    SceneObject& offer = scene.createObject(name + "Offer");
    SceneObject& b = scene.createObject(name + "Button", &offer);
    return {&offer, &b.addComponent<Button>()};
}

// Each test starts at stored level 4 with 100 coins and a level reward of 17, so the tenfold deal
// is worth 170. The ad has not loaded yet; a test that needs it calls load() first.
class Rewarded : public ::testing::Test {
protected:
    Rewarded() : run(playedStore(4)) {
        run.gm().rewarded_coin = 17;
        run.store.write("user_coin", 100);
    }
    // Reads the stored balance, not a label, so a payout that only changed the text on screen
    // would not pass.
    int32_t coins() { return run.store.read("user_coin", 0); }
    // An ASSERT here leaves only this helper: the test records the failure and still runs on. The
    // same holds for watchToTheEnd().
    void load() { ASSERT_TRUE(run.ads().loaded(AdKind::Rewarded)); }
    // The network reports the reward (and the ad is then closed), and the game thread catches up.
    void watchToTheEnd() {
        // The order matters: the reward is reported while the ad is still up, then the ad closes,
        // and the frame lets the game thread pay out. Without that frame the balance could still
        // be the old one.
        ASSERT_TRUE(run.ads().earned());
        run.ads().closed();
        run.frames(1);
    }
    ServicesRun run;
};

// The press alone hides the offer, locks the button and records the pending deal; the coins come
// only after the reward report. 17 * 10 = 170 is added to the stored 100.
TEST_F(Rewarded, TenfoldCoinsWhenWatchedToTheEnd) {
    load();
    Offer o = makeOffer(run, "Get10x");
    run.gm().Get10XCoin(*o.button);
    EXPECT_FALSE(o.offer->activeSelf());
    EXPECT_FALSE(o.button->object().activeSelf());
    EXPECT_FALSE(o.button->interactable);
    EXPECT_TRUE(run.gm().bypassIntersitial);
    EXPECT_EQ(run.gm().rewarded_result, GameManager::get10X);
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::Rewarded);
    watchToTheEnd();
    EXPECT_EQ(coins(), 100 + 170);
    EXPECT_EQ(run.gm().UserCoin->text, "270");
    EXPECT_TRUE(run.logged("Get10XCoin done !"));
    // A second report for the same show pays nothing, though the pending benefit is not reset.
    ASSERT_TRUE(run.ads().earned());
    // The frame gives a wrongly repeated payout the chance to happen before the balance is read
    // again.
    run.frames(1);
    EXPECT_EQ(coins(), 100 + 170);
    EXPECT_EQ(run.gm().rewarded_result, GameManager::get10X);
}

// "The coin labels show it": the completion screen's balance counts up to the tenfold reward.
TEST_F(Rewarded, TenfoldRewardCountsUpOnTheCompletionScreen) {
    load();
    GameManager& gm = run.gm();
    gm.UiNextLevel->setActive(true);
    // Sets the counter's starting value to the balance before the reward, so there is a climb from
    // 100 to 270 to observe.
    gm.completionCoins->show(100);
    Offer o = makeOffer(run, "Get10x");
    gm.Get10XCoin(*o.button);
    watchToTheEnd();
    EXPECT_EQ(coins(), 270);
    EXPECT_EQ(gm.coinThemeText->text, "270");
    const TextLabel& label = *gm.completionCoins->label;
    // One frame after the payout the store already holds 270 while this label is still on its way;
    // a second later it has arrived.
    EXPECT_LT(std::stoi(label.text), 270) << "counting up, not jumping";
    run.host->advance(1.0f);
    EXPECT_EQ(label.text, "270");
}

// A credit that would pass INT32_MAX is cut to it instead of wrapping to a negative balance. Here
// the balance is 100 below the limit, so adding 250 would overshoot by 150.
TEST_F(Rewarded, CreditsStopAtTheLargestBalance) {
    load();
    run.store.write("user_coin", INT32_MAX - 100);
    Button unused;
    run.gm().WatchAndEarn250coin(unused);
    watchToTheEnd();
    EXPECT_EQ(coins(), INT32_MAX);
    EXPECT_EQ(run.gm().UserCoin->text, std::to_string(INT32_MAX));
    run.store.write("user_coin", INT32_MAX - 100);
    run.gm().rewarded_coin = 27;
    run.gm().rewarded_result = GameManager::get10X;
    // Runs the payout directly, without an ad, to check the tenfold path's own limit: 27 * 10 =
    // 270 against the same room of 100.
    run.gm()._Get10XCoin();
    EXPECT_EQ(coins(), INT32_MAX);
}

TEST_F(Rewarded, TenfoldButtonStaysUntilTheAdHasLoaded) {
    Offer o = makeOffer(run, "Get10x");
    // Counted before the press, so the check below sees only the request that the press itself
    // makes.
    const size_t requests = run.adsOf(AdKind::Rewarded).back().requests.size();
    run.gm().Get10XCoin(*o.button);
    EXPECT_TRUE(o.offer->activeSelf());
    EXPECT_TRUE(o.button->object().activeSelf());
    EXPECT_TRUE(o.button->interactable);
    EXPECT_EQ(run.gm().rewarded_result, GameManager::none);
    EXPECT_EQ(run.adsOf(AdKind::Rewarded).back().requests.size(), requests + 1);  // a new load began
    load();
    run.gm().Get10XCoin(*o.button);
    EXPECT_FALSE(o.offer->activeSelf());
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::Rewarded);
}

// Closing without a reward report pays nothing. The pending deal stays recorded, so
// rewarded_result alone does not tell whether a reward was paid.
TEST_F(Rewarded, ClosedEarlyGrantsNothing) {
    load();
    Offer o = makeOffer(run, "Get10x");
    run.gm().Get10XCoin(*o.button);
    ASSERT_TRUE(run.ads().closed());
    run.frames(2);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(run.gm().rewarded_result, GameManager::get10X);
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::None);
}

TEST_F(Rewarded, FreeItemHidesItsButtonAtOnceAndShowsTheGift) {
    SceneObject& gift = run.engine().scene().createObject("UIsupriseResult");
    // Hidden first, so that finding it active at the end proves the deal raised it.
    gift.setActive(false);
    run.gm().UIsupriseResult = &gift;
    Offer o = makeOffer(run, "FreeItem");
    run.gm().GetFreeItem(*o.button);  // not loaded: hidden anyway, a load starts, nothing shows
    EXPECT_FALSE(o.offer->activeSelf());
    EXPECT_FALSE(o.button->interactable);
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::None);
    run.frames(1);
    EXPECT_FALSE(gift.activeSelf());
    load();
    // Calls the deal directly, so it runs although the first press has already hidden the offer.
    run.gm().GetFreeItem(*o.button);
    watchToTheEnd();
    EXPECT_TRUE(gift.activeSelf());
    EXPECT_TRUE(run.gm().bypassIntersitial);
}

// Two deals in a row on one scene: 100 + 250 = 350 coins, then the skip moves the stored level
// from 4 to 5 and leaves the coins alone.
TEST_F(Rewarded, SkipLevelAndTwoHundredFiftyCoins) {
    load();
    Button unused;
    run.gm().WatchAndEarn250coin(unused);
    watchToTheEnd();
    EXPECT_EQ(coins(), 350);
    EXPECT_EQ(run.gm().UserCoin->text, "350");

    // The shown ad is not replaced by itself: the first press starts its new load and shows nothing.
    run.gm().WatchVideoAndSkipLevel();
    EXPECT_TRUE(run.logged("WatchVideoAndSkipLevel"));
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::None);
    load();
    run.gm().WatchVideoAndSkipLevel();
    watchToTheEnd();
    run.frames(1);
    EXPECT_EQ(run.store.read("level", 0), 5);
    // The scene the run started with, plus the one loaded for the next level.
    EXPECT_EQ(run.engine().sceneLoads(), 2);
    EXPECT_EQ(coins(), 350);  // nothing credited for the skipped level
}

// From 599 the skip still stores the next index, 600, and the finished screen is up. The ad is
// loaded after reloadAt(), because the buttons and deals follow the ad of the current scene.
TEST_F(Rewarded, SkippingTheLastLevelReachesTheFinishedScreen) {
    run.reloadAt(599);
    load();
    run.gm().WatchVideoAndSkipLevel();
    watchToTheEnd();
    run.frames(2);
    EXPECT_EQ(run.store.read("level", 0), 600);
    EXPECT_TRUE(run.gm().UiAllLevelsFinished->activeSelf());
}

TEST(RewardedWithoutAd, DealsGrantNothingAndSayTheAdIsNotReady) {
    ServicesRun run(playedStore(4));
    // With no ad object at all, each deal must cope with a null rewardedAd.
    run.gm().rewardedAd.reset();
    Offer o = makeOffer(run, "Get10x");
    run.gm().Get10XCoin(*o.button);
    EXPECT_TRUE(o.button->object().activeSelf());
    run.gm().WatchVideoAndSkipLevel();
    run.gm().WatchAndEarn250coin(*o.button);
    // Three deals are pressed but the line is expected twice, so one of them declines without
    // logging it.
    EXPECT_EQ(run.count("Rewarded ad is not ready yet."), 2);
    run.frames(2);
    EXPECT_EQ(run.store.read("level", 0), 4);
}

// The play screen's skip button and the themes screen's +250 button follow the scene's rewarded ad:
// hidden until it has loaded, hidden while it shows; pressed, they run their deals.
TEST(RewardedButtons, AppearOnceTheAdHasLoadedAndSkipTheLevel) {
    ServicesRun run(playedStore(4));
    GameManager& gm = run.gm();
    EXPECT_FALSE(gm.buttonSkip->activeSelf());
    EXPECT_FALSE(gm.buttonWatchWideo->activeSelf());
    ASSERT_TRUE(run.ads().loaded(AdKind::Rewarded));
    run.frames(1);
    EXPECT_TRUE(gm.buttonSkip->activeSelf());
    EXPECT_TRUE(gm.buttonWatchWideo->activeSelf());
    EXPECT_TRUE(run.logged("EnableRewardedButtons"));
    // Its pulse runs while it is up.
    run.host->advance(0.6f);
    // A scale above 1 shows that the pulse is moving 0.6 seconds in.
    EXPECT_GT(gm.buttonSkip->localScale().x, 1.0f);

    // Goes through the screen as a player's touch would, so it also covers the button's link to
    // its deal. It returns false when the button cannot be pressed, as after a won level.
    ASSERT_TRUE(pressOnScreen(*run.host, "buttonSkip"));
    EXPECT_EQ(gm.rewarded_result, GameManager::skiplevel);
    EXPECT_EQ(run.fullScreen(), AdScreen::FullScreen::Rewarded);
    run.frames(1);
    EXPECT_FALSE(gm.buttonSkip->activeSelf()) << "hidden while the ad shows";
    ASSERT_TRUE(run.ads().earned());
    run.ads().closed();
    // More frames than a coin deal needs, since the skip also has to load the next scene before
    // the level and load count are checked.
    run.frames(3);
    EXPECT_EQ(run.store.read("level", 0), 5);
    EXPECT_EQ(run.engine().sceneLoads(), 2);
}

TEST(RewardedButtons, AWonLevelIsNotSkipped) {
    // With true as the second argument the ad fills by itself within the three frames below, so no
    // loaded() call is needed.
    ServicesRun run(playedStore(4), true);
    run.frames(3);
    ASSERT_TRUE(run.gm().buttonSkip->activeSelf());
    run.gm().LevelIsFinished();
    EXPECT_FALSE(run.gm().buttonSkip->activeSelf());
    EXPECT_FALSE(pressOnScreen(*run.host, "buttonSkip"));
}

TEST(RewardedButtons, StayHiddenWhenTheAdDoesNotLoad) {
    ServicesRun run(playedStore(4));
    // The load ends in a failure rather than staying open, and the buttons must be told so: the
    // disable line is logged.
    ASSERT_TRUE(run.ads().failed(AdKind::Rewarded, "no fill"));
    run.frames(1);
    EXPECT_FALSE(run.gm().buttonSkip->activeSelf());
    EXPECT_FALSE(run.gm().buttonWatchWideo->activeSelf());
    EXPECT_TRUE(run.logged("DisableRewardedButtons"));
}

TEST(RewardedButtons, TwoHundredFiftyCoinsFromTheThemesScreenAndTheOfferReturns) {
    auto prefs = playedStore(4);
    // Set before the run starts, so the game begins with this balance: 40 + 250 = 290 at the end.
    prefs["user_coin"] = 40;
    ServicesRun run(prefs, true);
    run.frames(3);
    GameManager& gm = run.gm();
    gm.ThemeSelection();
    run.frames(2);
    // Checks the parents as well as the button's own flag: the button can be pressed only once the
    // themes screen holding it is open.
    ASSERT_TRUE(gm.buttonWatchWideo->activeInHierarchy());
    ASSERT_TRUE(pressOnScreen(*run.host, "buttonWatchWideo"));
    EXPECT_EQ(gm.rewarded_result, GameManager::coin_250);
    ASSERT_TRUE(run.ads().earned());
    run.ads().closed();
    run.frames(1);
    EXPECT_EQ(run.store.read("user_coin", 0), 290);
    EXPECT_EQ(gm.coinThemeText->text, "290");
    EXPECT_FALSE(gm.buttonWatchWideo->activeSelf()) << "the shown ad is spent";
    run.frames(3);  // its new load fills
    EXPECT_TRUE(gm.buttonWatchWideo->activeSelf());
}

TEST(RewardedButtons, EnableAndDisable) {
    ServicesRun run(playedStore(4));
    Scene& scene = run.engine().scene();
    SceneObject& skip = scene.createObject("buttonSkip");
    // A plain component in the place of the skip button's animation; its enabled flag must follow
    // the button's visibility both ways.
    Component& animation = skip.addComponent<Component>();
    SceneObject& watch = scene.createObject("buttonWatchWideo");
    run.gm().buttonSkip = &skip;
    run.gm().buttonWatchWideo = &watch;
    // Disabling comes first so that the later enable has something to change on both objects and
    // on the animation.
    run.gm().DisableRewardedButtons();
    EXPECT_FALSE(skip.activeSelf());
    EXPECT_FALSE(watch.activeSelf());
    EXPECT_FALSE(animation.enabled());
    run.gm().EnableRewardedButtons();
    EXPECT_TRUE(skip.activeSelf());
    EXPECT_TRUE(watch.activeSelf());
    EXPECT_TRUE(animation.enabled());
    EXPECT_TRUE(run.logged("EnableRewardedButtons"));
    EXPECT_TRUE(run.logged("DisableRewardedButtons"));
}

}  // namespace
}  // namespace bs::test
