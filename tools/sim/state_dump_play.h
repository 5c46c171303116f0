// The play screen's undo, hint and stars in the state dump: a "play" section with the moves on the
// current path, the level's proven shortest solution, the hint on show, whether a hint was used and
// whether this is a replay, and "stars", the best stars of all 600 levels.
#pragma once

#include <nlohmann/json.hpp>

namespace bs {
class Engine;
class PreferenceStore;
}

namespace bs::sim {

// `engine` is null before the first launch.
void addPlayDump(nlohmann::ordered_json& dump, Engine* engine, const PreferenceStore& prefs);

}  // namespace bs::sim
