// What the built-in ad networks share: the ads they made and their states, the requests each was
// loaded with, the one full-screen ad on display, and the handles the game holds. When loads finish
// and on which thread callbacks run is the subclass's: the simulated network times them on a worker
// thread, the scripted one (headless runs) follows its script.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace bs {
class EngineHost;
}

namespace bs::services {

enum class AdKind { Banner, Interstitial, Rewarded };
const char* adKindName(AdKind kind);
bool parseAdKind(const std::string& name, AdKind& out);

enum class AdEvent { Loaded, FailedToLoad, Opening, FailedToShow, Closed, LeavingApplication, EarnedReward };

enum class AdState { Created, Loading, Loaded, Failed, Showing, Closed, Destroyed };
const char* adStateName(AdState state);

// The game's handle side of an ad: the network delivers its events here.
class AdHandle {
public:
    virtual ~AdHandle() = default;
    virtual void deliver(AdEvent event, const std::string& message) = 0;
};

// One ad as the network keeps it (a copy of it for dumps and tests).
struct AdRecordView {
    int id = 0;
    AdKind kind = AdKind::Banner;
    std::string unit;
    AdState state = AdState::Created;
    std::vector<AdRequest> requests;
    std::string lastError;
    int shows = 0;
    int rewards = 0;
};

class AdNetworkCore : public AdNetwork, public std::enable_shared_from_this<AdNetworkCore> {
public:
    // `host` is the engine the ads belong to: game time pauses there while a full-screen ad shows.
    explicit AdNetworkCore(EngineHost& host);
    ~AdNetworkCore() override;

    void SetPauseWhileFullScreen(bool pause) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
    AdScreen screen() const override;
    void closeFullScreen() override;

    // --- for the handles ---
    void load(int id, const AdRequest& request);
    bool isLoaded(int id) const;
    void show(int id);
    void destroy(int id);

    // --- for dumps and tests ---
    std::vector<AdRecordView> records() const;
    RequestConfiguration requestConfiguration() const;
    int initializations() const;
    bool pauseWhileFullScreen() const;

protected:
    struct Record {
        AdRecordView view;
        uint64_t loadGeneration = 0;
        double shownAt = 0;
        std::weak_ptr<AdHandle> handle;
    };

    // A load of ad `id` began (generation `generation`); finish it with finishLoad.
    virtual void loadStarted(int id, AdKind kind, const std::string& unit, uint64_t generation) = 0;
    // A full-screen ad went on display.
    virtual void shown(int id, AdKind kind, double shownAt) {}
    // Runs an ad's event: now, or on a thread of the network's.
    virtual void dispatch(std::function<void()> job) = 0;
    // Seconds on the network's own clock (full-screen ads pause game time, not this one).
    virtual double now() const { return 0; }
    // How long a full-screen ad of `kind` runs before it may be closed (interstitial) or pays (rewarded).
    virtual double runSeconds(AdKind kind) const { return 0; }

    void finishLoad(int id, uint64_t generation, bool filled, const std::string& message);
    // The reward of the rewarded ad `id`, if it is still showing (or always, when `evenIfClosed`).
    bool earn(int id, bool evenIfClosed);
    // The latest ad of `kind` whose load is in flight, or 0.
    int latestLoading(AdKind kind) const;
    int showingId() const;
    // The current load's generation of ad `id` (0 when unknown). Call with mutex_ held.
    uint64_t loadGeneration(int id) const;
    AdKind kindOf(int id) const;
    double shownAt(int id) const;
    int latestShown(AdKind kind) const;
    void deliver(int id, AdEvent event, const std::string& message = {});
    void noteInitialization();

    mutable std::mutex mutex_;

private:
    template <class Handle>
    std::shared_ptr<Handle> make(AdKind kind, const std::string& unit);
    Record* find(int id);
    const Record* find(int id) const;
    void setPaused(bool paused);

    EngineHost& host_;
    std::vector<Record> records_;
    int nextId_ = 1;
    int showing_ = 0;
    bool pauseWhileFullScreen_ = false;
    int initializations_ = 0;
    RequestConfiguration configuration_;
};

}  // namespace bs::services
