// Two columns of an analytics row that the game does not record as such: the level an event is
// about and its "time" as a number. The desktop upload and the browser's build rows the same way.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace bs::services {

// The N of "level_finish_N", else the "level" parameter (level_up), else null.
nlohmann::json analyticsLevelOf(const std::string& name, const nlohmann::json& params);
// The "time" parameter as a number (the game records it as text), or null.
nlohmann::json analyticsTimeOf(const nlohmann::json& params);

}  // namespace bs::services
