/*
 * Builds the JSON by hand, nesting records, buckets and balls, so that line breaks and key order
 * stay fixed. The writers append to one shared stream, and each is told whether its element is the
 * last, since JSON allows no trailing comma. Floats go through floatText because a stream's
 * default of six digits would lose precision.
 */
#include "container_writer.h"

#include <charconv>
#include <sstream>

#include <nlohmann/json.hpp>

namespace bs::levelgen {

namespace {

std::string vec(const Vec3& v) { return "[" + floatText(v.x) + ", " + floatText(v.y) + ", " + floatText(v.z) + "]"; }

// The JSON library adds the quotes and escapes what the name needs.
std::string text(const std::string& s) { return nlohmann::json(s).dump(); }

void writeBall(std::ostringstream& out, const LevelBucketBall& ball, bool last) {
    out << "            {\"name\": " << text(ball.name) << ", \"bucket_id\": " << ball.bucket_id
        << ", \"color\": " << ball.color << ", \"pos\": " << vec(ball.pos) << ", \"sca\": " << vec(ball.sca) << "}"
        << (last ? "\n" : ",\n");
}

void writeBucket(std::ostringstream& out, const LevelBucket& bucket, bool last) {
    out << "        {\"name\": " << text(bucket.name) << ", \"isBlank\": " << (bucket.isBlank ? "true" : "false")
        << ", \"bucket_id\": " << bucket.bucket_id << ", \"position\": " << vec(bucket.position)
        << ", \"scale\": " << vec(bucket.scale) << ", \"balls\": [";
    // An empty bucket closes its array on the header line; otherwise each ball gets its own line
    // and the bracket follows on another.
    if (bucket.balls.empty()) {
        out << "]}";
    } else {
        out << "\n";
        for (std::size_t k = 0; k < bucket.balls.size(); ++k) writeBall(out, bucket.balls[k], k + 1 == bucket.balls.size());
        out << "        ]}";
    }
    out << (last ? "\n" : ",\n");
}

}  // namespace

std::string floatText(float value) {
    if (value == 0) return "0";  // also folds -0, which would read back the same anyway
    char buf[32];
    // Without a format or precision, to_chars picks the shortest text that round-trips, whatever
    // the locale. It writes no terminating zero, so the string is built from the two pointers.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

std::string containerJson(const std::vector<LevelItem>& records) {
    std::ostringstream out;
    out << "{\n  \"levelItems\": [\n";
    for (std::size_t r = 0; r < records.size(); ++r) {
        const LevelItem& item = records[r];
        out << "    {\n";
        out << "      \"bottom_position\": " << vec(item.bottom_position) << ",\n";
        out << "      \"bottom_rotation\": " << vec(item.bottom_rotation) << ",\n";
        out << "      \"bottom_scale\": " << vec(item.bottom_scale) << ",\n";
        out << "      \"buckets\": [\n";
        for (std::size_t b = 0; b < item.buckets.size(); ++b) writeBucket(out, item.buckets[b], b + 1 == item.buckets.size());
        out << "      ]\n";
        out << "    }" << (r + 1 == records.size() ? "\n" : ",\n");
    }
    out << "  ]\n}\n";
    return out.str();
}

}  // namespace bs::levelgen
