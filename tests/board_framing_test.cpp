// The board camera: every tube and the hover point above it land inside the screen margins for
// every board size the levels use, on the tall phone screens the game targets, and the board is
// not left tiny in the middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "content/board_camera_rig.h"
#include "content/board_framing.h"
#include "content/bucket_layout.h"
#include "game_test_support.h"
#include "platform/log.h"

namespace bs::content {
namespace {

// Buckets of one or two rows, centred on x = 0; the back row stands kRowDepth further along -z.
std::vector<Vec3> board(int count, int rows) {
    std::vector<Vec3> positions;
    const int front = rows == 1 ? count : (count + 1) / 2;
    for (int row = 0; row < rows; ++row) {
        const int n = row == 0 ? front : count - front;
        for (int i = 0; i < n; ++i)
            positions.push_back({(float(i) - float(n - 1) / 2) * kBucketSpacing, 0, -float(row) * kRowDepth});
    }
    return positions;
}

struct Extent {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

Extent projectedExtent(const BoardCamera& camera, float aspect, const std::vector<Vec3>& positions) {
    const Mat4 vp = camera.projection(aspect) * camera.view();
    Extent e;
    for (const Vec3& base : positions)
        for (const Vec3& p : bucketFramePoints(base)) {
            const Vec3 ndc = vp.transformPoint(p);
            EXPECT_GT(ndc.z, -1) << "in front of the near plane";
            EXPECT_LT(ndc.z, 1) << "before the far plane";
            e.minX = std::min(e.minX, ndc.x), e.maxX = std::max(e.maxX, ndc.x);
            e.minY = std::min(e.minY, ndc.y), e.maxY = std::max(e.maxY, ndc.y);
        }
    return e;
}

TEST(BoardFraming, EveryBoardFitsInsideTheMarginsAndFillsThem) {
    const FramingOptions options;
    for (const float aspect : {9.0f / 16.0f, 9.0f / 19.5f})
        for (int rows = 1; rows <= 2; ++rows)
            for (int count = 3; count <= 14; ++count) {
                SCOPED_TRACE(testing::Message() << count << " buckets, " << rows << " rows, aspect " << aspect);
                const std::vector<Vec3> positions = board(count, rows);
                const BoardCamera camera = frameBoard(positions, aspect, options);
                const Extent e = projectedExtent(camera, aspect, positions);
                constexpr float kSlack = 1e-3f;
                EXPECT_GE(e.minX, -1 + 2 * options.marginSide - kSlack);
                EXPECT_LE(e.maxX, 1 - 2 * options.marginSide + kSlack);
                EXPECT_GE(e.minY, -1 + 2 * options.marginBottom - kSlack);
                EXPECT_LE(e.maxY, 1 - 2 * options.marginTop + kSlack);
                // As close as the margins allow: one axis is filled edge to edge.
                const bool fillsWidth = e.maxX - e.minX > 2 - 4 * options.marginSide - 0.01f;
                const bool fillsHeight = e.maxY - e.minY > 2 - 2 * (options.marginTop + options.marginBottom) - 0.01f;
                EXPECT_TRUE(fillsWidth || fillsHeight);
                // Centred sideways, looking down from the near side.
                EXPECT_NEAR(e.minX + e.maxX, 0, 0.02f);
                EXPECT_GT(camera.eye.y, 1);
                EXPECT_GT(camera.eye.z, 0);
                EXPECT_LT(camera.target.y, camera.eye.y);
            }
}

TEST(BoardFraming, TwoRowsAreSeenFromHighEnoughToShowTheBackRow) {
    const float aspect = 9.0f / 16.0f;
    const BoardCamera one = frameBoard(board(8, 1), aspect), two = frameBoard(board(8, 2), aspect);
    const auto pitch = [](const BoardCamera& c) {
        const Vec3 f = normalize(c.target - c.eye);
        return std::asin(-f.y);
    };
    EXPECT_GT(pitch(two), pitch(one));
    // The sight line over a front tube's rim must land low on the back tube behind it.
    const Mat4 vp = two.projection(aspect) * two.view();
    const float frontRim = vp.transformPoint({0, kTubeHeight, 0}).y;
    const float backLowBall = vp.transformPoint({0, slotPoint(2).y, -kRowDepth}).y;
    EXPECT_GT(backLowBall, frontRim) << "the back row's second ball from the bottom shows over the front row";
}

TEST(BoardFraming, WiderBoardsPutTheCameraFurtherBack) {
    const float aspect = 9.0f / 16.0f;
    float last = 0;
    for (int count : {3, 6, 10, 14}) {
        const BoardCamera c = frameBoard(board(count, 1), aspect);
        const float distance = length(c.eye - c.target);
        EXPECT_GT(distance, last) << count;
        last = distance;
    }
}

TEST(BoardFraming, BadInputStillGivesAUsableCamera) {
    log().take();
    const BoardCamera fallback = frameBoard(board(4, 1), -1.0f);
    const BoardCamera tall = frameBoard(board(4, 1), 9.0f / 16.0f);
    EXPECT_NEAR(length(fallback.eye - tall.eye), 0, 1e-4f);
    const std::vector<LogLine> lines = log().take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);

    const BoardCamera empty = frameBoard({}, 9.0f / 16.0f);
    const Extent e = projectedExtent(empty, 9.0f / 16.0f, {Vec3{}});
    EXPECT_GT(e.minX, -1);
    EXPECT_LT(e.maxY, 1);
}

// The game's own framing: margins from the free part of the screen and the lean limit. On every
// window shape from 1:2.2 to 2:1 and every board size, the tubes stand within a few degrees of
// upright, the board stays inside the free part, and it fills it across or from top to bottom.
TEST(BoardFraming, UprightTubesFillTheFreeAreaOnEveryWindowShape) {
    FramingOptions options;
    options.maxLeanDegrees = 3;
    options.marginTop = 0.28f;  // under the controls along the top
    options.marginBottom = 0.09f;  // over the banner
    for (const float aspect : {1 / 2.2f, 9.0f / 16.0f, 1.0f, 16.0f / 9.0f, 2.0f})
        for (int rows = 1; rows <= 2; ++rows)
            for (int count = 3; count <= 14; ++count) {
                SCOPED_TRACE(testing::Message() << count << " buckets, " << rows << " rows, aspect " << aspect);
                const std::vector<Vec3> positions = board(count, rows);
                const BoardCamera camera = frameBoard(positions, aspect, options);
                EXPECT_LE(largestLeanDegrees(camera, aspect, positions), 3.05f);
                EXPECT_LE(camera.fieldOfView, options.fieldOfView);
                const Extent e = projectedExtent(camera, aspect, positions);
                constexpr float kSlack = 1e-3f;
                EXPECT_GE(e.minX, -1 + 2 * options.marginSide - kSlack);
                EXPECT_LE(e.maxX, 1 - 2 * options.marginSide + kSlack);
                EXPECT_GE(e.minY, -1 + 2 * options.marginBottom - kSlack);
                EXPECT_LE(e.maxY, 1 - 2 * options.marginTop + kSlack);
                const bool fillsWidth = e.maxX - e.minX > 2 - 4 * options.marginSide - 0.01f;
                const bool fillsHeight = e.maxY - e.minY > 2 - 2 * (options.marginTop + options.marginBottom) - 0.01f;
                EXPECT_TRUE(fillsWidth || fillsHeight);
                // The clip planes keep the whole board.
                const Vec3 forward = normalize(camera.target - camera.eye);
                for (const Vec3& base : positions)
                    for (const Vec3& p : bucketFramePoints(base)) {
                        const float depth = dot(p - camera.eye, forward);
                        EXPECT_GT(depth, camera.nearClip);
                        EXPECT_LT(depth, camera.farClip);
                    }
            }
}

// Without the limit, a wide screen seen through the usual field of view leans the outer tubes of
// two rows far out; the limit is what stands them up.
TEST(BoardFraming, WideScreensLeanTheOuterTubesWithoutTheLimit) {
    const std::vector<Vec3> positions = board(14, 2);
    EXPECT_GT(largestLeanDegrees(frameBoard(positions, 2.0f), 2.0f, positions), 20);
    FramingOptions limited;
    limited.maxLeanDegrees = 3;
    EXPECT_LE(largestLeanDegrees(frameBoard(positions, 2.0f, limited), 2.0f, positions), 3.05f);
}

// The real play screen, headless: the free part of the screen lies under the lowest control along
// the top and over the banner's strip, and the scene's camera keeps every tube and the hover point
// inside it while filling it across or from top to bottom; on a wide window the controls along
// the top leave the same free part at its height, and the tutorial's caption keeps its place.
TEST(BoardFraming, TheCameraFillsThePlayScreensFreeArea) {
    struct Case {
        int width, height;
        bool tutorial;
    };
    for (const Case c : {Case{480, 960, false}, Case{960, 540, false}, Case{390, 844, true}, Case{1000, 500, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.tutorial ? ", tutorial" : ""));
        test::GameRun run(c.tutorial ? test::freshStore() : test::playedStore(0));
        run.engine().setScreenSize(c.width, c.height);
        run.host->frames(2);
        Scene& scene = run.engine().scene();
        const FreeArea area = playFreeArea(scene.findIncludingInactive("Canvas"), scene.findIncludingInactive("AdBanner"),
                                           run.gm().UITutorial.get(), c.width, c.height);
        const float scale = uiScale(c.width, c.height);
        // The controls along the top; the lowest of them ends where the free part begins.
        float lowestBottom = 0;
        for (const char* name : {"SettingsButton", "movesLabel", "undoButton", "hintButton", "levelsButton"}) {
            Rect r;
            ASSERT_TRUE(uiScreenRect(*scene.find(name), c.width, c.height, r)) << name;
            lowestBottom = std::max(lowestBottom, r.y + r.h);
        }
        Rect banner;
        ASSERT_TRUE(uiScreenRect(*scene.findIncludingInactive("AdBanner"), c.width, c.height, banner));
        EXPECT_NEAR(area.top, lowestBottom, 0.5f);
        if (c.tutorial) {
            Rect hint;
            ASSERT_TRUE(uiScreenRect(*scene.find("TutorialHint"), c.width, c.height, hint));
            EXPECT_NEAR(area.bottom, hint.y, 0.5f) << "over the tutorial's caption";
        } else {
            EXPECT_NEAR(area.bottom, float(c.height) - 150 * scale, 0.5f) << "over the banner";
            EXPECT_NEAR(area.bottom, banner.y, 0.5f);
        }

        const Camera* camera = scene.findComponent<Camera>();
        ASSERT_NE(camera, nullptr);
        const LevelManager* board = c.tutorial ? run.gm().TutorialLevel->getComponent<LevelManager>() : run.level();
        ASSERT_NE(board, nullptr);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Ref<Bucket>& b : board->buckets)
            for (const Vec3& p : bucketFramePoints(b->object().position())) {
                float x = 0, y = 0;
                ASSERT_TRUE(camera->worldToScreen(p, c.width, c.height, x, y));
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        EXPECT_GE(y0, area.top);
        EXPECT_LE(y1, area.bottom);
        EXPECT_GE(x0, 0);
        EXPECT_LE(x1, float(c.width));
        const bool fillsWidth = x1 - x0 > float(c.width) * 0.9f;
        const bool fillsHeight = y1 - y0 > (area.bottom - area.top) * 0.94f;
        EXPECT_TRUE(fillsWidth || fillsHeight) << x0 << ".." << x1 << ", " << y0 << ".." << y1;
    }
}

// A faster fit must not move the camera by a single bit: the eye and target of every board size
// of one and two rows, on tall, square and wide screens, folded into one FNV-1a value as the
// pairwise fit first gave them.
TEST(BoardFraming, CamerasStayBitForBitAsFirstFitted) {
    uint64_t hash = 1469598103934665603ull;
    const auto add = [&](float v) {
        const uint32_t bits = std::bit_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ ((bits >> shift) & 0xFF)) * 1099511628211ull;
    };
    for (const float aspect : {9.0f / 16.0f, 9.0f / 19.5f, 1.0f, 16.0f / 9.0f})
        for (int rows = 1; rows <= 2; ++rows)
            for (int count = 0; count <= 14; ++count) {
                const BoardCamera c = frameBoard(board(count, rows), aspect);
                for (const float v : {c.eye.x, c.eye.y, c.eye.z, c.target.x, c.target.y, c.target.z}) add(v);
            }
    EXPECT_EQ(hash, 0x0e54a03d6d2f45a1ull);
}

}  // namespace
}  // namespace bs::content
