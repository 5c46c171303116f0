// The services' part of the state dump: every ad the network made with its state and the requests
// it was loaded with, what the ads put on screen, the addresses opened, the remote configuration.
#pragma once

#include <nlohmann/json.hpp>

namespace bs {
class Engine;
}

namespace bs::sim {

void addServicesDump(nlohmann::ordered_json& j, Engine* engine);

}  // namespace bs::sim
