// The settings of the outside services: ad units, test devices, the request keyword, the store's
// package identifier, where the remote configuration comes from, where analytics go, and how the
// built-in ad network behaves. These defaults hold unless the host read a settings file (desktop:
// --services FILE, else services.json in the data folder); the game reads them through its engine.
#pragma once

#include <cstdint>
#include <string>

namespace bs {

struct AdUnit {
    std::string test;
    std::string production;
    const std::string& pick(bool testMode) const { return testMode ? test : production; }
};

struct ServicesSettings {
    AdUnit bannerUnit{"test/banner", "ballsort3d/banner"};
    AdUnit interstitialUnit{"test/interstitial", "ballsort3d/interstitial"};
    AdUnit rewardedUnit{"test/rewarded", "ballsort3d/rewarded"};
    std::string developerTestDevice = "BALLSORT-DEV-DEVICE";
    std::string requestTestDevice = "BALLSORT-TEST-DEVICE";
    std::string requestKeyword = "puzzle";
    std::string packageId = "com.ballsort3d.game";
    // The store's web page for the rate prompt where no "market:" handler is present (desktop,
    // browser); "" builds it from the package identifier.
    std::string storeWebUrl;

    // "" (fetches succeed with no overrides), a file path, or an http(s) address.
    std::string remoteConfigSource;
    double fetchTimeoutSeconds = 10;
    int64_t fetchMaxBytes = 64 * 1024;
    int throttleFetches = 5;           // fetches allowed within one window...
    double throttleWindowSeconds = 3600;  // ...before the next ones are throttled

    // "" keeps analytics events in the local queue only.
    std::string analyticsUploadUrl;
    int analyticsBatchSize = 50;

    // The built-in ad network: load time, share of loads that fill (test units always fill), and
    // how long its full-screen ads run.
    double adLoadSeconds = 1.0;
    double adFillRate = 0.9;
    double interstitialCloseSeconds = 3;
    double rewardedWatchSeconds = 5;

    std::string storeLink() const { return "market://details?id=" + packageId; }
    std::string storeWebPage() const {
        return storeWebUrl.empty() ? "https://play.google.com/store/apps/details?id=" + packageId : storeWebUrl;
    }
};

}  // namespace bs
