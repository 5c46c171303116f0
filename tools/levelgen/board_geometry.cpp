/*
 * Computes bucket and ball positions from the spacing constants in content, in one or two centred
 * rows.
 */
#include "board_geometry.h"

#include "content/bucket_layout.h"

namespace bs::levelgen {

namespace {

void addRow(std::vector<Vec3>& out, int count, float z) {
    for (int i = 0; i < count; ++i) {
        // Four buckets get offsets -1.5, -0.5, 0.5 and 1.5 times the spacing.
        const float x = (float(i) - float(count - 1) / 2.0f) * content::kBucketSpacing;
        out.push_back({x, 0, z});
    }
}

}  // namespace

std::vector<Vec3> bucketPositions(int n) {
    std::vector<Vec3> out;
    if (n <= kMaxBucketsPerRow) {
        addRow(out, n, 0);
    } else {
        // An odd count favours the back: 9 gives 5 and 4.
        const int back = (n + 1) / 2;
        addRow(out, back, -content::kRowDepth);
        addRow(out, n - back, 0);
    }
    return out;
}

Vec3 slotPosition(const Vec3& base, int slotFromBottom) {
    // slotPoint counts the other way, so bottom slot 0 asks for point 3.
    return base + mul(Vec3{1, 1, 1}, content::slotPoint(3 - slotFromBottom));
}

}  // namespace bs::levelgen
