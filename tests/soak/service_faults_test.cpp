// Faults of the outside services: ad and remote-configuration callbacks that arrive after the scene
// that asked for them was reloaded or the whole engine was dropped, that arrive twice, or that never
// arrive. A device's services keep their own copies of the callbacks they were given and call them
// when they like; the fakes here do the same. Whatever comes, the game goes on: taps work, the level
// can be finished and paid once, a reward is granted once, and nothing is touched after its end
// (the sanitizer build reports any use after free).
#include <functional>
#include <memory>
#include <vector>

#include "services/services_test_support.h"
#include "solver/solver.h"

namespace bs::test {
namespace {

using services::AdKind;

// The scripted remote configuration, except that it keeps every continuation it is given instead of
// running it, for the test to run late, twice or never.
class HeldRemoteConfig final : public RemoteConfig {
public:
    explicit HeldRemoteConfig(std::shared_ptr<RemoteConfig> inner) : inner_(std::move(inner)) {}

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override {
        checks.push_back(std::move(continuation));
    }
    std::string DefaultInstance() const override { return inner_->DefaultInstance(); }
    void SetDefaults(const std::map<std::string, ConfigDefault>& defaults) override { inner_->SetDefaults(defaults); }
    void FetchAsync(double expiration, std::function<void(const FetchTask&)> onMainThread) override {
        inner_->FetchAsync(expiration, [](const FetchTask&) {});  // the fetch happens; its answer is held
        fetches.push_back(std::move(onMainThread));
    }
    bool ActivateFetched() override { return inner_->ActivateFetched(); }
    ConfigValue GetValue(const std::string& key) const override { return inner_->GetValue(key); }
    ConfigInfo Info() const override { return inner_->Info(); }

    std::vector<std::function<void(DependencyStatus)>> checks;
    std::vector<std::function<void(const FetchTask&)>> fetches;

private:
    std::shared_ptr<RemoteConfig> inner_;
};

// The scripted ad network, except that it keeps the initialisation's completion callbacks.
class HeldInitAdNetwork final : public AdNetwork {
public:
    explicit HeldInitAdNetwork(std::shared_ptr<services::ScriptedAdNetwork> inner) : inner_(std::move(inner)) {}

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override {
        initializations.push_back(std::move(onComplete));
    }
    void SetPauseWhileFullScreen(bool pause) override { inner_->SetPauseWhileFullScreen(pause); }
    void SetRequestConfiguration(const RequestConfiguration& c) override { inner_->SetRequestConfiguration(c); }
    std::shared_ptr<BannerView> CreateBanner(const std::string& unit, AdSize size, AdPosition position) override {
        return inner_->CreateBanner(unit, size, position);
    }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) override {
        return inner_->CreateInterstitial(unit);
    }
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unit) override { return inner_->CreateRewarded(unit); }
    AdScreen screen() const override { return inner_->screen(); }
    void closeFullScreen() override { inner_->closeFullScreen(); }

    std::vector<std::function<void(const InitializationStatus&)>> initializations;

private:
    std::shared_ptr<services::ScriptedAdNetwork> inner_;
};

// Copies of every callback the game gave the ads of one scene, as a device's service keeps them.
struct AdCallbacks {
    std::vector<std::function<void()>> plain;
    std::vector<std::function<void(const AdError&)>> withError;
    std::function<void()> reward;

    // The reward first: a refused show (among the failures) owes none.
    void runAll() const {
        if (reward) reward();
        for (const auto& f : plain)
            if (f) f();
        for (const auto& f : withError)
            if (f) f({"late"});
    }
};

// One application run after another on the same store and remote script, with the held services.
class FaultRun {
public:
    explicit FaultRun(bool fill, int32_t level = 4) : fill_(fill) {
        for (const auto& [key, value] : playedStore(level)) store.write(key, value);
        store.write("user_coin", 100);
        launch();
    }

    // A new process: process-wide state fresh, the store and the remote script kept.
    void launch() {
        host.reset();
        log().take();
        host = std::make_unique<HeadlessHost>(60, &store, script);
        host->ads().setFill(fill_);
        EngineHost& e = host->engine();
        remote = std::make_shared<HeldRemoteConfig>(std::make_shared<services::ScriptedRemoteConfig>(e, script));
        network = std::make_shared<HeldInitAdNetwork>(
            std::static_pointer_cast<services::ScriptedAdNetwork>(host->ads().shared_from_this()));
        e.services().provide<RemoteConfig>(remote);
        e.services().provide<AdNetwork>(network);
        GameBoot boot;
        boot.assets = fixtureAssets(kFixtureLevels);
        boot.records = &fixtureContainers();
        bootGame(e, boot);
        host->frames(2);
    }
    // The application ends: the engine and everything it owns are gone; the held services stay.
    void drop() { host.reset(); }

    EngineHost& engine() { return host->engine(); }
    services::ScriptedAdNetwork& ads() { return host->ads(); }
    GameManager& gm() { return *engine().scene().find("GameManager")->getComponent<GameManager>(); }
    int32_t coins() const { return store.read("user_coin", 0); }
    int32_t level() const { return store.read("level", 0); }
    void frames(int n) { host->frames(n); }

    AdCallbacks copyAdCallbacks() {
        AdCallbacks c;
        if (RewardedAd* r = gm().rewardedAd.get()) {
            c.plain = {r->OnAdLoaded, r->OnAdOpening, r->OnAdClosed};
            c.withError = {r->OnAdFailedToLoad, r->OnAdFailedToShow};
            c.reward = r->OnUserEarnedReward;
        }
        if (BannerView* b = gm().bannerView.get()) {
            c.plain.insert(c.plain.end(), {b->OnAdLoaded, b->OnAdOpening, b->OnAdClosed, b->OnAdLeavingApplication});
            c.withError.push_back(b->OnAdFailedToLoad);
        }
        if (AdHelper* h = AdHelper::instance.get(); h && h->interstitialAd) {
            InterstitialAd& i = *h->interstitialAd;
            c.plain.insert(c.plain.end(), {i.OnAdLoaded, i.OnAdOpening, i.OnAdClosed, i.OnAdLeavingApplication});
            c.withError.push_back(i.OnAdFailedToLoad);
        }
        return c;
    }

    // The player takes the tenfold deal on a level that paid 17 coins (shown if the ad has loaded).
    void openTenfoldDeal() {
        gm().rewarded_coin = 17;
        SceneObject& offer = engine().scene().createObject("Get10xOffer");
        Button& button = engine().scene().createObject("Get10xButton", &offer).addComponent<Button>();
        gm().Get10XCoin(button);
    }

    // Plays the board out with the shortest solution through the controller's taps, closes any
    // full-screen ad the level end shows, and waits for the completion sequence to pay the level.
    // Then the next-level button: the stored level is one up and the next scene has started.
    void playToTheEnd() {
        const int32_t before = coins(), at = level();
        LevelManager* lm = gm().levelManager();
        ASSERT_NE(lm, nullptr);
        solver::Layout layout;
        for (const Ref<Bucket>& b : lm->buckets) {
            layout.emplace_back();
            for (const Ref<Ball>& ball : b->balls) layout.back().push_back(ball->color);
        }
        const solver::Result solved = solver::solve(layout);
        ASSERT_TRUE(solved.solved);
        for (const solver::Move& m : solved.moves) {
            ASSERT_TRUE(gm().isClickAvailable) << "taps are refused";
            gm().Clicked(*lm->buckets[size_t(m.from)]);
            host->advance(0.15f);
            ASSERT_TRUE(gm().isPicked);
            gm().Clicked(*lm->buckets[size_t(m.to)]);
            host->advance(0.25f);
            if (!gm().isClickAvailable && !gm().levelEnded()) host->advance(0.6f);  // a completed tube's bounce
        }
        ASSERT_TRUE(gm().levelEnded());
        for (int i = 0; i < 8 * 60; ++i) {
            if (ads().screen().fullScreen != AdScreen::FullScreen::None) ads().closed();
            host->frames(1);
        }
        const int32_t gained = coins() - before;
        const auto& amounts = gm().coins;
        EXPECT_NE(std::find(amounts.begin(), amounts.end(), gained), amounts.end())
            << "the level paid " << gained << " coins";
        gm().LoadNextLevel();
        host->frames(2);
        EXPECT_EQ(level(), at + 1);
        EXPECT_EQ(gm().current_level, at + 1);
    }

    MemoryPreferenceStore store;
    std::shared_ptr<services::RemoteScript> script = std::make_shared<services::RemoteScript>();
    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<HeldRemoteConfig> remote;
    std::shared_ptr<HeldInitAdNetwork> network;

private:
    bool fill_;
};

TEST(LateServiceCallbacks, AfterTheSceneWasReloadedTheyChangeNothing) {
    FaultRun run(true);
    run.frames(2);  // every load has filled
    run.openTenfoldDeal();
    ASSERT_EQ(run.ads().screen().fullScreen, AdScreen::FullScreen::Rewarded);
    const AdCallbacks late = run.copyAdCallbacks();
    const auto checks = run.remote->checks;
    const int32_t coins = run.coins();

    run.engine().loadScene(0);  // a level change while the deal's ad is on display
    run.frames(2);
    EXPECT_FALSE(run.engine().gameTimePaused());
    late.runAll();
    for (const auto& check : checks) check(DependencyStatus::Available);
    for (const auto& init : run.network->initializations) init({true, "late"});
    run.frames(2);
    EXPECT_EQ(run.coins(), coins) << "a reward for a deal of a scene that is gone was granted";
    EXPECT_EQ(run.level(), 4);
    run.playToTheEnd();
}

TEST(LateServiceCallbacks, AfterTheEngineWasDroppedTheyAreDropped) {
    FaultRun run(true);
    run.frames(2);
    run.openTenfoldDeal();
    run.remote->checks.front()(DependencyStatus::Available);  // the next scene start fetches
    run.engine().loadScene(0);
    run.frames(3);
    ASSERT_FALSE(run.remote->fetches.empty());
    run.openTenfoldDeal();
    ASSERT_EQ(run.ads().screen().fullScreen, AdScreen::FullScreen::Rewarded);
    const AdCallbacks late = run.copyAdCallbacks();
    const int32_t coins = run.coins();
    auto remote = run.remote;
    auto network = run.network;

    run.drop();
    late.runAll();
    for (const auto& check : remote->checks) check(DependencyStatus::Available);
    for (const auto& fetch : remote->fetches) fetch(FetchTask{false, false, true});
    for (const auto& init : network->initializations) init({true, "late"});
    EXPECT_EQ(run.coins(), coins);

    run.launch();
    run.playToTheEnd();
}

// The check of the run before a restart answers only once the new run has started: the new run's
// services are not initialised by it; its own check's answer still counts.
TEST(LateServiceCallbacks, AfterARestartTheEarlierRunsCheckInitialisesNothing) {
    FaultRun run(true);
    const auto earlier = run.remote;
    ASSERT_FALSE(earlier->checks.empty());
    run.drop();
    run.launch();
    for (const auto& check : earlier->checks) check(DependencyStatus::Available);
    run.frames(2);
    EXPECT_FALSE(AppConstants::isServicesInitialized) << "the earlier run's check initialised the new run";
    run.engine().loadScene(0);
    run.frames(2);
    EXPECT_TRUE(run.remote->fetches.empty()) << "the new run fetched before its own check answered";

    run.remote->checks.front()(DependencyStatus::Available);
    EXPECT_TRUE(AppConstants::isServicesInitialized);
    run.engine().loadScene(0);
    run.frames(2);
    EXPECT_EQ(run.remote->fetches.size(), 1u);
    run.playToTheEnd();
}

// The deal, the network's duplicate and what must have been granted once.
struct Duplicate {
    const char* name;
    std::function<void(FaultRun&)> deal;
    std::function<void(FaultRun&)> twice;
    int32_t coins;  // above the 100 the run starts with
    int32_t level;
};

class TwiceReported : public ::testing::TestWithParam<Duplicate> {};

TEST_P(TwiceReported, IsGrantedOnce) {
    const Duplicate& d = GetParam();
    FaultRun run(true);
    run.frames(2);
    d.deal(run);
    d.twice(run);
    run.frames(3);
    EXPECT_EQ(run.coins(), 100 + d.coins);
    EXPECT_EQ(run.level(), d.level);
    EXPECT_EQ(run.ads().screen().fullScreen, AdScreen::FullScreen::None);
    EXPECT_FALSE(run.engine().gameTimePaused());
    run.playToTheEnd();
}

void tenfold(FaultRun& run) {
    run.openTenfoldDeal();
    ASSERT_EQ(run.ads().screen().fullScreen, AdScreen::FullScreen::Rewarded);
}
void twoHundredFifty(FaultRun& run) {
    Button unused;
    run.gm().WatchAndEarn250coin(unused);
}
void skip(FaultRun& run) { run.gm().WatchVideoAndSkipLevel(); }
void earnedTwiceThenClosed(FaultRun& run) {
    ASSERT_TRUE(run.ads().earned());
    ASSERT_TRUE(run.ads().earned());
    ASSERT_TRUE(run.ads().closed());
}
// The reward reported after the close, as some networks order them, then once more.
void closedThenEarnedTwice(FaultRun& run) {
    ASSERT_TRUE(run.ads().closed());
    run.frames(1);
    ASSERT_TRUE(run.ads().earned());
    run.frames(1);
    ASSERT_TRUE(run.ads().earned());
}
// A deal whose show the network refuses (an interstitial is on display) owes nothing: a late report
// of the earlier show's reward then pays nothing either.
void refusedShowThenLateReward(FaultRun& run) {
    ASSERT_TRUE(run.ads().earned());
    ASSERT_TRUE(run.ads().closed());
    run.frames(1);
    run.gm().rewardedAd->LoadAd(run.gm().CreateAdRequest());
    run.frames(1);
    run.gm().ShowInterstitialAd();  // the tenfold deal's bypass takes this one
    run.gm().ShowInterstitialAd();
    ASSERT_EQ(run.ads().screen().fullScreen, AdScreen::FullScreen::Interstitial);
    Button unused;
    run.gm().WatchAndEarn250coin(unused);
    run.frames(1);
    ASSERT_TRUE(run.ads().earned());
    ASSERT_TRUE(run.ads().closed());
}
// Every callback of the scene's ads twice in the same frame, the reward among them.
void everyCallbackTwice(FaultRun& run) {
    const AdCallbacks copies = run.copyAdCallbacks();
    ASSERT_TRUE(run.ads().closed());
    copies.runAll();
    copies.runAll();
}

INSTANTIATE_TEST_SUITE_P(
    Deals, TwiceReported,
    ::testing::Values(Duplicate{"TenfoldEarnedTwice", tenfold, earnedTwiceThenClosed, 170, 4},
                      Duplicate{"TenfoldEarnedAfterTheClose", tenfold, closedThenEarnedTwice, 170, 4},
                      Duplicate{"TenfoldEveryCallbackTwice", tenfold, everyCallbackTwice, 170, 4},
                      Duplicate{"TenfoldThenARefusedShow", tenfold, refusedShowThenLateReward, 170, 4},
                      Duplicate{"CoinsEarnedTwice", twoHundredFifty, earnedTwiceThenClosed, 250, 4},
                      Duplicate{"SkipEarnedTwice", skip, earnedTwiceThenClosed, 0, 5},
                      Duplicate{"SkipEveryCallbackTwice", skip, everyCallbackTwice, 0, 5}),
    [](const ::testing::TestParamInfo<Duplicate>& info) { return std::string(info.param.name); });

TEST(TwiceReportedServices, InitialisationCheckAndFetchTwiceDoNoHarm) {
    FaultRun run(true);
    for (int i = 0; i < 2; ++i) run.remote->checks.front()(DependencyStatus::Available);
    for (int i = 0; i < 2; ++i) run.network->initializations.front()({true, "twice"});
    run.frames(1);
    run.engine().loadScene(0);  // the scene start after the check fetches
    run.frames(2);
    ASSERT_EQ(run.remote->fetches.size(), 1u);
    for (int i = 0; i < 2; ++i) run.remote->fetches.front()(FetchTask{false, false, true});
    EXPECT_TRUE(AppConstants::isServicesInitialized);
    run.frames(1);
    run.playToTheEnd();
}

TEST(NeverAnsweringServices, TheGameGoesOnWithoutAds) {
    FaultRun run(false);  // no load ever fills or fails; no check, fetch or initialisation ends
    for (int i = 0; i < 3; ++i) {
        run.openTenfoldDeal();
        run.playToTheEnd();
    }
    EXPECT_EQ(run.ads().screen().fullScreen, AdScreen::FullScreen::None);
    EXPECT_FALSE(AppConstants::isServicesInitialized);
    EXPECT_GT(run.coins(), 100);
}

}  // namespace
}  // namespace bs::test
