/*
 * Plays a remote configuration service from a RemoteScript. Fetches and dependency checks settle
 * their result during the call and post only the continuation, so a script command given in
 * between affects the next call and not this one. Fetched values take effect through
 * ActivateFetched, which also copies the active values to the script; an object made later with
 * the same script starts from them.
 */
#include "backends/services/scripted_remote_config.h"

#include <chrono>

#include "engine/engine_host.h"

namespace bs::services {

// out is written only when the name matches, so a caller may pass the live setting itself.
bool parseFetchOutcome(const std::string& name, FetchOutcome& out) {
    static const std::pair<const char*, FetchOutcome> names[] = {{"ok", FetchOutcome::Ok},
                                                                 {"fail", FetchOutcome::Fail},
                                                                 {"throttle", FetchOutcome::Throttle},
                                                                 {"cancel", FetchOutcome::Cancel},
                                                                 {"pending", FetchOutcome::Pending}};
    for (const auto& [n, o] : names)
        if (name == n) {
            out = o;
            return true;
        }
    return false;
}

ScriptedRemoteConfig::ScriptedRemoteConfig(EngineHost& host, std::shared_ptr<RemoteScript> script)
    : host_(host), script_(script ? std::move(script) : std::make_shared<RemoteScript>()) {
    state_.setActive(script_->activated);
}

// The job captures the continuation and the status but not this object, so it does not depend on
// the object still being there at the next frame. The continuation must be callable, as it is run
// without a test.
void ScriptedRemoteConfig::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    const DependencyStatus status =
        script_->dependenciesOk ? DependencyStatus::Available : DependencyStatus::UnavailableStoreNotOpened;
    host_.post([continuation, status] { continuation(status); });
}

// The cache expiration is ignored: each call counts as a fetch and follows the script, however
// recent the last one was.
void ScriptedRemoteConfig::FetchAsync(double, std::function<void(const FetchTask&)> onMainThread) {
    ++script_->fetches;
    ConfigInfo info;
    FetchTask task;
    switch (script_->fetch) {
        case FetchOutcome::Ok:
            // Only this outcome hands over served values; the other branches do not touch what an
            // earlier fetch brought.
            state_.setFetched(script_->served);
            info.lastFetchStatus = LastFetchStatus::Success;
            task.IsCompleted = true;
            break;
        case FetchOutcome::Fail:
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Error;
            task.IsFaulted = true;
            break;
        case FetchOutcome::Throttle: {
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Throttled;
            // A fixed end time keeps the script's output the same on every run.
            info.throttledEndTime = 1767225600000;  // 2026-01-01 00:00:00 UTC
            task.IsFaulted = true;
            break;
        }
        case FetchOutcome::Cancel:
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Invalid;
            task.IsCanceled = true;
            break;
        // The task is completed although the status is still pending, so a completed task alone
        // does not prove that values arrived.
        case FetchOutcome::Pending:
            info.lastFetchStatus = LastFetchStatus::Pending;
            task.IsCompleted = true;
            break;
    }
    // Set before the post, so that Info() already tells how this fetch ended when the continuation
    // runs.
    state_.setInfo(info);
    host_.post([onMainThread, task] { onMainThread(task); });
}

// When there is nothing to activate, the script keeps the values it had from before.
bool ScriptedRemoteConfig::ActivateFetched() {
    if (!state_.activate()) return false;
    script_->activated = state_.active();
    return true;
}

}  // namespace bs::services
