// The kept picture of the resting board against frames drawn in full: level 600 in a real window
// (software GL under Xvfb), the same draw lists drawn by a renderer that composes frames from the
// layer and by one that draws every frame in full, frame by frame while balls rest, lift, fly and
// land. Run through tools/display/with_xvfb.sh (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backends/desktop/desktop_window.h"
#include "backends/gl/gl_renderer.h"
#include "platform/preference_store.h"
#include "simulator.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Difference {
    int pixels = 0;  // pixels with a channel more than the tolerance apart
    int largest = 0;
};

Difference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    Difference d;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int most = 0;
        for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(int(a[i + k]) - int(b[i + k])));
        d.largest = std::max(d.largest, most);
        if (most > tolerance) ++d.pixels;
    }
    return d;
}

// How hard the picture's edges step in rows [y0, y1) (from the top): the sum of the larger
// neighbour differences there.
long long edgeSteps(const std::vector<uint8_t>& rgba, int width, int y0, int y1) {
    long long sum = 0;
    for (int y = y0; y + 1 < y1; ++y)
        for (int x = 0; x + 1 < width; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            const uint8_t* right = p + 4;
            const uint8_t* below = p + size_t(width) * 4;
            for (int k = 0; k < 3; ++k) {
                const int step = std::max(std::abs(p[k] - right[k]), std::abs(p[k] - below[k]));
                if (step > 48) sum += step;
            }
        }
    return sum;
}

class StaticLayerPixels : public ::testing::Test {
protected:
    virtual int samples() const { return 0; }
    // How far a composed frame's pixel may be from the full frame's, and how many may be further.
    virtual int tolerance() const { return 6; }
    // The sea's swell laps over the island's far shore in a full frame; a composed frame keeps the
    // shore as the layer drew it, a band of about 2 % of the screen at 540 x 960.
    virtual int differentPixels() const { return width_ * height_ / 40; }
    // Pixels a layer drawn in bands may have apart from the one drawn in one piece (a step of one
    // aside: the bands' rasterising rounds a little differently).
    virtual int bandSeamPixels() const { return 0; }
    void SetUp() override {
        bs::desktop::WindowOptions options;
        options.title = "Ball Sort - static layer test";
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        options.maxFps = 0;
        options.multisamples = samples();
        if (!window_.open(options)) GTEST_SKIP() << "no window (run under Xvfb)";
        ASSERT_TRUE(composed_.init() && full_.init());
        full_.setStaticLayer(false);
        // The same picture as a full frame: smoothing is looked at by its own test.
        composed_.setEdgeSmoothing(false);
        const bs::desktop::DrawableSize size = window_.drawableSize();
        width_ = size.width;
        height_ = size.height;
        bs::sim::SimOptions sim;
        sim.seed = 1;
        sim.width = width_;
        sim.height = height_;
        simulator_ = std::make_unique<bs::sim::Simulator>(sim, store_);
        run("pref installed 1\npref tutorial_done 1\npref level 599\nlaunch\nadvance 1");
    }

    void run(const std::string& lines) {
        std::istringstream in(lines);
        std::ostringstream out, err;
        ASSERT_EQ(simulator_->run(in, out, err), 0) << err.str();
    }

    std::vector<uint8_t> draw(bs::gl::GlRenderer& renderer, const bs::DrawList& list) {
        renderer.draw(list);
        int w = 0, h = 0;
        return renderer.readPixels(w, h);
    }

    bs::desktop::DesktopWindow window_;
    bs::gl::GlRenderer composed_, full_;
    bs::MemoryPreferenceStore store_;
    std::unique_ptr<bs::sim::Simulator> simulator_;
    int width_ = 0, height_ = 0;

    void expectComposedFramesMatchFullFrames();
    void expectBandsMatchOnePiece();
};

// The frame multisampled (as with a GPU): the layer is drawn with the same samples.
class StaticLayerPixelsMultisampled : public StaticLayerPixels {
protected:
    int samples() const override { return 4; }
    // The samples along the glass's edges and the floor's seam with the water resolve a little
    // differently through the layer.
    int tolerance() const override { return 40; }
    int differentPixels() const override { return width_ * height_ / 36; }
    // An edge's samples on a seam fall a little differently.
    int bandSeamPixels() const override { return width_ / 4; }
};

// Rests, a lift from the first tube, the flight to the last and the landing, the board at rest
// again: every frame composed from the layer looks as the frame drawn in full.
void StaticLayerPixels::expectComposedFramesMatchFullFrames() {
    const std::vector<std::string> steps = {"advance 0.1", "tap #0", "advance 0.3", "tap #13", "advance 0.8",
                                            "tap #13", "advance 0.2", "tap #0", "advance 0.6"};
    int frames = 0;
    for (const std::string& step : steps) {
        SCOPED_TRACE(step);
        run(step);
        // A few frames a step, the game advanced one display frame between them.
        for (int i = 0; i < 6; ++i) {
            if (i > 0) run("advance 0.0167");
            bs::DrawList list;
            simulator_->engine()->buildDrawList(list);
            const std::vector<uint8_t> layered = draw(composed_, list);
            const std::vector<uint8_t> whole = draw(full_, list);
            window_.swap();
            ASSERT_EQ(layered.size(), whole.size());
            const Difference d = compare(layered, whole, tolerance());
            // Rounding of the premultiplied layer aside, only the water's swelling edge may differ:
            // along the island's shore.
            EXPECT_LE(d.pixels, differentPixels()) << "frame " << frames << ", largest " << d.largest;
            ++frames;
        }
    }
    // The layer was really used, and drawn again only when the board changed.
    EXPECT_GE(composed_.framesComposed(), uint64_t(frames / 2));
    EXPECT_LE(composed_.staticLayersDrawn(), uint64_t(frames / 3));
    EXPECT_EQ(full_.framesComposed(), 0u);
}

TEST_F(StaticLayerPixels, ComposedFramesMatchFullFramesWhileBallsRestLiftFlyAndLand) {
    expectComposedFramesMatchFullFrames();
}

TEST_F(StaticLayerPixelsMultisampled, ComposedFramesMatchFullFramesWhileBallsRestLiftFlyAndLand) {
    expectComposedFramesMatchFullFrames();
}

// Drawn a few rows at a time, the kept picture is the one drawn in one piece: smoothed across the
// bands' seams as inside them, resolved band by band when multisampled, the last band a short one.
void StaticLayerPixels::expectBandsMatchOnePiece() {
    bs::gl::GlRenderer onePiece;
    ASSERT_TRUE(onePiece.init());
    onePiece.setStaticLayerBandRows(height_);
    composed_.setStaticLayerBandRows(37);
    for (bs::gl::GlRenderer* r : {&composed_, &onePiece}) r->setEdgeSmoothing(samples() == 0);
    std::vector<uint8_t> banded, whole;
    for (int i = 0; i < 4; ++i) {
        run("advance 0.0167");
        bs::DrawList list;
        simulator_->engine()->buildDrawList(list);
        banded = draw(composed_, list);
        whole = draw(onePiece, list);
        window_.swap();
    }
    ASSERT_GT(composed_.framesComposed(), 0u);
    ASSERT_GT(onePiece.framesComposed(), 0u);
    const Difference d = compare(banded, whole, 1);
    EXPECT_LE(d.pixels, bandSeamPixels()) << "largest " << d.largest;
}

TEST_F(StaticLayerPixels, LayerDrawnInBandsIsTheLayerDrawnInOnePiece) { expectBandsMatchOnePiece(); }

TEST_F(StaticLayerPixelsMultisampled, LayerDrawnInBandsIsTheLayerDrawnInOnePiece) { expectBandsMatchOnePiece(); }

// With smoothing, the resting board's hard edges step less, and nothing away from edges moves.
TEST_F(StaticLayerPixels, SmoothedLayerSoftensEdgesOnly) {
    composed_.setEdgeSmoothing(true);
    std::vector<uint8_t> smooth, whole;
    for (int i = 0; i < 6; ++i) {
        run("advance 0.0167");
        bs::DrawList list;
        simulator_->engine()->buildDrawList(list);
        smooth = draw(composed_, list);
        whole = draw(full_, list);
        window_.swap();
    }
    ASSERT_GT(composed_.framesComposed(), 0u);
    // The tubes' rows, away from the buttons' text, which is drawn over the layer.
    const int y0 = height_ * 2 / 5, y1 = height_ * 7 / 10;
    const long long sharp = edgeSteps(whole, width_, y0, y1), soft = edgeSteps(smooth, width_, y0, y1);
    EXPECT_LT(soft, sharp * 9 / 10) << "edge steps, smoothed " << soft << " against " << sharp;
    const Difference d = compare(smooth, whole, 6);
    EXPECT_GT(d.pixels, 0);
    EXPECT_LT(d.pixels, width_ * height_ / 10);
}

}  // namespace

namespace {

// A fade at its darkest hides the whole frame (the launch's first): the frame is the fade's colour
// alone. A fade that lets the board through draws the board under it.
TEST_F(StaticLayerPixels, CoveringFadeIsTheWholeFrameAndAPartialOneShowsTheBoard) {
    bs::DrawList list;
    simulator_->engine()->buildDrawList(list);
    list.overlayImage = nullptr;
    list.overlayTexture = "test fade";  // no picture by that name: a plain colour
    const struct {
        float alpha;
        bool covers;
    } cases[] = {{1.0f, true}, {0.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        list.overlayColor = {0.2f, 0.4f, 0.6f, c.alpha};
        const std::vector<uint8_t> pixels = draw(composed_, list);
        window_.swap();
        int fadeColoured = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            if (std::abs(pixels[i] - 51) <= 1 && std::abs(pixels[i + 1] - 102) <= 1 && std::abs(pixels[i + 2] - 153) <= 1)
                ++fadeColoured;
        const int all = width_ * height_;
        if (c.covers) EXPECT_EQ(fadeColoured, all);
        else EXPECT_LT(fadeColoured, all / 10);
    }
}

}  // namespace
