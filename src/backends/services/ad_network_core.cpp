/*
 * Keeps a table of ads by id and moves each through its states, whatever decides when loads
 * finish. The game holds handles, which forward calls here by id; a load marks its record and
 * calls the loadStarted hook, and finishLoad later settles it. Events travel back through deliver
 * and the subclass's dispatch to the handle, which runs the game's callback. One mutex guards the
 * table, the settings and the id of the full-screen ad on display. It is not recursive, so
 * loadStarted, shown, dispatch and the pause call run after it is released, while now and
 * runSeconds run under it and must not lock it.
 */
#include "backends/services/ad_network_core.h"

#include <algorithm>

#include "engine/engine_host.h"

namespace bs::services {

namespace {

// The handles the game holds. They reach the network through a weak pointer, so a handle kept past
// the network's end does nothing. Each kind of ad hears the events it has a callback for.
template <class Base>
class Handle : public Base, public AdHandle {
public:
    Handle(std::weak_ptr<AdNetworkCore> network, int id) : network_(std::move(network)), id_(id) {}
    void LoadAd(const AdRequest& request) override {
        // The locked pointer also keeps the network alive until the call returns.
        if (auto n = network_.lock()) n->load(id_, request);
    }
    void Destroy() override {
        if (auto n = network_.lock()) n->destroy(id_);
    }
    void deliver(AdEvent event, const std::string& message) override {
        switch (event) {
            case AdEvent::Loaded: call(this->OnAdLoaded); break;
            case AdEvent::FailedToLoad: call(this->OnAdFailedToLoad, AdError{message}); break;
            case AdEvent::Opening: call(this->OnAdOpening); break;
            case AdEvent::Closed: call(this->OnAdClosed); break;
            case AdEvent::LeavingApplication:
                // A kind of ad without this callback compiles to nothing here; the check is made
                // on the base type, not at run time.
                if constexpr (requires(Base& ad) { ad.OnAdLeavingApplication; }) call(this->OnAdLeavingApplication);
                break;
            case AdEvent::FailedToShow:
                if constexpr (requires(Base& ad) { ad.OnAdFailedToShow; })
                    call(this->OnAdFailedToShow, AdError{message});
                break;
            case AdEvent::EarnedReward:
                if constexpr (requires(Base& ad) { ad.OnUserEarnedReward; }) call(this->OnUserEarnedReward);
                break;
            default: break;
        }
    }

protected:
    template <class Callback, class... Args>
    static void call(const Callback& callback, const Args&... args) {
        // A callback the game left unset is skipped, so it need not set them all.
        if (callback) callback(args...);
    }

    std::weak_ptr<AdNetworkCore> network_;
    int id_;
};

// A full-screen ad: besides loading, it is asked whether it has loaded and told to show.
template <class Base>
class FullScreenHandle : public Handle<Base> {
public:
    using Handle<Base>::Handle;
    bool IsLoaded() const override {
        auto n = this->network_.lock();
        // Reads as not loaded once the network is gone.
        return n && n->isLoaded(this->id_);
    }
    void Show() override {
        if (auto n = this->network_.lock()) n->show(this->id_);
    }
};

using SimBanner = Handle<BannerView>;
using SimInterstitial = FullScreenHandle<InterstitialAd>;
using SimRewarded = FullScreenHandle<RewardedAd>;

}  // namespace

const char* adKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    return "?";
}

// Compares against adKindName, so the two cannot drift apart. The match is exact, case included,
// and an unknown name leaves `out` untouched.
bool parseAdKind(const std::string& name, AdKind& out) {
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded})
        if (name == adKindName(k)) {
            out = k;
            return true;
        }
    return false;
}

const char* adStateName(AdState state) {
    switch (state) {
        case AdState::Created: return "created";
        case AdState::Loading: return "loading";
        case AdState::Loaded: return "loaded";
        case AdState::Failed: return "failed";
        case AdState::Showing: return "showing";
        case AdState::Closed: return "closed";
        case AdState::Destroyed: return "destroyed";
    }
    return "?";
}

AdNetworkCore::AdNetworkCore(EngineHost& host) : host_(host) {}

AdNetworkCore::~AdNetworkCore() = default;

// The setting is read when an ad is shown, so a change made during a display counts from the next
// one.
void AdNetworkCore::SetPauseWhileFullScreen(bool pause) {
    std::lock_guard<std::mutex> lock(mutex_);
    pauseWhileFullScreen_ = pause;
}

void AdNetworkCore::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard<std::mutex> lock(mutex_);
    configuration_ = configuration;
}

void AdNetworkCore::noteInitialization() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++initializations_;
}

template <class H>
std::shared_ptr<H> AdNetworkCore::make(AdKind kind, const std::string& unit) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Ids start at 1 and are not reused, which leaves 0 free to mean "no ad" in showing_ and in
    // the lookups.
    const int id = nextId_++;
    // weak_from_this gives a working pointer only if a shared_ptr already owns the network;
    // otherwise every call on the handle would do nothing.
    auto handle = std::make_shared<H>(weak_from_this(), id);
    Record r;
    r.view.id = id;
    r.view.kind = kind;
    r.view.unit = unit;
    // Held weakly: the game owns the handle. If it drops it, the record stays listed but its
    // events have nowhere to go.
    r.handle = handle;
    records_.push_back(std::move(r));
    return handle;
}

// The size and position are not kept; a banner is recorded by its unit alone.
std::shared_ptr<BannerView> AdNetworkCore::CreateBanner(const std::string& unitId, AdSize, AdPosition) {
    return make<SimBanner>(AdKind::Banner, unitId);
}

std::shared_ptr<InterstitialAd> AdNetworkCore::CreateInterstitial(const std::string& unitId) {
    return make<SimInterstitial>(AdKind::Interstitial, unitId);
}

std::shared_ptr<RewardedAd> AdNetworkCore::CreateRewarded(const std::string& unitId) {
    return make<SimRewarded>(AdKind::Rewarded, unitId);
}

// Call with mutex_ held. The pointer is into a vector, so adding or erasing a record can
// invalidate it; use it only within the same lock.
AdNetworkCore::Record* AdNetworkCore::find(int id) {
    for (Record& r : records_)
        if (r.view.id == id) return &r;
    return nullptr;
}

const AdNetworkCore::Record* AdNetworkCore::find(int id) const {
    for (const Record& r : records_)
        if (r.view.id == id) return &r;
    return nullptr;
}

void AdNetworkCore::load(int id, const AdRequest& request) {
    AdKind kind;
    std::string unit;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Record* r = find(id);
        // A load is ignored on a destroyed ad and on the one on display. From any other state it
        // starts afresh, so a closed or failed ad can be used again.
        if (!r || r->view.state == AdState::Destroyed || r->view.state == AdState::Showing) return;
        r->view.requests.push_back(request);
        r->view.state = AdState::Loading;
        // Two loads in a row get generations 1 and 2; when the first finishes, finishLoad sees 1
        // against 2 and drops it, so the game hears one result.
        generation = ++r->loadGeneration;
        kind = r->view.kind;
        unit = r->view.unit;
    }
    // Called unlocked because a subclass may finish the load at once, and finishLoad takes the
    // mutex again.
    loadStarted(id, kind, unit, generation);
}

void AdNetworkCore::finishLoad(int id, uint64_t generation, bool filled, const std::string& message) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Record* r = find(id);
        // A newer load, a destroy or a show replaced this one.
        if (!r || r->loadGeneration != generation || r->view.state != AdState::Loading) return;
        r->view.state = filled ? AdState::Loaded : AdState::Failed;
        r->view.lastError = filled ? "" : message;
    }
    deliver(id, filled ? AdEvent::Loaded : AdEvent::FailedToLoad, message);
}

bool AdNetworkCore::isLoaded(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Record* r = find(id);
    return r && r->view.state == AdState::Loaded;
}

// Decides and marks the record under the lock, then acts on copies outside it. The state must be
// Loaded, so each display needs its own load, and a second show of the ad on display is refused
// too.
void AdNetworkCore::show(int id) {
    AdKind kind = AdKind::Banner;
    double at = 0;
    bool pause = false;
    std::string refused;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Record* r = find(id);
        if (!r || r->view.kind == AdKind::Banner) return;
        kind = r->view.kind;
        if (r->view.state != AdState::Loaded)
            refused = "the ad has not loaded";
        else if (showing_ != 0)
            refused = "another full-screen ad is on display";
        if (refused.empty()) {
            r->view.state = AdState::Showing;
            ++r->view.shows;
            r->shownAt = at = now();
            showing_ = id;
            pause = pauseWhileFullScreen_;
        }
    }
    if (!refused.empty()) {
        // Only a rewarded ad reports a refused show; an interstitial shows nothing.
        if (kind == AdKind::Rewarded) deliver(id, AdEvent::FailedToShow, refused);
        return;
    }
    // Game time stops before Opening is dispatched, and the subclass's shown hook runs after it.
    if (pause) setPaused(true);
    deliver(id, AdEvent::Opening);
    shown(id, kind, at);
}

bool AdNetworkCore::earn(int id, bool evenIfClosed) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Record* r = find(id);
        if (!r || r->view.kind != AdKind::Rewarded) return false;
        // Normally the reward needs the ad still on display, so closing early loses it;
        // `evenIfClosed` skips this test and lets a reward arrive late.
        if (!evenIfClosed && r->view.state != AdState::Showing) return false;
        ++r->view.rewards;
    }
    deliver(id, AdEvent::EarnedReward);
    return true;
}

void AdNetworkCore::closeFullScreen() {
    int id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Record* r = find(showing_);
        // With nothing on display showing_ is 0, which matches no record, so the call does
        // nothing.
        if (!r) return;
        // An interstitial keeps its close button back until its countdown has run.
        if (r->view.kind == AdKind::Interstitial && now() - r->shownAt < runSeconds(AdKind::Interstitial)) return;
        r->view.state = AdState::Closed;
        id = showing_;
        showing_ = 0;
    }
    // Resumes whatever the pause setting says now, so switching it off during a display cannot
    // leave the game paused.
    setPaused(false);
    deliver(id, AdEvent::Closed);
}

// Sends no Closed event, even for the ad on display. The record stays for dumps, but its state
// makes later loads, shows and load results do nothing.
void AdNetworkCore::destroy(int id) {
    bool wasShowing = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Record* r = find(id);
        if (!r) return;
        r->view.state = AdState::Destroyed;
        r->handle.reset();
        if (showing_ == id) {
            showing_ = 0;
            wasShowing = true;
        }
        // Keep the dump short: only the latest destroyed ads stay listed.
        const auto destroyed = std::count_if(records_.begin(), records_.end(),
                                             [](const Record& x) { return x.view.state == AdState::Destroyed; });
        // Records are in creation order, so the 13th destroyed ad pushes out the destroyed one
        // with the lowest id. This may be the ad just destroyed, so `r` must not be used
        // afterwards.
        if (destroyed > 12)
            records_.erase(std::find_if(records_.begin(), records_.end(),
                                        [](const Record& x) { return x.view.state == AdState::Destroyed; }));
    }
    if (wasShowing) setPaused(false);
}

void AdNetworkCore::setPaused(bool paused) { host_.setGameTimePaused(paused); }

void AdNetworkCore::deliver(int id, AdEvent event, const std::string& message) {
    std::shared_ptr<AdHandle> handle;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (const Record* r = find(id)) handle = r->handle.lock();
    }
    if (!handle) return;
    // The job owns a reference to the handle, so the handle outlives a wait on another thread. The
    // mutex is free by then, so a callback may call back into the network.
    dispatch([handle, event, message] { handle->deliver(event, message); });
}

AdScreen AdNetworkCore::screen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    AdScreen s;
    for (const Record& r : records_)
        if (r.view.kind == AdKind::Banner && r.view.state == AdState::Loaded) s.banner = true;
    if (const Record* r = find(showing_)) {
        // A run of 30 seconds shown at 100 has 18 left at 112, and stays at 0 from 130 on.
        const double left = std::max(0.0, runSeconds(r->view.kind) - (now() - r->shownAt));
        s.secondsLeft = float(left);
        if (r->view.kind == AdKind::Interstitial) {
            s.fullScreen = AdScreen::FullScreen::Interstitial;
            // The same condition closeFullScreen applies, so the button appears just when a close
            // would work.
            s.closable = left <= 0;
        } else {
            s.fullScreen = AdScreen::FullScreen::Rewarded;
            s.closable = true;  // closing early forfeits the reward
            // Needs both a granted reward and a finished countdown.
            s.rewardEarned = r->view.rewards > 0 && left <= 0;
        }
    }
    return s;
}

// Takes no lock, like the lookups below it up to latestShown: the caller holds mutex_.
int AdNetworkCore::latestLoading(AdKind kind) const {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if (it->view.kind == kind && it->view.state == AdState::Loading) return it->view.id;
    return 0;
}

int AdNetworkCore::showingId() const { return showing_; }

uint64_t AdNetworkCore::loadGeneration(int id) const {
    const Record* r = find(id);
    return r ? r->loadGeneration : 0;
}

double AdNetworkCore::shownAt(int id) const {
    const Record* r = find(id);
    // -1 means an unknown ad; a known one that was never shown gives 0.
    return r ? r->shownAt : -1;
}

AdKind AdNetworkCore::kindOf(int id) const {
    const Record* r = find(id);
    // An unknown id reads as a banner, so the result alone does not prove that the ad exists.
    return r ? r->view.kind : AdKind::Banner;
}

// Latest by creation, not by display: if ad 2 is shown and then ad 1 of the same kind, this still
// returns 2.
int AdNetworkCore::latestShown(AdKind kind) const {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if (it->view.kind == kind && it->view.shows > 0) return it->view.id;
    return 0;
}

// Returns copies, so the caller can read them without the lock while the ads move on.
std::vector<AdRecordView> AdNetworkCore::records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<AdRecordView> out;
    for (const Record& r : records_) out.push_back(r.view);
    return out;
}

RequestConfiguration AdNetworkCore::requestConfiguration() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return configuration_;
}

int AdNetworkCore::initializations() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return initializations_;
}

bool AdNetworkCore::pauseWhileFullScreen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pauseWhileFullScreen_;
}

}  // namespace bs::services
