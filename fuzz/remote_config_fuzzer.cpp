// The remote configuration document: any bytes are refused with a reason, or give values whose
// registered keys carry their default's type, and every value reads as a boolean, a number and text
// without trouble, as the game reads them at a fetch's end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <variant>

#include "backends/services/config_values.h"

namespace {

// The keys the game registers, with their defaults' types.
const std::map<std::string, bs::ConfigDefault>& registered() {
    static const std::map<std::string, bs::ConfigDefault> defaults{
        {"ads_status", true},        {"ads_after", false},     {"ads_banner", true},
        {"ads_intersitial", true},   {"ads_test_mode", false}, {"ads_intersitial_type", std::string("admob")},
        {"ads_min_level", int32_t(1)},
    };
    return defaults;
}

[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "remote configuration: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bs::services::ConfigValues values;
    std::string error;
    const bool accepted = bs::services::parseConfigDocument(text, 64 * 1024, registered(), values, error);
    if (!accepted) {
        if (error.empty()) broken("refused without a reason");
        return 0;
    }
    bs::services::ConfigState state;
    state.setDefaults(registered());
    state.setFetched(values);
    state.activate();
    for (const auto& [key, def] : registered()) {
        const bs::ConfigValue value = state.value(key);
        (void)value.BooleanValue();
        (void)value.LongValue();
        if (std::holds_alternative<bool>(def) && values.count(key) && value.StringValue() != "true" &&
            value.StringValue() != "false")
            broken("\"" + key + "\" accepted as " + value.StringValue() + ", not a boolean");
    }
    for (const auto& [key, text] : values) {
        const bs::ConfigValue value(text);
        (void)value.BooleanValue();
        (void)value.LongValue();
    }
    return 0;
}
