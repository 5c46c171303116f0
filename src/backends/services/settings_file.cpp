/*
 * Turns the text of a settings file into changes to a ServicesSettings. A static table maps each
 * key to a setter, which checks the JSON value and writes one field, and to the words that
 * describe an accepted value. applySettingsText parses the text, runs the setters on a copy and
 * collects the error lines; readServicesSettings starts from the defaults, reads the file and logs
 * those lines. A bad field costs only itself, while text that is not a JSON object changes
 * nothing.
 */
#include "backends/services/settings_file.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "backends/common/regular_file.h"
#include "backends/services/json_numbers.h"
#include "platform/log.h"

namespace bs::services {

namespace {

using Json = nlohmann::json;
using Setter = std::function<bool(const Json&, ServicesSettings&)>;

// The setter holds a pointer to a member and not to an object, so one table serves every
// ServicesSettings. Like the other setters here, it writes only after its checks have passed and
// returns false otherwise, which leaves the former value in place.
Setter text(std::string ServicesSettings::*field) {
    return [field](const Json& v, ServicesSettings& s) {
        if (!v.is_string()) return false;
        s.*field = v.get<std::string>();
        return true;
    };
}
// An https address: the store's web page is opened as it stands.
Setter httpsAddress(std::string ServicesSettings::*field) {
    return [field](const Json& v, ServicesSettings& s) {
        if (!v.is_string()) return false;
        const std::string address = v.get<std::string>();
        if (address.rfind("https://", 0) != 0 || address.size() <= 8) return false;
        s.*field = address;
        return true;
    };
}
// test chooses which half of the AdUnit is written, so two keys share one field: banner_unit_test
// and banner_unit both go to bannerUnit.
Setter unit(AdUnit ServicesSettings::*field, bool test) {
    return [field, test](const Json& v, ServicesSettings& s) {
        if (!v.is_string()) return false;
        (test ? (s.*field).test : (s.*field).production) = v.get<std::string>();
        return true;
    };
}
Setter number(double ServicesSettings::*field, double min, double max) {
    return [=](const Json& v, ServicesSettings& s) {
        // Both bounds are themselves accepted. A number such as 1e400 arrives as the largest
        // double, exceeds max and is refused here, instead of failing the whole document.
        if (!v.is_number() || v.get<double>() < min || v.get<double>() > max) return false;
        s.*field = v.get<double>();
        return true;
    };
}
// Takes JSON integers only: 64 passes, while 64.0 and 1e3 are read as floating point and refused.
// An unsigned value above the int64_t range turns negative in get and falls below min, which works
// as long as min is 0 or more. Both bounds must fit into I, because the cast to it checks nothing.
template <class I>
Setter integer(I ServicesSettings::*field, int64_t min, int64_t max) {
    return [=](const Json& v, ServicesSettings& s) {
        if (!v.is_number_integer() || v.get<int64_t>() < min || v.get<int64_t>() > max) return false;
        s.*field = I(v.get<int64_t>());
        return true;
    };
}

Setter flag(bool ServicesSettings::*field) {
    return [field](const Json& v, ServicesSettings& s) {
        if (!v.is_boolean()) return false;
        s.*field = v.get<bool>();
        return true;
    };
}
// A database or table name: it is written into the upload's query, so letters, digits and '_' only.
Setter identifier(std::string ServicesSettings::*field) {
    return [field](const Json& v, ServicesSettings& s) {
        if (!v.is_string()) return false;
        const std::string name = v.get<std::string>();
        // "events_2" passes and "2events" does not, as the first character may not be a digit. The
        // cast to unsigned char is needed because isdigit and isalnum are undefined for negative
        // char values.
        if (name.empty() || name.size() > 64 || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
        for (const char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        s.*field = name;
        return true;
    };
}

// expected completes the error line "must be ...", so it has to state the same limits as the
// setter beside it.
struct Field {
    Setter set;
    const char* expected;
};

// Built at the first call and shared from then on. A new setting needs a row here, or its key is
// reported as unknown. Ranges stand twice in a row and change together: 16 << 20 in the setter is
// the 16777216 of the text.
const std::map<std::string, Field>& fields() {
    static const std::map<std::string, Field> table = {
        {"banner_unit_test", {unit(&ServicesSettings::bannerUnit, true), "text"}},
        {"banner_unit", {unit(&ServicesSettings::bannerUnit, false), "text"}},
        {"interstitial_unit_test", {unit(&ServicesSettings::interstitialUnit, true), "text"}},
        {"interstitial_unit", {unit(&ServicesSettings::interstitialUnit, false), "text"}},
        {"rewarded_unit_test", {unit(&ServicesSettings::rewardedUnit, true), "text"}},
        {"rewarded_unit", {unit(&ServicesSettings::rewardedUnit, false), "text"}},
        {"developer_test_device", {text(&ServicesSettings::developerTestDevice), "text"}},
        {"request_test_device", {text(&ServicesSettings::requestTestDevice), "text"}},
        {"request_keyword", {text(&ServicesSettings::requestKeyword), "text"}},
        {"package_id", {text(&ServicesSettings::packageId), "text"}},
        {"store_web_url", {httpsAddress(&ServicesSettings::storeWebUrl), "an https:// address"}},
        {"remote_config_source", {text(&ServicesSettings::remoteConfigSource), "text"}},
        {"fetch_timeout_seconds", {number(&ServicesSettings::fetchTimeoutSeconds, 0.1, 300), "a number from 0.1 to 300"}},
        {"fetch_max_bytes", {integer(&ServicesSettings::fetchMaxBytes, 2, 16 << 20), "a whole number from 2 to 16777216"}},
        {"throttle_fetches", {integer(&ServicesSettings::throttleFetches, 0, 1000000), "a whole number of 0 or more"}},
        {"throttle_window_seconds", {number(&ServicesSettings::throttleWindowSeconds, 0, 1e9), "a number of 0 or more"}},
        {"analytics_upload_url", {text(&ServicesSettings::analyticsUploadUrl), "text"}},
        {"analytics_batch_size", {integer(&ServicesSettings::analyticsBatchSize, 1, 10000), "a whole number from 1 to 10000"}},
        {"analytics_database", {identifier(&ServicesSettings::analyticsDatabase), "a name of letters, digits and _"}},
        {"analytics_table", {identifier(&ServicesSettings::analyticsTable), "a name of letters, digits and _"}},
        {"analytics_user", {text(&ServicesSettings::analyticsUser), "text"}},
        {"analytics_password", {text(&ServicesSettings::analyticsPassword), "text"}},
        {"analytics_compress", {flag(&ServicesSettings::analyticsCompress), "true or false"}},
        {"ad_load_seconds", {number(&ServicesSettings::adLoadSeconds, 0, 600), "a number from 0 to 600"}},
        {"ad_fill_rate", {number(&ServicesSettings::adFillRate, 0, 1), "a number from 0 to 1"}},
        {"interstitial_close_seconds", {number(&ServicesSettings::interstitialCloseSeconds, 0, 600), "a number from 0 to 600"}},
        {"rewarded_watch_seconds", {number(&ServicesSettings::rewardedWatchSeconds, 0, 600), "a number from 0 to 600"}},
    };
    return table;
}

}  // namespace

// The messages speak of defaults, which is true when out comes in holding them, as it does from
// readServicesSettings; what a refused field really keeps is the value out had. Error lines follow
// the sorted order of the keys, not their order in the file, because Json stores an object as a
// sorted map.
std::vector<std::string> applySettingsText(const std::string& textIn, ServicesSettings& out) {
    std::vector<std::string> errors;
    // The final false turns off exceptions: a syntax error gives a discarded value, which the next
    // test tells apart from valid JSON that is not an object.
    const Json doc = Json::parse(saturateHugeNumbers(textIn), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(std::string(doc.is_discarded() ? "is not JSON" : "is not a JSON object") +
                         "; the built-in defaults are used");
        return errors;
    }
    ServicesSettings s = out;
    for (const auto& [key, value] : doc.items()) {
        const auto it = fields().find(key);
        if (it == fields().end()) {
            errors.push_back("unknown field \"" + key + "\" is ignored");
            continue;
        }
        // The error line names the field and the rule but does not repeat the refused value.
        if (!it->second.set(value, s))
            errors.push_back("field \"" + key + "\" must be " + it->second.expected + "; its default is used");
    }
    out = s;
    return errors;
}

ServicesSettings readServicesSettings(const std::filesystem::path& path, bool required) {
    ServicesSettings settings;
    const FileRead file = readRegularFile(path, kMaxSettingsBytes);
    if (!file.ok()) {
        // Only a missing file that was not required passes in silence; other read failures are
        // logged whether or not it was required.
        if (file.failure != FileReadFailure::Missing || required)
            log().error("services settings " + path.string() + ": " + file.problem + "; the built-in defaults are used");
        return settings;
    }
    for (const std::string& e : applySettingsText(file.text, settings)) log().error("services settings " + path.string() + ": " + e);
    return settings;
}

}  // namespace bs::services
