/*
 * Derives two column values from an event's name and parameters, each JSON null when the input
 * gives no usable value. Both parse text strictly: the number must fill the whole remaining
 * string.
 */
#include "backends/services/analytics_columns.h"

#include <cstdlib>

namespace bs::services {

using Json = nlohmann::json;

Json analyticsLevelOf(const std::string& name, const Json& params) {
    static const std::string finish = "level_finish_";
    if (name.rfind(finish, 0) == 0) {
        char* end = nullptr;
        const long level = std::strtol(name.c_str() + finish.size(), &end, 10);
        // "level_finish_12" gives 12; "level_finish_" and "level_finish_3b" fail here and fall
        // through to the "level" parameter.
        if (end != name.c_str() + finish.size() && *end == 0) return level;
    }
    if (params.contains("level") && params["level"].is_number_integer()) return params["level"];
    return nullptr;
}

Json analyticsTimeOf(const Json& params) {
    if (!params.contains("time")) return nullptr;
    const Json& t = params["time"];
    if (t.is_number()) return t.get<double>();
    if (!t.is_string()) return nullptr;
    const std::string text = t.get<std::string>();
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == 0 ? Json(value) : Json(nullptr);
}

}  // namespace bs::services
