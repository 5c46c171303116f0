#include "board/level_loader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace bs {

namespace {

using nlohmann::json;

// Walks one file and stops at the first broken rule, remembering where it was.
class RecordChecker {
public:
    RecordChecker(std::string fileName, const SlotLayout& layout) : file_(std::move(fileName)), layout_(layout) {}

    const std::string& error() const { return error_; }

    bool container(const json& doc, std::vector<LevelItem>& out) {
        if (!doc.is_object() || !doc.contains("levelItems") || !doc["levelItems"].is_array())
            return fail("levelItems", "missing, or not a list of records");
        const json& records = doc["levelItems"];
        if (records.size() != size_t(kRecordsPerContainer))
            return fail("levelItems", std::to_string(records.size()) + " records, a container holds " +
                                          std::to_string(kRecordsPerContainer));
        out.reserve(records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            record_ = int(i);
            LevelItem item;
            if (!levelItem(records[i], item)) return false;
            out.push_back(std::move(item));
        }
        return true;
    }

private:
    bool fail(const std::string& field, const std::string& what) {
        error_ = "Level data refused: " + file_;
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
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z))
            return fail(field, "out of the single-precision range");
        return true;
    }

    bool int32(const json& parent, const std::string& key, const std::string& field, int32_t& out) {
        const auto it = parent.find(key);
        if (it == parent.end()) return fail(field, "missing");
        if (!it->is_number_integer()) return fail(field, "not a whole number");
        const auto v = it->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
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
        for (size_t b = 0; b < it->size(); ++b) {
            LevelBucket bucket;
            if (!levelBucket((*it)[b], "buckets[" + std::to_string(b) + "]", bucket)) return false;
            if (!ids.insert(bucket.bucket_id).second)
                return fail("buckets[" + std::to_string(b) + "].bucket_id",
                            "bucket_id " + std::to_string(bucket.bucket_id) + " is used twice in the level");
            item.buckets.push_back(std::move(bucket));
        }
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
    int record_ = -1;
    std::string error_;
};

}  // namespace

std::string levelContainerFileName(int container) { return "container_" + std::to_string(container) + ".json"; }

LevelFileResult parseLevelContainer(std::string_view text, const std::string& fileName, const SlotLayout& layout) {
    LevelFileResult result;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number too large for a double
        result.error = "Level data refused: " + fileName + ": not valid JSON (" + e.what() + ")";
        return result;
    }
    RecordChecker checker(fileName, layout);
    if (!checker.container(doc, result.items)) {
        result.items.clear();
        result.error = checker.error();
    }
    return result;
}

LevelFileResult loadLevelContainer(const std::filesystem::path& file, const SlotLayout& layout) {
    // A folder opens as a stream of nothing, which would read as a JSON syntax error.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        LevelFileResult result;
        result.error = "Level data refused: " + file.string() + ": is a folder, not a container file";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LevelFileResult result;
        result.error = "Level data refused: " + file.string() + ": cannot be opened";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseLevelContainer(text.str(), file.string(), layout);
}

}  // namespace bs
