// The values a remote configuration service keeps: registered defaults, the last fetched document,
// the active values and the last fetch's information. Shared by the service of the desktop game and
// the scripted one of headless runs; every member is safe from any thread.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/remote_config.h"

namespace bs::services {

using ConfigValues = std::map<std::string, std::string>;

class ConfigState {
public:
    void setDefaults(const std::map<std::string, ConfigDefault>& defaults);
    std::map<std::string, ConfigDefault> defaults() const;
    // The active value, else the registered default, else empty text.
    ConfigValue value(const std::string& key) const;

    void setFetched(ConfigValues values);
    // The fetched values become the active ones; false when nothing was fetched since the last time.
    bool activate();
    ConfigValues active() const;
    void setActive(ConfigValues values);

    ConfigInfo info() const;
    void setInfo(const ConfigInfo& info);

private:
    mutable std::mutex mutex_;
    std::map<std::string, ConfigDefault> defaults_;
    ConfigValues active_;
    std::optional<ConfigValues> fetched_;
    ConfigInfo info_;
};

// Text form of a registered default, as a typed read sees it.
std::string defaultText(const ConfigDefault& value);

// Reads a remote document: one JSON object of key to boolean, text or integer, at most `maxBytes`
// long. A key with a registered default must carry the default's type. False with `error` saying
// what is wrong (nothing of a bad document is used).
bool parseConfigDocument(const std::string& text, size_t maxBytes, const std::map<std::string, ConfigDefault>& defaults,
                         ConfigValues& out, std::string& error);

}  // namespace bs::services
