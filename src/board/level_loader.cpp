#include "board/level_loader.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace bs {

namespace {

using nlohmann::json;

constexpr const char* kRefused = "Level data refused: ";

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

// Walks one file's records; a broken rule refuses the record it is in and names where it was.
class RecordChecker {
public:
    RecordChecker(std::string fileName, const SlotLayout& layout, const std::map<int, Overflow>& overflows)
        : file_(std::move(fileName)), layout_(layout), overflows_(overflows) {}

    // False when the file as a whole is no container; `result.error` then says why.
    bool container(const json& doc, LevelFileResult& result) {
        if (!doc.is_object() || !doc.contains("levelItems") || !doc["levelItems"].is_array()) {
            fail("levelItems", "missing, or not a list of records");
            result.error = error_;
            return false;
        }
        const json& records = doc["levelItems"];
        if (records.size() != size_t(kRecordsPerContainer)) {
            fail("levelItems", std::to_string(records.size()) + " records, a container holds " +
                                   std::to_string(kRecordsPerContainer));
            result.error = error_;
            return false;
        }
        result.items.resize(records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            record_ = int(i);
            LevelItem item;
            const auto overflow = overflows_.find(record_);
            const bool good = overflow == overflows_.end() ? levelItem(records[i], item)
                                                           : fail(overflow->second.field, overflow->second.what);
            if (good)
                result.items[i] = std::move(item);
            else
                result.refused.push_back({record_, error_});
        }
        return true;
    }

private:
    bool fail(const std::string& field, const std::string& what) {
        error_ = kRefused + file_;
        if (record_ >= 0) error_ += ", record " + std::to_string(record_);
        error_ += ", field " + field + ": " + what;
        return false;
    }

    bool vec3(const json& parent, const std::string& key, const std::string& field, Vec3& out) {
        const auto it = parent.find(key);
        if (it == parent.end()) return fail(field, "missing");
        const json& v = *it;
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return fail(field, "not a list of three numbers");
        float xyz[3];
        for (size_t i = 0; i < 3; ++i) {
            // Range first: a double beyond the float range has no float value to convert to.
            const double d = v[i].get<double>();
            if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return fail(field, "out of the single-precision range");
            xyz[i] = float(d);
        }
        out = {xyz[0], xyz[1], xyz[2]};
        return true;
    }

    bool int32(const json& parent, const std::string& key, const std::string& field, int32_t& out) {
        const auto it = parent.find(key);
        if (it == parent.end()) return fail(field, "missing");
        if (!it->is_number_integer()) return fail(field, "not a whole number");
        // An unsigned value above the signed 64-bit range would wrap if read as signed.
        const bool tooLarge = it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max());
        const int64_t v = tooLarge ? 0 : it->get<int64_t>();
        if (tooLarge || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return fail(field, "outside the 32-bit range");
        out = int32_t(v);
        return true;
    }

    bool text(const json& parent, const std::string& key, const std::string& field, std::string& out) {
        const auto it = parent.find(key);
        if (it == parent.end()) return fail(field, "missing");
        if (!it->is_string()) return fail(field, "not a text");
        out = it->get<std::string>();
        return true;
    }

    bool boolean(const json& parent, const std::string& key, const std::string& field, bool& out) {
        const auto it = parent.find(key);
        if (it == parent.end()) return fail(field, "missing");
        if (!it->is_boolean()) return fail(field, "not true or false");
        out = it->get<bool>();
        return true;
    }

    bool levelItem(const json& r, LevelItem& item) {
        if (!r.is_object()) return fail("(record)", "not an object");
        if (!vec3(r, "bottom_position", "bottom_position", item.bottom_position) ||
            !vec3(r, "bottom_rotation", "bottom_rotation", item.bottom_rotation) ||
            !vec3(r, "bottom_scale", "bottom_scale", item.bottom_scale))
            return false;
        const auto it = r.find("buckets");
        if (it == r.end() || !it->is_array()) return fail("buckets", "missing, or not a list");
        std::set<int32_t> ids;
        size_t balls = 0;
        for (size_t b = 0; b < it->size(); ++b) {
            LevelBucket bucket;
            if (!levelBucket((*it)[b], "buckets[" + std::to_string(b) + "]", bucket)) return false;
            if (!ids.insert(bucket.bucket_id).second)
                return fail("buckets[" + std::to_string(b) + "].bucket_id",
                            "bucket_id " + std::to_string(bucket.bucket_id) + " is used twice in the level");
            balls += bucket.balls.size();
            item.buckets.push_back(std::move(bucket));
        }
        // A board without balls has nothing to sort and would never be finished.
        if (item.buckets.empty()) return fail("buckets", "no buckets, so the level could never be finished");
        if (balls == 0) return fail("buckets", "no balls in any bucket, so the level could never be finished");
        return true;
    }

    bool levelBucket(const json& j, const std::string& at, LevelBucket& bucket) {
        if (!j.is_object()) return fail(at, "not an object");
        if (!text(j, "name", at + ".name", bucket.name) || !boolean(j, "isBlank", at + ".isBlank", bucket.isBlank) ||
            !int32(j, "bucket_id", at + ".bucket_id", bucket.bucket_id) ||
            !vec3(j, "position", at + ".position", bucket.position) || !vec3(j, "scale", at + ".scale", bucket.scale))
            return false;
        const auto it = j.find("balls");
        if (it == j.end() || !it->is_array()) return fail(at + ".balls", "missing, or not a list");
        if (it->size() > size_t(kMaxBallsPerBucket))
            return fail(at + ".balls", std::to_string(it->size()) + " balls, a bucket holds at most " +
                                           std::to_string(kMaxBallsPerBucket));
        for (size_t k = 0; k < it->size(); ++k) {
            LevelBucketBall ball;
            if (!levelBall((*it)[k], at + ".balls[" + std::to_string(k) + "]", bucket, int(k), ball)) return false;
            bucket.balls.push_back(std::move(ball));
        }
        return true;
    }

    bool levelBall(const json& j, const std::string& at, const LevelBucket& bucket, int slot, LevelBucketBall& ball) {
        if (!j.is_object()) return fail(at, "not an object");
        if (!text(j, "name", at + ".name", ball.name) || !int32(j, "bucket_id", at + ".bucket_id", ball.bucket_id) ||
            !int32(j, "color", at + ".color", ball.color) || !vec3(j, "pos", at + ".pos", ball.pos) ||
            !vec3(j, "sca", at + ".sca", ball.sca))
            return false;
        if (ball.bucket_id != bucket.bucket_id)
            return fail(at + ".bucket_id", "ball says bucket " + std::to_string(ball.bucket_id) +
                                               ", but its bucket's bucket_id is " + std::to_string(bucket.bucket_id));
        if (ball.color < 1 || ball.color > 12)
            return fail(at + ".color", "colour " + std::to_string(ball.color) + " is outside 1..12");
        // Slot k from the bottom rests at entry 3 - k of the bucket's points.
        const Vec3 expected = bucket.position + mul(bucket.scale, layout_.points[size_t(3 - slot)]);
        const Vec3 d = ball.pos - expected;
        const float tol = layout_.tolerance;
        if (std::fabs(d.x) > tol || std::fabs(d.y) > tol || std::fabs(d.z) > tol) {
            std::ostringstream what;
            what << "position (" << ball.pos.x << ", " << ball.pos.y << ", " << ball.pos.z << ") is not on slot "
                 << slot << " at (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
            return fail(at + ".pos", what.str());
        }
        return true;
    }

    std::string file_;
    const SlotLayout& layout_;
    const std::map<int, Overflow>& overflows_;  // by record
    int record_ = -1;
    std::string error_;
};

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
        RecordChecker checker(fileName, layout, overflows);
        if (!checker.container(doc, result)) result.items.clear();
    } catch (const std::exception& e) {
        // Every field is checked before it is read; this is the last line of defence.
        result = {};
        result.error = kRefused + fileName + ": not a level container (" + shortened(e.what()) + ")";
    }
    return result;
}

}  // namespace bs
