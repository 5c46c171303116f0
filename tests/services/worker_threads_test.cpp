// The desktop services call back from their own threads; the game's state is touched only on the
// game thread. Run under ThreadSanitizer by the tsan preset: any callback that reached game state
// off the game thread is a reported race there, besides the thread checks made here.
#include <thread>

#include "backends/native/remote_config_service.h"
#include "backends/services/simulated_ad_network.h"
#include "services_test_support.h"

namespace bs::test {
namespace {

using services::AdKind;

TEST(WorkerThreads, CallbacksReachTheGameOnlyOnItsThread) {
    MemoryPreferenceStore store;
    for (const auto& [key, value] : playedStore(4)) store.write(key, value);
    store.write("user_coin", 100);
    HeadlessHost host(60, &store);
    EngineHost& engine = host.engine();
    ServicesSettings settings;
    settings.adLoadSeconds = 0.01;
    settings.adFillRate = 1;
    settings.interstitialCloseSeconds = 0;
    settings.rewardedWatchSeconds = 0.05;
    auto network = std::make_shared<services::SimulatedAdNetwork>(engine, settings, 7);
    engine.services().provide<AdNetwork>(network);
    engine.services().provide<RemoteConfig>(std::make_shared<services::RemoteConfigService>(engine, settings, ""));
    GameBoot boot;
    boot.assets = fixtureAssets(kFixtureLevels);
    boot.records = &fixtureContainers();
    bootGame(engine, boot);

    const std::thread::id game = std::this_thread::get_id();
    const auto until = [&](auto done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            host.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    const auto gm = [&]() -> GameManager& { return *engine.scene().find("GameManager")->getComponent<GameManager>(); };

    // Scene reloads while loads and the dependency check are in flight on the workers.
    for (int i = 0; i < 5; ++i) {
        host.frames(1);
        store.write("level", 4 + i % 2);
        engine.loadScene(0);
        host.frames(1);
    }
    host.frames(1);
    ASSERT_TRUE(until([&] { return AppConstants::isServicesInitialized.load(); }));

    bool offThread = false;
    int events = 0;
    const auto watch = [&] {
        offThread |= std::this_thread::get_id() != game;
        ++events;
    };
    gm().OnAdLoadedEvent.add(watch);
    gm().OnAdOpeningEvent.add(watch);
    gm().OnUserEarnedRewardEvent.add(watch);
    gm().OnAdClosedEvent.add(watch);
    ASSERT_TRUE(until([&] { return gm().rewardedAd && gm().rewardedAd->IsLoaded(); }));

    gm().rewarded_coin = 17;
    Scene& scene = engine.scene();
    SceneObject& offer = scene.createObject("Offer");
    Button& button = scene.createObject("Get10x", &offer).addComponent<Button>();
    gm().Get10XCoin(button);
    EXPECT_TRUE(engine.gameTimePaused());
    ASSERT_TRUE(until([&] { return network->screen().rewardEarned; }));
    network->closeFullScreen();
    ASSERT_TRUE(until([&] { return store.read("user_coin", 0) == 270; }));
    EXPECT_FALSE(engine.gameTimePaused());
    ASSERT_TRUE(until([&] { return events >= 3; }));  // opening, reward, closed
    EXPECT_FALSE(offThread);

    // The interstitial's holder, its show and its close, on the same network.
    ASSERT_TRUE(until([&] { return AdHelper::instance && AdHelper::instance->isLoaded(); }));
    gm().ShowInterstitialAd();  // the tenfold deal set the bypass: this offer is skipped
    EXPECT_EQ(network->screen().fullScreen, AdScreen::FullScreen::None);
    gm().ShowInterstitialAd();
    EXPECT_EQ(network->screen().fullScreen, AdScreen::FullScreen::Interstitial);
    network->closeFullScreen();
    ASSERT_TRUE(until([&] { return AdHelper::instance && AdHelper::instance->isLoaded(); }));
}

}  // namespace
}  // namespace bs::test
