// The progress screens in the state dump: completion values, every screen and button of the
// completion, themes and surprise screens under the field that holds it, their labels, the reward
// bar's fill and each theme grid's status and draw.
#pragma once

#include <nlohmann/json.hpp>

namespace bs::script {
class GameView;
}

namespace bs::sim {

// Adds to the dump's "GameManager", "texts" and "active" sections and adds a "progress" section.
void addProgressDump(nlohmann::ordered_json& dump, const script::GameView& view);

}  // namespace bs::sim
