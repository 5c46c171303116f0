// The game's link to the remote configuration and analytics services: brings them up at every
// start of the game scene, registers the in-game defaults of the remote keys, fetches the remote
// values and copies them into AppConstants, and reports finished levels.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"

namespace bs {

class Engine;
class RemoteConfig;
struct FetchTask;

class ServicesHelper : public Component {
public:
    ServicesHelper();

    // Handle of the services' default application instance, once the dependency check found them.
    std::string app;

    // First step of every start of the game scene.
    void Activate();
    // Starts a fetch with no cache; FetchComplete runs on the game thread when it ends.
    void FetchDataAsync();
    // Registers the defaults of the remote keys, once per run; nothing for a `run` that has ended
    // (AppConstants::currentRun).
    static void InitializeRemoteConfig(RemoteConfig& config, uint64_t run);
    // The fetch's continuation. Static: it is still handled after the scene that started it has gone.
    static void FetchComplete(RemoteConfig& config, const FetchTask& fetchTask);
    static bool getBool(const RemoteConfig& config, const std::string& key);
    // The level-up event and "level_finish_<l>" with the seconds the level took.
    void LogLevelUp(int32_t l, float kacsn);

    const char* kindName() const override { return "ServicesHelper"; }
};

}  // namespace bs
