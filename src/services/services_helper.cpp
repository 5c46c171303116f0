/*
 * Brings up the remote configuration, copies its values into AppConstants and reports finished
 * levels to the analytics sink and the log. Activate asks for the dependency check; its answer
 * registers the defaults and sets the process-wide initialised flag, which in turn lets Activate
 * go on to a fetch. The fetch ends in FetchComplete, which needs the configuration service but not
 * the component. Answers carry the number of the start that asked, so those of an earlier start
 * are dropped. Without a configuration service no check or fetch is made, and level ends still
 * reach the log.
 */
#include "services/services_helper.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/remote_config.h"
#include "services/analytics_names.h"
#include "services/app_constants.h"
#include "services/float_text.h"

namespace bs {

namespace {

const char* trueFalse(bool b) { return b ? "True" : "False"; }

// The throttling end as local date and time text.
std::string dateTimeText(int64_t millisecondsSinceEpoch) {
    // Whole seconds are enough for the text: the division drops the rest, so 1999 ms becomes
    // second 1.
    const std::time_t seconds = std::time_t(millisecondsSinceEpoch / 1000);
    std::tm local{};
    // The reentrant form fills the caller's own struct, where plain localtime would share one
    // static buffer between threads.
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A pacing value: a count or a number of seconds, held within 0 .. INT32_MAX.
int32_t pacingValue(const RemoteConfig& config, const std::string& key) {
    // Clamped while still 64 bits wide: 3000000000 becomes 2147483647 and -5 becomes 0, whereas
    // narrowing first would turn 3000000000 into a negative number.
    const int64_t v = config.GetValue(key).LongValue();
    return int32_t(std::clamp<int64_t>(v, 0, INT32_MAX));
}

}  // namespace

ServicesHelper::ServicesHelper() {
    defineOperation("Activate", [this] { Activate(); });
    defineOperation("FetchDataAsync", [this] { FetchDataAsync(); });
}

void ServicesHelper::Activate() {
    Services& services = engine().services();
    RemoteConfig* config = services.find<RemoteConfig>();
    if (config) {
        // The continuation may run on a worker thread, at any later time (the service runs it, so the
        // service is there): it touches only the services and the atomic flag there, and hands `app`
        // to the game thread, where this component, or the whole engine, may be gone by then. An
        // answer that comes after the game was restarted belongs to the earlier start and does nothing.
        const uint64_t run = AppConstants::currentRun();
        // Held weakly, so a pending answer does not keep the sink alive; lock() gives null once it
        // is gone.
        const std::weak_ptr<AnalyticsSink> analytics = services.findWeak<AnalyticsSink>();
        const GameThread gameThread = engine().gameThread();
        Ref<ServicesHelper> self(this);
        config->CheckAndFixDependenciesAsync([gameThread, config, analytics, self, run](DependencyStatus status) {
            // A restart can still come after this check, so InitializeRemoteConfig and
            // markServicesInitialized each compare the run again.
            if (AppConstants::currentRun() != run) return;
            if (status == DependencyStatus::Available) {
                // The handle is read here, when the capture is built, and only its copy travels to
                // the game thread, where the member is written.
                gameThread.post([self, app = config->DefaultInstance()] {
                    if (ServicesHelper* helper = self.get()) helper->app = app;
                });
                InitializeRemoteConfig(*config, run);
                // Recorded for each Available answer of the current start, also when the defaults
                // were registered before and the call above returned at once.
                if (const auto sink = analytics.lock()) sink->record({kLoginEvent, {}});
            } else {
                log().error(std::string("Could not resolve all services dependencies: ") + dependencyStatusName(status));
            }
        });
    }
    // The flag is read straight after the request. If the answer has not come by now, this call
    // fetches nothing, and a later Activate or a direct FetchDataAsync does it.
    if (AppConstants::isServicesInitialized) FetchDataAsync();
}

void ServicesHelper::InitializeRemoteConfig(RemoteConfig& config, uint64_t run) {
    if (AppConstants::isServicesInitialized || AppConstants::currentRun() != run) return;
    // The registered minimum level is 1, while AppConstants starts from 2 and keeps that until
    // FetchComplete overwrites it.
    config.SetDefaults({
        {"ads_status", true},
        {"ads_after", false},
        {"ads_banner", true},
        {"ads_intersitial", true},
        {"ads_test_mode", false},
        {"ads_intersitial_type", std::string("admob")},
        {"ads_min_level", int32_t(1)},
        // Interstitial pacing, off by default.
        {"ads_interstitial_min_seconds", int32_t(0)},
        {"ads_interstitial_every_n_levels", int32_t(1)},
    });
    // Marked only after the defaults are in, so whoever sees the flag set finds them registered.
    // If a restart came during SetDefaults, the run no longer matches and the flag stays unset.
    AppConstants::markServicesInitialized(run);
}

void ServicesHelper::FetchDataAsync() {
    RemoteConfig* config = engine().services().find<RemoteConfig>();
    if (!config) return;
    // Captures the service and not this, because the scene may be reloaded before the fetch ends.
    config->FetchAsync(0, [config](const FetchTask& task) { FetchComplete(*config, task); });
}

bool ServicesHelper::getBool(const RemoteConfig& config, const std::string& key) {
    return config.GetValue(key).BooleanValue();
}

// The outcome of the task only chooses the log line: the values are copied into AppConstants after
// a canceled or faulted fetch too.
void ServicesHelper::FetchComplete(RemoteConfig& config, const FetchTask& fetchTask) {
    if (fetchTask.IsCanceled)
        log().info("Fetch canceled.");
    else if (fetchTask.IsFaulted)
        log().info("Fetch encountered an error.");
    else if (fetchTask.IsCompleted)
        log().info("Fetch completed successfully!");

    AppConstants::showIntersitiaInSceneLoaded = getBool(config, "ads_after");
    AppConstants::advertiseEnabled = getBool(config, "ads_status");
    AppConstants::bannerEnabled = getBool(config, "ads_banner");
    AppConstants::ads_test_mode = getBool(config, "ads_test_mode");
    AppConstants::ads_intersitial_type = config.GetValue("ads_intersitial_type").StringValue();
    // The low 32 bits, as a narrowing cast keeps them.
    AppConstants::ads_min_level = int32_t(uint32_t(uint64_t(config.GetValue("ads_min_level").LongValue())));
    // The two pacing values are clamped, unlike the minimum level above. A count of 0 paces no
    // more than 1 does, since InterstitialPacing acts only on counts above 1.
    AppConstants::ads_interstitial_min_seconds = pacingValue(config, "ads_interstitial_min_seconds");
    AppConstants::ads_interstitial_every_n_levels = pacingValue(config, "ads_interstitial_every_n_levels");

    log().info(std::string("Services showIntersitiaInSceneLoaded: ") + trueFalse(AppConstants::showIntersitiaInSceneLoaded) +
               ", Services advertiseEnabled: " + trueFalse(AppConstants::advertiseEnabled) +
               ", Services ads_test_mode: " + trueFalse(AppConstants::ads_test_mode) +
               ", Services bannerEnabled: " + trueFalse(AppConstants::bannerEnabled) +
               ", Services ads_intersitial_type: " + AppConstants::ads_intersitial_type +
               ", Services ads_min_level: " + std::to_string(AppConstants::ads_min_level));

    const ConfigInfo info = config.Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending: log().info("Latest Fetch call still pending."); break;
        // A failure with a reason other than these two adds no line of its own.
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                log().info("Fetch throttled until " + dateTimeText(info.throttledEndTime));
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                log().info("Fetch failed for unknown reason");
            break;
        case LastFetchStatus::Success: config.ActivateFetched(); break;
    }
    log().info("FetchComplete done");
}

// Level 7 finished in 12.5 seconds gives the event level_up with level 7, the log line "level_7
// ,time:12.5" and the event level_finish_7 with the time as text. Without a sink just the log line
// remains.
void ServicesHelper::LogLevelUp(int32_t l, float kacsn) {
    AnalyticsSink* analytics = engine().services().find<AnalyticsSink>();
    if (analytics) analytics->record({kLevelUpEvent, {{kLevelParameter, int64_t(l)}}});
    const std::string time = floatText(kacsn);
    log().info("level_" + std::to_string(l) + " ,time:" + time);
    if (analytics) analytics->record({"level_finish_" + std::to_string(l), {{"time", time}}});
}

}  // namespace bs
