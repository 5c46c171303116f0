// The advertising service as the game sees it: the network (initialisation, request configuration,
// ad requests) and the ad handles it creates, loads, shows and destroys. A host provides the network
// as a service (AdNetwork); without one the game shows no ads.
//
// Threads: the network may call an ad's callbacks on one of its own threads. The game hands every
// callback that touches game state to its main thread (Engine::post) before acting on it. Set an
// ad's callbacks before its first load; the network reads them from then on.
//
// A query may throw where a device's service would, which is why the game guards the readiness
// queries it makes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bs {

struct AdError {
    std::string message;
};

// What the player earned; the game grants its own benefit and ignores both.
struct AdReward {
    std::string type;
    double amount = 0;
};

// The contents of one ad request.
struct AdRequest {
    enum class ChildDirected { Unset, Yes, No };
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    ChildDirected childDirected = ChildDirected::Unset;
};

// Applied to the whole network: every later request is treated under it.
struct RequestConfiguration {
    enum class ChildDirectedTreatment { Unspecified, True, False };
    ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

struct InitializationStatus {
    bool ready = false;
    std::string description;
};

enum class AdSize { SmartBanner };      // the full screen width, a height the network chooses
enum class AdPosition { Bottom };       // bottom edge, centred

// A banner: the network draws it once it has loaded; the game never shows or hides it.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Destroy() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;
};

// A full-screen ad shown between levels.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;
};

// A rewarded ad: it grants its reward only when watched to the end.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual void LoadAd(const AdRequest& request) {}

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void()> OnAdClosed;
    // The reward's type and amount are not passed on: the game grants its own benefit.
    std::function<void()> OnUserEarnedReward;
};

// What the game draws of the network's ads this frame (the ads are the game's own test ads).
struct AdScreen {
    enum class FullScreen { None, Interstitial, Rewarded };
    bool banner = false;                   // a loaded banner stands at the bottom
    FullScreen fullScreen = FullScreen::None;
    float secondsLeft = 0;                 // interstitial: until it may be closed; rewarded: until the reward
    bool closable = false;                 // the close button is offered
    bool rewardEarned = false;             // rewarded: watched to the end
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // The callback may run on any thread.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    // Pause game time while a full-screen ad is displayed.
    virtual void SetPauseWhileFullScreen(bool pause) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;

    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;

    // For drawing the ads: what is on screen now, and the player's press on the close button.
    virtual AdScreen screen() const = 0;
    virtual void closeFullScreen() = 0;
};

}  // namespace bs
