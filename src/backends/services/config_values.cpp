/*
 * Holds configuration values in stages: a parsed document goes in through setFetched(), has no
 * effect on reads until activate(), and then replaces the active values as a whole. Reads fall
 * back from the active values to the registered defaults. One mutex guards all stages, and getters
 * return copies, so no reference to guarded data leaves the lock. parseConfigDocument() touches
 * none of this state; its caller passes the defaults in.
 */
#include "backends/services/config_values.h"

#include <nlohmann/json.hpp>

#include "backends/services/json_numbers.h"

namespace bs::services {

// Merges into the registered defaults: a key given again is replaced, the others stay.
void ConfigState::setDefaults(const std::map<std::string, ConfigDefault>& defaults) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [key, value] : defaults) defaults_[key] = value;
}

std::map<std::string, ConfigDefault> ConfigState::defaults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return defaults_;
}

// Produces the same spelling as parseConfigDocument(), so true is "true" and 5 is "5" whether the
// value came from a default or a document.
std::string defaultText(const ConfigDefault& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    return std::get<std::string>(value);
}

ConfigValue ConfigState::value(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Presence decides, not content: an active empty text still hides the default. Both lookups
    // run under one lock, so an activation cannot fall between them.
    if (const auto it = active_.find(key); it != active_.end()) return ConfigValue(it->second);
    if (const auto it = defaults_.find(key); it != defaults_.end()) return ConfigValue(defaultText(it->second));
    return ConfigValue();
}

void ConfigState::setFetched(ConfigValues values) {
    std::lock_guard<std::mutex> lock(mutex_);
    fetched_ = std::move(values);
}

bool ConfigState::activate() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!fetched_) return false;
    active_ = std::move(*fetched_);
    // Moving the values out leaves the optional engaged, so without the reset a second activate()
    // would replace the active values with moved-from ones.
    fetched_.reset();
    return true;
}

ConfigValues ConfigState::active() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return active_;
}

// Leaves a fetched document waiting, so a later activate() still replaces these values.
void ConfigState::setActive(ConfigValues values) {
    std::lock_guard<std::mutex> lock(mutex_);
    active_ = std::move(values);
}

ConfigInfo ConfigState::info() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return info_;
}

void ConfigState::setInfo(const ConfigInfo& info) {
    std::lock_guard<std::mutex> lock(mutex_);
    info_ = info;
}

bool parseConfigDocument(const std::string& text, size_t maxBytes, const std::map<std::string, ConfigDefault>& defaults,
                         ConfigValues& out, std::string& error) {
    using Json = nlohmann::json;
    // Checked before parsing, so an oversized document costs no parsing work.
    if (text.size() > maxBytes) {
        error = "the document is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                std::to_string(maxBytes);
        return false;
    }
    // A number beyond a double fails as a number, naming its key, not as a document that is not JSON.
    Json doc = Json::parse(saturateHugeNumbers(text), nullptr, false);
    if (doc.is_discarded()) {
        error = "the document is not JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "the document is not a JSON object of keys and values";
        return false;
    }
    // Collected apart from `out`, which stays untouched if a later key turns out bad.
    ConfigValues values;
    for (const auto& [key, v] : doc.items()) {
        const auto registered = defaults.find(key);
        // Stays empty for a key without a registered default, which may then hold any of the three
        // kinds.
        std::string wanted;
        if (registered != defaults.end())
            wanted = std::holds_alternative<bool>(registered->second)      ? "boolean"
                     : std::holds_alternative<int32_t>(registered->second) ? "integer"
                                                                            : "text";
        std::string kind;
        if (v.is_boolean()) {
            kind = "boolean";
            values[key] = v.get<bool>() ? "true" : "false";
        } else if (v.is_number_integer()) {
            kind = "integer";
            values[key] = v.is_number_unsigned() ? std::to_string(v.get<uint64_t>()) : std::to_string(v.get<int64_t>());
            // The parser keeps non-negative integers as unsigned, so 9223372036854775808, one
            // above INT64_MAX, arrives here as an integer and has to be refused explicitly.
            if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)) {
                error = "\"" + key + "\" is outside the 64-bit range";
                return false;
            }
        } else if (v.is_string()) {
            kind = "text";
            values[key] = v.get<std::string>();
        } else {
            // Also reached by null, arrays, objects and numbers with a fraction such as 1.5.
            error = "\"" + key + "\" is " + std::string(v.type_name()) + ", not a boolean, integer or text";
            return false;
        }
        // Kinds are not converted: the text "5" for a key with an integer default fails the whole
        // document.
        if (!wanted.empty() && kind != wanted) {
            error = "\"" + key + "\" is " + kind + ", expected " + wanted;
            return false;
        }
    }
    out = std::move(values);
    return true;
}

}  // namespace bs::services
