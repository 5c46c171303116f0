// Wire names of the analytics service's predefined events and parameters.
#pragma once

namespace bs {

inline constexpr const char* kLoginEvent = "login";
inline constexpr const char* kLevelUpEvent = "level_up";
inline constexpr const char* kLevelParameter = "level";

}  // namespace bs
