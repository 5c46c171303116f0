/*
 * Turns dependency states into names and parses configuration text into booleans and integers,
 * falling back to false or 0 instead of reporting an error.
 */
#include "platform/remote_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace bs {

const char* dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableStoreNotOpened: return "UnavailableStoreNotOpened";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    }
    return "Unknown";
}

bool ConfigValue::BooleanValue() const {
    std::string lower = text_;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "true" || lower == "1" || lower == "yes" || lower == "on";
}

// The whole text must be one number that fits 64 bits: "12ab", " 7", "+5" and overflowing values
// all read as 0.
int64_t ConfigValue::LongValue() const {
    int64_t value = 0;
    const char* end = text_.data() + text_.size();
    const auto r = std::from_chars(text_.data(), end, value);
    return r.ec == std::errc() && r.ptr == end ? value : 0;
}

}  // namespace bs
