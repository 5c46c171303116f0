/*
 * Runs the level generator with a fixed seed and checks what comes out, from the choice of levels
 * down to the text written for them. Two tests share one generated batch, first judging its levels
 * and then passing their records through the container writer and the game's own loader, which
 * must give back the same layouts. The thread comparison makes its own smaller runs. The remaining
 * tests feed hand-made input to single steps: record building, bucket placement, the key that
 * spots repeated layouts, and number formatting.
 */
#include "level_generator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board/level_loader.h"
#include "board_geometry.h"
#include "canonical_layout.h"
#include "container_writer.h"
#include "content/bucket_layout.h"
#include "level_record_builder.h"

namespace bs::levelgen {
namespace {

GeneratorOptions smallRun(int levels, int threads) {
    GeneratorOptions o;
    o.seed = 5;
    o.levels = levels;
    o.threads = threads;
    return o;
}

// The first 150 levels are cheap to make and fill one container; shared by the tests below.
const GenerationResult& firstContainer() {
    // Built on the first call and kept for the whole process, so tests must treat it as read-only.
    // A failed run is kept too, which is why each user asserts ok() first.
    static const GenerationResult r = generateLevels(smallRun(kRecordsPerContainer, 3));
    return r;
}

TEST(LevelGenerator, SameSeedSameLevelsWhateverTheThreadCount) {
    const GenerationResult one = generateLevels(smallRun(40, 1));
    const GenerationResult many = generateLevels(smallRun(40, 4));
    ASSERT_TRUE(one.ok() && many.ok());
    ASSERT_EQ(one.levels.size(), many.levels.size());
    // Only the first level is compared as a complete written record; the loop below compares
    // layout and attempt number for all 40.
    EXPECT_EQ(containerJson({one.levels.front().record}), containerJson({many.levels.front().record}));
    for (std::size_t i = 0; i < one.levels.size(); ++i) {
        EXPECT_EQ(one.levels[i].layout, many.levels[i].layout) << "level " << i;
        EXPECT_EQ(one.levels[i].attempt, many.levels[i].attempt) << "level " << i;
    }
}

TEST(LevelGenerator, KeepsOnlyProvenDistinctLevelsWithoutACompleteBucket) {
    const GenerationResult& r = firstContainer();
    ASSERT_TRUE(r.ok()) << r.error;
    std::set<std::string> keys;
    for (const GeneratedLevel& g : r.levels) {
        EXPECT_FALSE(hasCompleteBucket(g.layout)) << "level " << g.level;
        EXPECT_TRUE(g.solution.proven_optimal) << "level " << g.level;
        EXPECT_TRUE(solver::replayFinishes(g.layout, g.solution.moves)) << "level " << g.level;
        // The key ignores bucket order and colour names, so a level that merely reshuffles or
        // recolours an earlier one counts as a repeat: insert() then returns false in second.
        EXPECT_TRUE(keys.insert(canonicalKey(g.layout)).second) << "level " << g.level << " repeats a layout";
        EXPECT_EQ(g.shape.colours, coloursForLevel(g.level));
    }
    EXPECT_EQ(r.levels.front().shape.colours, 3);
}

TEST(LevelGenerator, ContainerPassesTheGameLoader) {
    const GenerationResult& r = firstContainer();
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<LevelItem> records;
    for (const GeneratedLevel& g : r.levels) records.push_back(g.record);
    SlotLayout slots;
    for (int e = 0; e < 4; ++e) slots.points[std::size_t(e)] = content::slotPoint(e);
    const LevelFileResult read = parseLevelContainer(containerJson(records), "generated", slots);
    ASSERT_TRUE(read.ok()) << read.error;
    // Items come back in the order they were written, so index i is the same level on both sides.
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(layoutOf(read.items[i]), r.levels[i].layout);
}

TEST(LevelRecord, BallsSitOnTheirSlotPointsAndCarryTheirBucketId) {
    // Each ball is {colour, name}, listed from the bottom of the bucket up; the last bucket is
    // empty and flagged blank.
    const std::vector<ScrambledStack> stacks{{{1, 3}, {0, 2}, {5, 1}, {1, 0}}, {{0, 3}}, {}};
    const LevelItem item = buildLevelRecord(stacks, {false, false, true});
    ASSERT_EQ(item.buckets.size(), 3u);
    EXPECT_EQ(item.bottom_position.x, 0) << "floor keeps its default";
    for (std::size_t b = 0; b < item.buckets.size(); ++b) {
        const LevelBucket& bucket = item.buckets[b];
        EXPECT_EQ(bucket.name, "Bucket_" + std::to_string(b));
        EXPECT_EQ(bucket.bucket_id, int(b));
        for (std::size_t k = 0; k < bucket.balls.size(); ++k) {
            // Slot point 0 is the top one while balls run from the bottom, so the index is
            // mirrored: ball 0 sits at slot 3 and ball 3 at slot 0.
            const Vec3 slot = bucket.position + content::slotPoint(3 - int(k));
            EXPECT_EQ(bucket.balls[k].pos, slot) << "bucket " << b << " slot " << k;
            EXPECT_EQ(bucket.balls[k].bucket_id, bucket.bucket_id);
        }
    }
    EXPECT_EQ(item.buckets[0].balls[0].name, "Ball_3");
    EXPECT_EQ(item.buckets[0].balls[1].color, 12) << "scrambler colour 0 is the black one, 12";
    EXPECT_TRUE(item.buckets[2].isBlank);
}

// The camera looks along -z from the +z side: the back row stands further along -z and holds the
// first buckets, the front row at z = 0 the rest, blanks (the last buckets) nearest the player.
TEST(BoardGeometry, FirstBucketsStandInTheBackRowAndTheRestInFront) {
    struct Case {
        int n, back;  // back: buckets in the back row, 0 for a single row
    };
    // Seven buckets still fit one row and eight split 4 + 4. With 13, buckets 0 to 6 stand at the
    // back and 7 to 12 in front.
    for (const Case c : {Case{5, 0}, Case{7, 0}, Case{8, 4}, Case{13, 7}, Case{14, 7}}) {
        const std::vector<Vec3> p = bucketPositions(c.n);
        ASSERT_EQ(int(p.size()), c.n);
        float frontSum = 0, backSum = 0;
        for (int i = 0; i < c.n; ++i) {
            const bool back = i < c.back;
            EXPECT_EQ(p[std::size_t(i)].y, 0);
            EXPECT_EQ(p[std::size_t(i)].z, back ? -content::kRowDepth : 0.0f) << c.n << " buckets, " << i;
            (back ? backSum : frontSum) += p[std::size_t(i)].x;
            // The first bucket of a row has no left neighbour to measure spacing from. With back =
            // 0 both conditions name bucket 0.
            const bool rowStart = i == 0 || i == c.back;
            if (!rowStart) {
                EXPECT_NEAR(p[std::size_t(i)].x - p[std::size_t(i) - 1].x, content::kBucketSpacing, 1e-5) << "left to right";
            }
        }
        // Evenly spaced x positions that add up to zero mean the row is centred on x = 0. For a
        // single row backSum simply stays 0.
        EXPECT_NEAR(frontSum, 0, 1e-5) << c.n;
        EXPECT_NEAR(backSum, 0, 1e-5) << c.n;
        EXPECT_EQ(p.back().z, 0) << "the last bucket, a blank one, stands in front";
    }
}

TEST(CanonicalLayout, IgnoresBucketOrderAndColourNamesOnly) {
    const solver::Layout a{{1, 2, 2, 3}, {3, 1, 1, 2}, {2, 3, 3, 1}, {}};
    const solver::Layout reordered{{}, {3, 1, 1, 2}, {2, 3, 3, 1}, {1, 2, 2, 3}};
    const solver::Layout renamed{{7, 9, 9, 4}, {4, 7, 7, 9}, {9, 4, 4, 7}, {}};
    // Same balls per bucket as in a, but the last two of the third bucket are swapped, so order
    // within a bucket must count.
    const solver::Layout different{{1, 2, 2, 3}, {3, 1, 1, 2}, {2, 3, 1, 3}, {}};
    EXPECT_EQ(canonicalKey(a), canonicalKey(reordered));
    EXPECT_EQ(canonicalKey(a), canonicalKey(renamed));
    EXPECT_NE(canonicalKey(a), canonicalKey(different));
}

TEST(ContainerWriter, FloatsReadBackExactly) {
    // Compared with exact equality on purpose: the text must carry enough digits to restore the
    // same float.
    for (float v : {0.55f, -2.175f, 3.2f, 0.72502f, -89.98f, 1e-7f, 12345.678f}) {
        EXPECT_EQ(std::stof(floatText(v)), v) << floatText(v);
    }
    EXPECT_EQ(floatText(-0.0f), "0");
}

}  // namespace
}  // namespace bs::levelgen
