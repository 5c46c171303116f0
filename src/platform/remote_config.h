// The remote configuration service as the game sees it: a dependency check, registered defaults,
// fetch and activation, typed reads, the last fetch's information. A host provides it as a service
// (RemoteConfig); without one the game keeps its built-in settings.
//
// Threads: the dependency check's continuation may run on any thread; a fetch's continuation runs on
// the game's main thread. Every operation is safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace bs {

enum class DependencyStatus { Available, UnavailableStoreNotOpened, UnavailableDisabled };
const char* dependencyStatusName(DependencyStatus status);

// A registered default: boolean, text or 32-bit integer.
using ConfigDefault = std::variant<bool, std::string, int32_t>;

// One key's active value, read in the form the caller asks for.
class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(std::string text) : text_(std::move(text)) {}
    // "true", "1", "yes", "on" (any case) read as true; anything else as false.
    bool BooleanValue() const;
    const std::string& StringValue() const { return text_; }
    // The decimal integer the text holds; 0 when it holds none.
    int64_t LongValue() const;

private:
    std::string text_;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    int64_t throttledEndTime = 0;  // milliseconds since the Unix epoch
};

// How a fetch task ended.
struct FetchTask {
    bool IsCanceled = false;
    bool IsFaulted = false;
    bool IsCompleted = false;
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    // The continuation may run on any thread, at any later time.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
    // The handle of the services' default application instance.
    virtual std::string DefaultInstance() const = 0;
    virtual void SetDefaults(const std::map<std::string, ConfigDefault>& defaults) = 0;
    // Fetch with a cache expiration in seconds; `onMainThread` runs on the game's main thread.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchTask&)> onMainThread) = 0;
    // Makes the last successfully fetched values the active ones; false when there were none.
    virtual bool ActivateFetched() = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    virtual ConfigInfo Info() const = 0;
};

}  // namespace bs
