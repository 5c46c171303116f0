/*
 * Keeps remote configuration values: fetches a JSON document, parses it against the defaults, and
 * makes the result active only on a separate call. Two background runners do the work: checker_
 * opens the store, while worker_ runs fetches and saves activated values. Opening the store fills
 * state_ with the values kept from before and fetchTimes_ with the past attempts that throttling
 * counts. store_ and fetchTimes_ are shared between the two runners, so the code here takes
 * storeMutex_ around them.
 */
#include "backends/native/remote_config_service.h"

#include <chrono>

#include "backends/common/regular_file.h"
#include "backends/native/http_client.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace bs::services {

namespace {

// Milliseconds since the epoch rather than a monotonic reading, because fetch times are saved and
// compared with the clock again in a later run.
int64_t wallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

RemoteConfigService::RemoteConfigService(Engine& engine, const ServicesSettings& settings,
                                         std::filesystem::path storePath, std::function<int64_t()> nowMs,
                                         SetAsideDamaged setAside)
    : engine_(engine),
      settings_(settings),
      storePath_(std::move(storePath)),
      nowMs_(nowMs ? std::move(nowMs) : wallClockMs),
      setAside_(std::move(setAside)) {}

RemoteConfigService::~RemoteConfigService() {
    stopping_ = true;  // a fetch in flight gives up
    // Tasks on both runners capture this, so both are stopped before the members those tasks use
    // are destroyed.
    checker_.stop();
    worker_.stop();
}

// A store that could not be opened is tried again at the next check: the folder may have become
// writable, the lock that held it may have gone.
bool RemoteConfigService::openStore(std::string& error) {
    const std::lock_guard<std::mutex> lock(storeMutex_);
    // An empty path means running without a store: this succeeds, store_ stays empty, and the
    // saves further down are skipped.
    if (storePath_.empty() || (store_ && store_->isOpen())) return true;
    store_.emplace(storePath_, setAside_);
    if (!store_->open(error)) {
        store_.reset();
        return false;
    }
    state_.setActive(store_->loadActive());
    fetchTimes_ = store_->loadFetchTimes();
    return true;
}

void RemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    // The continuation is called from the checker's own task, not posted through the engine as the
    // result of FetchAsync is.
    checker_.after(0, [this, continuation] {
        std::string error;
        const bool ok = openStore(error);
        if (!ok) log().error("remote configuration: " + error);
        continuation(ok ? DependencyStatus::Available : DependencyStatus::UnavailableStoreNotOpened);
    });
}

void RemoteConfigService::FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchTask&)> onMainThread) {
    worker_.after(0, [this, cacheExpirationSeconds, onMainThread] {
        const FetchTask task = fetch(cacheExpirationSeconds);
        engine_.post([onMainThread, task] { onMainThread(task); });
    });
}

bool RemoteConfigService::readSource(std::string& body, std::string& error) {
    const std::string& source = settings_.remoteConfigSource;
    if (source.empty()) {
        body = "{}";
        return true;
    }
    if (isHttpAddress(source)) {
        HttpLimits limits;
        limits.timeoutSeconds = settings_.fetchTimeoutSeconds;
        limits.maxBytes = settings_.fetchMaxBytes;
        // Passed by address, so a request already under way can see the destructor set the flag.
        limits.cancel = &stopping_;
        HttpResult r = httpGet(source, limits);
        if (!r.ok) {
            error = source + ": " + r.error;
            return false;
        }
        body = std::move(r.body);
        return true;
    }
    // A path names a regular file of at most the document limit; a folder, FIFO or device fails.
    FileRead file = readRegularFile(source, size_t(settings_.fetchMaxBytes));
    if (!file.ok()) {
        error = source + ": " + file.problem;
        return false;
    }
    body = std::move(file.text);
    return true;
}

FetchTask RemoteConfigService::fetch(double cacheExpirationSeconds) {
    FetchTask task;
    // A copy that is written back only on a throttled, failed or successful attempt; an answer
    // from the cache leaves the recorded status as it was.
    ConfigInfo info = state_.info();
    const int64_t now = nowMs_();

    // A recent enough success is served from the cache without asking the server.
    if (cacheExpirationSeconds > 0 && lastSuccessMs_ >= 0 && now - lastSuccessMs_ < int64_t(cacheExpirationSeconds * 1000)) {
        task.IsCompleted = true;
        return task;
    }

    const int64_t window = int64_t(settings_.throttleWindowSeconds * 1000);
    {
        const std::lock_guard<std::mutex> lock(storeMutex_);
        // Keeps the times inside the window: with now 100000 and a window of 60000, 40000 goes and
        // 40001 stays. Times later than now, left by a clock that was set back, go too, or they
        // would hold the throttle shut.
        std::erase_if(fetchTimes_, [&](int64_t at) { return at <= now - window || at > now; });
        // A negative limit turns throttling off, and zero refuses every attempt that gets this
        // far, which is why the list can be empty below.
        if (settings_.throttleFetches >= 0 && int64_t(fetchTimes_.size()) >= settings_.throttleFetches) {
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Throttled;
            info.throttledEndTime = (fetchTimes_.empty() ? now : fetchTimes_.front()) + window;
            state_.setInfo(info);
            task.IsFaulted = true;
            return task;
        }
        // Recorded before the source is read, so a fetch that fails still counts against the
        // limit.
        fetchTimes_.push_back(now);
        std::string error;
        if (store_ && !store_->saveFetchTimes(fetchTimes_, error)) {
            log().error("remote configuration: cannot save fetch times: " + error);
        }
    }

    std::string body, error;
    ConfigValues values;
    // Nothing reaches state_ as fetched until both the read and the parse succeed, so a failure
    // leaves the values of an earlier fetch in place.
    if (!readSource(body, error) ||
        !parseConfigDocument(body, size_t(settings_.fetchMaxBytes), state_.defaults(), values, error)) {
        log().error("remote configuration: fetch failed: " + error);
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.lastFetchFailureReason = FetchFailureReason::Error;
        state_.setInfo(info);
        task.IsFaulted = true;
        return task;
    }
    state_.setFetched(std::move(values));
    info.lastFetchStatus = LastFetchStatus::Success;
    state_.setInfo(info);
    // The time the fetch began, not when it ended, so cache expiry is measured from the start of
    // the request.
    lastSuccessMs_ = now;
    task.IsCompleted = true;
    return task;
}

bool RemoteConfigService::ActivateFetched() {
    if (!state_.activate()) return false;
    // Stored off the game thread; the values are active at once either way.
    worker_.after(0, [this, values = state_.active()] {
        const std::lock_guard<std::mutex> lock(storeMutex_);
        if (!store_) return;
        std::string error;
        if (!store_->saveActive(values, error)) log().error("remote configuration: cannot keep the activated values: " + error);
    });
    return true;
}

}  // namespace bs::services
