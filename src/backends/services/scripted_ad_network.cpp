/*
 * Answers ad loads by a fill rule or on command. With fill on or random, a started load is
 * answered by a job posted to the host; otherwise it stays pending until loaded or failed finds it
 * by its kind. Both ways end in finishLoad, with the id and generation taken from that load.
 */
#include "backends/services/scripted_ad_network.h"

#include "engine/engine_host.h"

namespace bs::services {

void ScriptedAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    noteInitialization();
    if (onComplete) host_.post([onComplete] { onComplete({true, "scripted network ready"}); });
}

void ScriptedAdNetwork::loadStarted(int id, AdKind, const std::string&, uint64_t generation) {
    if (fill_ == Fill::Never) return;
    // The draw is made when the load starts, and only with random fill, so the answers for a seed
    // depend on the order of the loads alone.
    const bool filled = fill_ == Fill::Always || random_() % 2 == 0;
    // The posted job may outlive the network, so it holds a weak pointer and does nothing once the
    // network is gone.
    std::weak_ptr<AdNetworkCore> self = weak_from_this();
    host_.post([self, id, generation, filled] {
        if (auto n = self.lock())
            static_cast<ScriptedAdNetwork&>(*n).finishLoad(id, generation, filled, filled ? "" : "No fill.");
    });
}

bool ScriptedAdNetwork::loaded(AdKind kind) { return failed(kind, "", true); }

bool ScriptedAdNetwork::failed(AdKind kind, const std::string& message) { return failed(kind, message, false); }

bool ScriptedAdNetwork::failed(AdKind kind, const std::string& message, bool filled) {
    int id;
    uint64_t generation;
    {
        // Held for the lookup only: dispatch runs its job on the spot, so a job started from
        // finishLoad would otherwise run under this lock.
        std::lock_guard<std::mutex> lock(mutex_);
        id = latestLoading(kind);
        generation = loadGeneration(id);
    }
    if (!id) return false;
    finishLoad(id, generation, filled, message);
    return true;
}

bool ScriptedAdNetwork::earned() {
    int id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = showingId();
        // Without a rewarded ad on display the latest one shown is taken, so a reward can also be
        // reported after the ad was closed.
        if (!id || kindOf(id) != AdKind::Rewarded) id = latestShown(AdKind::Rewarded);
    }
    return id && earn(id, true);
}

bool ScriptedAdNetwork::closed() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!showingId()) return false;
    }
    closeFullScreen();
    return true;
}

}  // namespace bs::services
