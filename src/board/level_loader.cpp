#include "board/level_loader.h"

#include <map>

#include <nlohmann/json.hpp>

#include "board/level_container_readers.h"
#include "board/level_record_checker.h"

namespace bs {

namespace {

using nlohmann::json;

using level_records::kRefused;

// The JSON reader quotes what it read last, which in a damaged file can be megabytes long and hold
// any byte: the line keeps a short start of it, with every byte outside printable ASCII as \xNN.
std::string shortened(const std::string& text) {
    constexpr std::size_t kMostChars = 160;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kMostChars; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += {'\\', 'x', hex[c >> 4], hex[c & 15]};
        }
    }
    if (text.size() > kMostChars) out += "...";
    return out;
}

// A number too large for a double stops the JSON reader for the whole file. The first time it
// happens the file is read once more with this tracker, to learn which record and field hold the
// number; that number is then blanked out so the rest of the file can still be read.
class PathTracker final : public nlohmann::json_sax<json> {
public:
    struct Step {
        bool array = false;
        long index = -1;  // of the current element, in an array
        std::string key;  // of the current member, in an object
    };
    std::vector<Step> failedAt;  // where the reader stopped, outermost first
    std::size_t position = 0;    // characters read when it stopped
    std::string token;
    int errorId = 0;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        value();
        path_.push_back({});
        return true;
    }
    bool key(string_t& k) override {
        path_.back().key = k;
        return true;
    }
    bool end_object() override { return pop(); }
    bool start_array(std::size_t) override {
        value();
        Step inArray;
        inArray.array = true;
        path_.push_back(std::move(inArray));
        return true;
    }
    bool end_array() override { return pop(); }
    bool parse_error(std::size_t at, const std::string& lastToken, const nlohmann::detail::exception& e) override {
        failedAt = path_;
        // The failing value never reached value(): in an array it is the next element.
        if (!failedAt.empty() && failedAt.back().array) ++failedAt.back().index;
        position = at;
        token = lastToken;
        errorId = e.id;
        return false;
    }

private:
    bool value() {
        if (!path_.empty() && path_.back().array) ++path_.back().index;
        return true;
    }
    bool pop() {
        path_.pop_back();
        return true;
    }
    std::vector<Step> path_;
};

constexpr int kNumberOverflowId = 406;
constexpr int kMostOverflowsMended = 32;

// "buckets[0].position[1]" from the steps below a record.
std::string fieldOf(const std::vector<PathTracker::Step>& steps, std::size_t from) {
    std::string field;
    for (std::size_t i = from; i < steps.size(); ++i) {
        const PathTracker::Step& s = steps[i];
        if (s.array) {
            field += "[" + std::to_string(s.index) + "]";
        } else {
            if (!field.empty()) field += '.';
            field += s.key;
        }
    }
    return field;
}

struct Overflow {
    std::string field, what;
};

struct JsonAccess {
    using Value = json;
    static bool isObject(const json& v) { return v.is_object(); }
    static bool isArray(const json& v) { return v.is_array(); }
    static bool isNumber(const json& v) { return v.is_number(); }
    static bool isWholeNumber(const json& v) { return v.is_number_integer(); }
    static bool isUnsigned(const json& v) { return v.is_number_unsigned(); }
    static bool isText(const json& v) { return v.is_string(); }
    static bool isTrueOrFalse(const json& v) { return v.is_boolean(); }
    static const json* member(const json& object, const char* key) {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    static size_t count(const json& array) { return array.size(); }
    static const json& element(const json& array, size_t index) { return array[index]; }
    static double asDouble(const json& v) { return v.get<double>(); }
    static uint64_t asUnsigned(const json& v) { return v.get<uint64_t>(); }
    static int64_t asSigned(const json& v) { return v.get<int64_t>(); }
    static std::string asText(const json& v) { return v.get<std::string>(); }
    static bool asBool(const json& v) { return v.get<bool>(); }
};

// The whole document's records; false when the file as a whole is no container, and
// `result.error` then says why.
bool checkContainer(const json& doc, const std::string& fileName, const SlotLayout& layout,
                    const std::map<int, Overflow>& overflows, LevelFileResult& result) {
    level_records::RecordChecker<JsonAccess> checker(fileName, layout);
    if (!doc.is_object() || !doc.contains("levelItems") || !doc["levelItems"].is_array()) {
        checker.fail("levelItems", "missing, or not a list of records");
        result.error = checker.error();
        return false;
    }
    const json& records = doc["levelItems"];
    if (records.size() != size_t(kRecordsPerContainer)) {
        checker.fail("levelItems", std::to_string(records.size()) + " records, a container holds " +
                                       std::to_string(kRecordsPerContainer));
        result.error = checker.error();
        return false;
    }
    result.items.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        LevelItem item;
        const auto overflow = overflows.find(int(i));
        bool good;
        if (overflow == overflows.end()) {
            good = checker.record(records[i], int(i), item);
        } else {
            checker.setRecord(int(i));
            good = checker.fail(overflow->second.field, overflow->second.what);
        }
        if (good)
            result.items[i] = std::move(item);
        else
            result.refused.push_back({int(i), checker.error()});
    }
    return true;
}

// Blanks out the number at which `tracker` stopped, so the reader can go past it.
bool blankOutNumber(std::string& text, const PathTracker& tracker) {
    const std::size_t end = std::min(tracker.position, text.size());
    const std::size_t start = tracker.token.empty() ? std::string::npos : text.rfind(tracker.token, end);
    if (start == std::string::npos || tracker.token.size() < 4) return false;
    text.replace(start, tracker.token.size(), "null" + std::string(tracker.token.size() - 4, ' '));
    return true;
}

}  // namespace

bool LevelFileResult::accepted(int record) const {
    if (!error.empty() || record < 0 || size_t(record) >= items.size()) return false;
    for (const RefusedRecord& r : refused)
        if (r.record == record) return false;
    return true;
}

std::vector<std::string> LevelFileResult::errorLines() const {
    if (!error.empty()) return {error};
    std::vector<std::string> lines;
    for (const RefusedRecord& r : refused) lines.push_back(r.error);
    return lines;
}

std::string LevelFileResult::firstError() const {
    if (!error.empty()) return error;
    return refused.empty() ? std::string() : refused.front().error;
}

std::string levelContainerFileName(int container) { return "container_" + std::to_string(container) + ".json"; }

std::string levelContainerAssetName(int container) { return "levels/" + levelContainerFileName(container); }

LevelFileResult unreadableLevelContainer(const std::string& fileName, const std::string& why) {
    LevelFileResult result;
    // A folder where the file should be is said as such; anything else simply could not be opened.
    if (why.rfind("is a folder", 0) == 0)
        result.error = kRefused + fileName + ": is a folder, not a container file";
    else
        result.error = kRefused + fileName + ": cannot be opened" + (why.empty() ? "" : " (" + why + ")");
    return result;
}

LevelFileResult parseLevelContainer(std::string_view text, const std::string& fileName, const SlotLayout& layout) {
    if (std::optional<LevelFileResult> quick = readLevelContainerQuickly(text, fileName, layout)) return std::move(*quick);
    return readLevelContainerFully(text, fileName, layout);
}

LevelFileResult readLevelContainerFully(std::string_view text, const std::string& fileName, const SlotLayout& layout) {
    LevelFileResult result;
    std::map<int, Overflow> overflows;  // records holding a number no double can hold
    std::string mended;
    json doc;
    for (int attempt = 0;; ++attempt) {
        const std::string_view input = attempt == 0 ? text : std::string_view(mended);
        try {
            doc = json::parse(input);
            break;
        } catch (const json::out_of_range& e) {
            if (e.id != kNumberOverflowId) {
                result.error = kRefused + fileName + ": not valid JSON (" + shortened(e.what()) + ")";
                return result;
            }
        } catch (const json::exception& e) {
            result.error = kRefused + fileName + ": not valid JSON (" + shortened(e.what()) + ")";
            return result;
        }
        PathTracker tracker;
        json::sax_parse(input, &tracker);
        const auto& at = tracker.failedAt;
        const std::string what = "number " + shortened(tracker.token) + " is outside the double-precision range";
        const bool inRecord = at.size() >= 2 && !at[0].array && at[0].key == "levelItems" && at[1].array;
        if (tracker.errorId != kNumberOverflowId || !inRecord || attempt >= kMostOverflowsMended) {
            result.error = kRefused + fileName + ", field " + (at.empty() ? "(file)" : fieldOf(at, 0)) + ": " + what;
            return result;
        }
        if (attempt == 0) mended = std::string(text);
        if (!blankOutNumber(mended, tracker)) {
            result.error = kRefused + fileName + ", field " + fieldOf(at, 0) + ": " + what;
            return result;
        }
        const std::string field = fieldOf(at, 2);
        overflows.emplace(int(at[1].index), Overflow{field.empty() ? "(record)" : field, what});
    }
    try {
        if (!checkContainer(doc, fileName, layout, overflows, result)) result.items.clear();
    } catch (const std::exception& e) {
        // Every field is checked before it is read; this is the last line of defence.
        result = {};
        result.error = kRefused + fileName + ": not a level container (" + shortened(e.what()) + ")";
    }
    return result;
}

}  // namespace bs
