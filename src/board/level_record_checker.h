// The rules every level record keeps, written once for both readers of a container: the quick
// reader's small per-record values and the full JSON reader's document. A reader hands in its
// value type as Access::Value and these static accessors of Access:
//   isObject isArray isNumber isWholeNumber isUnsigned isText isTrueOrFalse
//   member(object, key) -> const Value* (null when missing), count(array), element(array, i)
//   asDouble asUnsigned asSigned asText asBool
// A broken rule refuses the record it is in and names where it was. The field is spelled out only
// then, so an accepted record costs no text building.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "board/level_loader.h"

namespace bs::level_records {

inline constexpr const char* kRefused = "Level data refused: ";

// Where in a record a field is: the record itself, one of its buckets, or a ball of one.
struct FieldPlace {
    int bucket = -1;
    int ball = -1;
};

template <class Access>
class RecordChecker {
public:
    using Value = typename Access::Value;

    RecordChecker(std::string fileName, const SlotLayout& layout) : file_(std::move(fileName)), layout_(layout) {}

    // Reads record `index` into `item`; false when it breaks a rule, and error() then says which.
    bool record(const Value& r, int index, LevelItem& item) {
        record_ = index;
        return levelItem(r, item);
    }

    // "Level data refused: FILE[, record N], field FIELD: WHAT"; returns false for the callers' ease.
    bool fail(const std::string& field, const std::string& what) {
        error_ = kRefused + file_;
        if (record_ >= 0) error_ += ", record " + std::to_string(record_);
        error_ += ", field " + field + ": " + what;
        return false;
    }

    void setRecord(int index) { record_ = index; }
    const std::string& error() const { return error_; }

private:
    // "buckets[1].balls[2].pos"; an empty key names the bucket or ball itself.
    static std::string fieldName(FieldPlace at, const char* key) {
        std::string field;
        if (at.bucket >= 0) field = "buckets[" + std::to_string(at.bucket) + "]";
        if (at.ball >= 0) field += ".balls[" + std::to_string(at.ball) + "]";
        if (*key) field += field.empty() ? std::string(key) : "." + std::string(key);
        return field;
    }
    bool fail(FieldPlace at, const char* key, const std::string& what) { return fail(fieldName(at, key), what); }

    bool vec3(const Value& parent, FieldPlace at, const char* key, Vec3& out) {
        const Value* v = Access::member(parent, key);
        if (!v) return fail(at, key, "missing");
        if (!Access::isArray(*v) || Access::count(*v) != 3 || !Access::isNumber(Access::element(*v, 0)) || !Access::isNumber(Access::element(*v, 1)) ||
            !Access::isNumber(Access::element(*v, 2)))
            return fail(at, key, "not a list of three numbers");
        float xyz[3];
        for (size_t i = 0; i < 3; ++i) {
            // Range first: a double beyond the float range has no float value to convert to.
            const double d = Access::asDouble(Access::element(*v, i));
            if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
                return fail(at, key, "out of the single-precision range");
            xyz[i] = float(d);
        }
        out = {xyz[0], xyz[1], xyz[2]};
        return true;
    }

    bool int32(const Value& parent, FieldPlace at, const char* key, int32_t& out) {
        const Value* v = Access::member(parent, key);
        if (!v) return fail(at, key, "missing");
        if (!Access::isWholeNumber(*v)) return fail(at, key, "not a whole number");
        // An unsigned value above the signed 64-bit range would wrap if read as signed.
        const bool tooLarge = Access::isUnsigned(*v) && Access::asUnsigned(*v) > uint64_t(std::numeric_limits<int32_t>::max());
        const int64_t n = tooLarge ? 0 : Access::asSigned(*v);
        if (tooLarge || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            return fail(at, key, "outside the 32-bit range");
        out = int32_t(n);
        return true;
    }

    bool text(const Value& parent, FieldPlace at, const char* key, std::string& out) {
        const Value* v = Access::member(parent, key);
        if (!v) return fail(at, key, "missing");
        if (!Access::isText(*v)) return fail(at, key, "not a text");
        out = Access::asText(*v);
        return true;
    }

    bool boolean(const Value& parent, FieldPlace at, const char* key, bool& out) {
        const Value* v = Access::member(parent, key);
        if (!v) return fail(at, key, "missing");
        if (!Access::isTrueOrFalse(*v)) return fail(at, key, "not true or false");
        out = Access::asBool(*v);
        return true;
    }

    bool levelItem(const Value& r, LevelItem& item) {
        const FieldPlace here;
        if (!Access::isObject(r)) return fail("(record)", "not an object");
        if (!vec3(r, here, "bottom_position", item.bottom_position) ||
            !vec3(r, here, "bottom_rotation", item.bottom_rotation) || !vec3(r, here, "bottom_scale", item.bottom_scale))
            return false;
        const Value* list = Access::member(r, "buckets");
        if (!list || !Access::isArray(*list)) return fail("buckets", "missing, or not a list");
        std::set<int32_t> ids;
        size_t balls = 0;
        const size_t buckets = Access::count(*list);
        item.buckets.reserve(std::min<size_t>(buckets, 64));  // the count is the file's word, not yet checked
        for (size_t b = 0; b < buckets; ++b) {
            LevelBucket bucket;
            const FieldPlace at{int(b)};
            if (!levelBucket(Access::element(*list, b), at, bucket)) return false;
            if (!ids.insert(bucket.bucket_id).second)
                return fail(at, "bucket_id", "bucket_id " + std::to_string(bucket.bucket_id) + " is used twice in the level");
            balls += bucket.balls.size();
            item.buckets.push_back(std::move(bucket));
        }
        // A board without balls has nothing to sort and would never be finished.
        if (item.buckets.empty()) return fail("buckets", "no buckets, so the level could never be finished");
        if (balls == 0) return fail("buckets", "no balls in any bucket, so the level could never be finished");
        return true;
    }

    bool levelBucket(const Value& j, FieldPlace at, LevelBucket& bucket) {
        if (!Access::isObject(j)) return fail(at, "", "not an object");
        if (!text(j, at, "name", bucket.name) || !boolean(j, at, "isBlank", bucket.isBlank) ||
            !int32(j, at, "bucket_id", bucket.bucket_id) || !vec3(j, at, "position", bucket.position) ||
            !vec3(j, at, "scale", bucket.scale))
            return false;
        const Value* list = Access::member(j, "balls");
        if (!list || !Access::isArray(*list)) return fail(at, "balls", "missing, or not a list");
        const size_t balls = Access::count(*list);
        if (balls > size_t(kMaxBallsPerBucket))
            return fail(at, "balls", std::to_string(balls) + " balls, a bucket holds at most " +
                                         std::to_string(kMaxBallsPerBucket));
        bucket.balls.reserve(balls);
        for (size_t k = 0; k < balls; ++k) {
            LevelBucketBall ball;
            if (!levelBall(Access::element(*list, k), FieldPlace{at.bucket, int(k)}, bucket, ball)) return false;
            bucket.balls.push_back(std::move(ball));
        }
        return true;
    }

    bool levelBall(const Value& j, FieldPlace at, const LevelBucket& bucket, LevelBucketBall& ball) {
        if (!Access::isObject(j)) return fail(at, "", "not an object");
        if (!text(j, at, "name", ball.name) || !int32(j, at, "bucket_id", ball.bucket_id) ||
            !int32(j, at, "color", ball.color) || !vec3(j, at, "pos", ball.pos) || !vec3(j, at, "sca", ball.sca))
            return false;
        if (ball.bucket_id != bucket.bucket_id)
            return fail(at, "bucket_id", "ball says bucket " + std::to_string(ball.bucket_id) +
                                             ", but its bucket's bucket_id is " + std::to_string(bucket.bucket_id));
        if (ball.color < 1 || ball.color > 12)
            return fail(at, "color", "colour " + std::to_string(ball.color) + " is outside 1..12");
        // Slot k from the bottom rests at entry 3 - k of the bucket's points.
        const int slot = at.ball;
        const Vec3 expected = bucket.position + mul(bucket.scale, layout_.points[size_t(3 - slot)]);
        const Vec3 d = ball.pos - expected;
        const float tol = layout_.tolerance;
        if (std::fabs(d.x) > tol || std::fabs(d.y) > tol || std::fabs(d.z) > tol) {
            std::ostringstream what;
            what << "position (" << ball.pos.x << ", " << ball.pos.y << ", " << ball.pos.z << ") is not on slot "
                 << slot << " at (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
            return fail(at, "pos", what.str());
        }
        return true;
    }

    std::string file_;
    const SlotLayout& layout_;
    int record_ = -1;
    std::string error_;
};

}  // namespace bs::level_records
