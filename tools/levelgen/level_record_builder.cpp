/*
 * Converts between the scrambler's stacks, the game's level records and the solver's layouts.
 * buildLevelRecord adds names, positions and scales to the scrambled balls, and layoutOf strips a
 * record back to its colours, so generated boards and boards read from files reach the solver in
 * the same form.
 */
#include "level_record_builder.h"

#include <algorithm>
#include <string>

#include "board_geometry.h"
#include "content/bucket_layout.h"

namespace bs::levelgen {

namespace {

// The floor's own default placement, written out for readers of the file; with x at 0 the game
// ignores these and uses the floor's defaults anyway.
constexpr Vec3 kFloorPosition{0, 0, 0};
constexpr Vec3 kFloorRotation{-89.98f, 0, 0};
constexpr Vec3 kFloorScale{1, 1, 0.72502f};

}  // namespace

// Colour 0 becomes 12 and the rest stay as they are, so scrambler colours 0 to 11 map to 1 to 12
// without a collision.
int recordColour(int scramblerColour) { return scramblerColour == 0 ? 12 : scramblerColour; }

// `blank` needs an entry for each stack, because both are read with the same index.
LevelItem buildLevelRecord(const std::vector<ScrambledStack>& stacks, const std::vector<bool>& blank) {
    LevelItem item;
    item.bottom_position = kFloorPosition;
    item.bottom_rotation = kFloorRotation;
    item.bottom_scale = kFloorScale;
    const std::vector<Vec3> positions = bucketPositions(int(stacks.size()));
    for (std::size_t b = 0; b < stacks.size(); ++b) {
        LevelBucket bucket;
        bucket.name = "Bucket_" + std::to_string(b);
        bucket.isBlank = blank[b];
        bucket.bucket_id = int32_t(b);
        bucket.position = positions[b];
        bucket.scale = {1, 1, 1};
        for (std::size_t k = 0; k < stacks[b].size(); ++k) {
            LevelBucketBall ball;
            ball.name = "Ball_" + std::to_string(stacks[b][k].name);
            ball.bucket_id = bucket.bucket_id;
            ball.color = recordColour(stacks[b][k].color);
            // The ball's index in its stack picks its slot, so stack order fixes both the position
            // and the order in the record.
            ball.pos = slotPosition(bucket.position, int(k));
            ball.sca = {content::kBallScale, content::kBallScale, content::kBallScale};
            bucket.balls.push_back(std::move(ball));
        }
        item.buckets.push_back(std::move(bucket));
    }
    return item;
}

// Empty buckets stay as empty stacks, so index b still means Bucket_b. Names, positions and the
// blank flag are dropped: records that differ only in those give equal layouts.
solver::Layout layoutOf(const LevelItem& record) {
    solver::Layout layout;
    for (const LevelBucket& bucket : record.buckets) {
        solver::BallStack stack;
        for (const LevelBucketBall& ball : bucket.balls) stack.push_back(ball.color);
        layout.push_back(std::move(stack));
    }
    return layout;
}

bool hasCompleteBucket(const solver::Layout& layout) {
    return std::any_of(layout.begin(), layout.end(), solver::isBucketDone);
}

}  // namespace bs::levelgen
