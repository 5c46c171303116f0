// The demo board: what a level looks like, assembled by hand.
#include "backends/desktop/demo/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "content/assets.h"
#include "content/board_framing.h"
#include "content/bucket_layout.h"

namespace bs::demo {
namespace {

// Placement is written in units of a 1080 by 1920 portrait canvas; uiScale turns those units into
// pixels.
constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;

// `fill` and `radius` change places between the parameter list and the initializer, so a value
// added to one must be matched by position in the other.
UiItem quad(Rect r, Color c, std::string sprite = "", float radius = 0, float fill = 1) {
    UiItem item;
    item.kind = UiItem::Kind::Quad;
    item.quad = {r, c, std::move(sprite), fill, radius};
    return item;
}

UiItem text(Rect r, std::string s, float size, Color c, TextAlign align = TextAlign::Center) {
    UiItem item;
    item.kind = UiItem::Kind::Text;
    item.text = {r, std::move(s), size, c, align};
    return item;
}

// The smaller ratio wins, so the whole canvas fits in either shape of window. At 1920 by 1080 the
// ratios are 1.78 and 0.5625; taking 0.5625 keeps all 1920 units of height in view and leaves
// spare width.
float uiScale(int width, int height) { return std::min(float(width) / kCanvasWidth, float(height) / kCanvasHeight); }

}  // namespace

// Assets are registered first because fill and ballMarkers look meshes and materials up by name. A
// count of zero or less selects the hand-made showcase.
DemoScene::DemoScene(const BoardSetup& board) {
    content::registerAssets(resources_);
    if (board.count > 0) buildBoard(board);
    else buildShowcase();
}

void DemoScene::buildBoard(const BoardSetup& board) {
    // Any other row count is forced to one or two. With two rows the front one takes the odd tube:
    // a count of 5 gives 3 in front and 2 behind.
    const int rows = std::clamp(board.rows, 1, 2);
    const int front = rows == 1 ? board.count : (board.count + 1) / 2;
    int colour = 0;
    for (int row = 0; row < rows; ++row) {
        const int n = row == 0 ? front : board.count - front;
        for (int i = 0; i < n; ++i) {
            // Each row is centred on x = 0 by itself: three tubes stand at -1, 0 and 1 spacings,
            // two at -0.5 and 0.5. The second row goes back along -z, away from the camera.
            const Vec3 base{(float(i) - float(n - 1) / 2) * content::kBucketSpacing, 0, -float(row) * content::kRowDepth};
            const int index = int(tubes_.size());
            tubes_.push_back(base);
            tubeThemes_.push_back(board.catalogue ? index % content::kThemeCount : board.bucketTheme);
            // The tube is already in tubes_ by now, so an empty one is still framed and drawn. The
            // catalogue skips this and fills every tube.
            if (!board.catalogue && index >= board.count - 2) continue;  // the last two stay empty
            // Filling starts at slot 3 and ends at slot 0. `colour` runs on from tube to tube and
            // wraps after 12, so ids stay within 1 to 12: the first tube gets 1 to 4, the fourth
            // starts again at 1.
            for (int b = 0; b < 4; ++b)
                balls_.push_back({base + content::slotPoint(3 - b), colour++ % 12 + 1,
                                  board.catalogue ? index % content::kThemeCount : board.ballTheme});
        }
    }
}

void DemoScene::buildShowcase() {
    // Bucket theme, then the balls bottom up as (colour id, ball theme).
    struct TubeSetup {
        int theme;
        std::vector<std::pair<int, int>> balls;
    };
    const std::vector<TubeSetup> setup = {
        {0, {{1, 0}, {3, 0}, {5, 0}, {1, 0}}},
        {2, {{2, 2}, {4, 2}, {4, 2}}},
        {8, {{6, 6}, {7, 6}, {12, 6}, {8, 6}}},
        {4, {{9, 7}, {10, 7}}},
        {1, {{11, 10}, {3, 10}, {2, 10}}},
    };
    for (size_t i = 0; i < setup.size(); ++i) {
        const Vec3 base{(float(i) - float(setup.size() - 1) / 2) * content::kBucketSpacing, 0, 0};
        tubes_.push_back(base);
        tubeThemes_.push_back(setup[i].theme);
        // The first ball listed goes to slot 3, the bottom one, so a tube with fewer than four
        // balls leaves its upper slots free.
        for (size_t b = 0; b < setup[i].balls.size(); ++b)
            balls_.push_back({base + content::slotPoint(3 - int(b)), setup[i].balls[b].first, setup[i].balls[b].second});
    }
    // The ball the player has just lifted, waiting above the middle tube.
    balls_.push_back({tubes_[3] + content::kPickPoint, 4, 0});
}

// Every moving part is worked out from `time`, with no state kept between calls, so any moment can
// be drawn directly. The list receives raw pointers to meshes and materials and must not be used
// after those resources are gone.
void DemoScene::fill(DrawList& list, int width, int height, float time, bool confetti) const {
    list.clear();
    list.width = width;
    list.height = height;
    list.time = time;
    // A height of zero would divide by zero, so a portrait shape stands in.
    const float aspect = height > 0 ? float(width) / float(height) : 9.0f / 16.0f;
    const content::BoardCamera cam = content::frameBoard(tubes_, aspect);
    list.camera.view = cam.view();
    list.camera.projection = cam.projection(aspect);
    list.camera.eye = cam.eye;
    list.camera.clear = {0.55f, 0.78f, 0.95f, 1};
    // The sun stands behind the camera's left shoulder: the camera looks along -z.
    list.lightDirection = normalize(Vec3{0.35f, -1.0f, -0.55f});

    const Material* floorMaterial = resources_.material(content::kFloorMaterial).get();
    list.opaque.push_back({resources_.mesh(content::kFloorMesh).get(), floorMaterial,
                           Mat4::trs({-0.026f, -0.118f, 0.201f}, Quat::fromEuler({-89.98f, 0, 0}), {1, 1, 0.725f})});
    list.opaque.push_back({resources_.mesh(content::kWaterMesh).get(), resources_.material(content::kWaterMaterial).get(),
                           Mat4::trs({0, -1.6f, 18}, {}, {2.2f, 1, 2.2f})});
    // Colour ids count from 1 and this table from 0, hence the `- 1` at each lookup: id 12 reads
    // entry 11.
    const auto& colorNames = content::ballColorMaterialNames();
    for (const Ball& b : balls_) {
        const Vec3 p = ballPosition(b, time);
        list.opaque.push_back({resources_.mesh(content::ballThemeMeshName(b.theme)).get(),
                               resources_.material(colorNames[size_t(b.colorId - 1)]).get(),
                               Mat4::trs(p, Quat::fromEuler({0, 0, 0}), Vec3{1, 1, 1} * content::kBallScale)});
    }
    // Glass last, furthest first, as the engine sorts it.
    std::vector<size_t> order(tubes_.size());
    // Indices are sorted instead of the tubes, because tubes_ and tubeThemes_ are matched by
    // position.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return length(tubes_[a] - cam.eye) > length(tubes_[b] - cam.eye);
    });
    const Material* glass = resources_.material(content::kGlassMaterial).get();
    for (size_t i : order)
        list.transparent.push_back({resources_.mesh(content::bucketThemeMeshName(tubeThemes_[i])).get(), glass,
                                    Mat4::trs(tubes_[i], {}, {1, 1, 1})});

    if (confetti) {
        const Color colors[] = {{1, 0.3f, 0.3f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.7f, 1, 1}, {0.5f, 0.9f, 0.4f, 1}};
        for (int i = 0; i < 120; ++i) {
            const float a = float(i) * 2.399f, r = 0.5f + float(i % 17) * 0.22f;
            // The remainder keeps each fall below 8, so a piece drops from 8.5 to just above 0.5
            // and starts again at the top. For piece 0 at time 11, 11 * 0.8 = 8.8 wraps to 0.8, a
            // height of 7.7. The `% 5` and `% 11` terms vary speed and starting height.
            const float fall = std::fmod(time * (0.8f + float(i % 5) * 0.15f) + float(i % 11), 8.0f);
            list.particles.push_back({{r * std::cos(a), 8.5f - fall, 1 + r * std::sin(a)}, 0.22f, colors[i % 4]});
        }
    }
    // addUi reads width and height from the list, so they must be set before this call.
    addUi(list, time);
}

Vec3 DemoScene::ballPosition(const Ball& b, float time) const {
    // A gentle bob on the lifted ball, as the game's hover shows.
    const bool lifted = b.position.y > content::kTubeHeight;
    // Height alone marks a ball as lifted; there is no flag. Drawing and ballMarkers both come
    // through here, so a marker follows the bob.
    return lifted ? b.position + Vec3{0, 0.08f * std::sin(time * 3), 0} : b.position;
}

// Returns pixels, centred across the window: at 540 by 960 the scale is 0.5 and the result is x
// 140, y 35, 260 wide, 95 high. addUi places the label with it too, so the drawn label and a
// reported one agree.
Rect DemoScene::levelLabelRect(int width, int height) const {
    const float s = uiScale(width, height);
    const float canvasW = float(width) / s;
    return {(canvasW / 2 - 260) * s, 70 * s, 520 * s, 190 * s};
}

void DemoScene::addUi(DrawList& list, float time) const {
    const float s = uiScale(list.width, list.height);
    const float w = float(list.width) / s, h = float(list.height) / s;  // canvas units
    // R scales only the rectangle; corner radii and text sizes need their own `* s`.
    const auto R = [s](float x, float y, float rw, float rh) { return Rect{x * s, y * s, rw * s, rh * s}; };
    const Color white{1, 1, 1, 1};
    const Color panel{0.09f, 0.23f, 0.42f, 0.55f};

    // Top: settings, level, coins.
    list.ui.push_back(quad(R(40, 80, 120, 120), panel, "", 34 * s));
    list.ui.push_back(quad(R(58, 98, 84, 84), white, "gear"));
    const Rect level = levelLabelRect(list.width, list.height);
    list.ui.push_back(text(level, "Level \n001/600", 78 * s, white));
    // Measured from the right edge: it ends at w - 40, the same margin as the settings panel has
    // on the left.
    list.ui.push_back(quad(R(w - 330, 90, 290, 100), panel, "", 50 * s));
    list.ui.push_back(quad(R(w - 322, 98, 84, 84), white, "coin"));
    list.ui.push_back(text(R(w - 226, 90, 170, 100), "250", 62 * s, white, TextAlign::Left));

    // Bottom: the reward bar and the buttons.
    list.ui.push_back(quad(R(w / 2 - 300, h - 330, 600, 44), {1, 1, 1, 0.65f}, "", 22 * s));
    // Same rectangle as the track beneath, filled to 0.6. The "60%" text below is written
    // separately, so change both together.
    list.ui.push_back(quad(R(w / 2 - 300, h - 330, 600, 44), {1.0f, 0.72f, 0.15f, 1}, "", 22 * s, 0.6f));
    list.ui.push_back(quad(R(w / 2 + 270, h - 352, 88, 88), {1.0f, 0.86f, 0.2f, 1}, "star"));
    list.ui.push_back(text(R(w / 2 - 300, h - 390, 600, 50), "60%", 44 * s, {0.16f, 0.27f, 0.45f, 1}));
    list.ui.push_back(quad(R(w / 2 - 370, h - 230, 340, 130), {0.18f, 0.72f, 0.35f, 1}, "", 50 * s));
    list.ui.push_back(text(R(w / 2 - 370, h - 230, 340, 130), "Restart", 64 * s, white));
    list.ui.push_back(quad(R(w / 2 + 30, h - 230, 340, 130), {1.0f, 0.55f, 0.15f, 1}, "", 50 * s));
    list.ui.push_back(text(R(w / 2 + 30, h - 230, 340, 130), "Skip", 64 * s, white));

    // The tutorial hand nudging at a tube from below its base.
    const float nudge = 12 * std::sin(time * 4);
    list.ui.push_back(quad(R(w / 2 - 330, h / 2 + 470 + nudge, 150, 150), white, "hand"));

    // The screen fades in from white during the first half second.
    if (time < 0.5f) {
        list.overlayTexture = "fade";
        // The overlay's alpha falls from 1 at time 0 through 0.5 at 0.25 s. From half a second on,
        // nothing is set here and the overlay stays as list.clear() left it.
        list.overlayColor = {1, 1, 1, 1 - time / 0.5f};
    }
}

// `list` must come from this scene's fill: its camera, size and time are used to find where each
// ball was drawn. Balls hidden behind others or outside the window get a marker as well.
std::vector<BallMarker> DemoScene::ballMarkers(const DrawList& list) const {
    std::vector<BallMarker> markers;
    const Mat4 vp = list.camera.projection * list.camera.view;
    const auto& colorNames = content::ballColorMaterialNames();
    for (const Ball& b : balls_) {
        const Vec3 ndc = vp.transformPoint(ballPosition(b, list.time));
        BallMarker m;
        m.x = (ndc.x + 1) * 0.5f * float(list.width);
        // y is flipped because clip space points up while pixel rows count down: 1 maps to row 0
        // and -1 to the full height.
        m.y = (1 - ndc.y) * 0.5f * float(list.height);
        m.colorId = b.colorId;
        m.theme = b.theme;
        m.color = resources_.material(colorNames[size_t(b.colorId - 1)])->mainColor();
        markers.push_back(m);
    }
    return markers;
}

// Writes numbers and fixed keys only, so nothing needs escaping. `levelLabel` goes out as x, y,
// width, height.
std::string markersJson(const DrawList& list, const std::vector<BallMarker>& balls, const Rect& levelLabel,
                        const Resources& resources) {
    std::ostringstream out;
    out << "{\n  \"width\": " << list.width << ",\n  \"height\": " << list.height << ",\n  \"levelLabel\": ["
        << levelLabel.x << ", " << levelLabel.y << ", " << levelLabel.w << ", " << levelLabel.h << "],\n  \"balls\": [\n";
    for (size_t i = 0; i < balls.size(); ++i) {
        const BallMarker& b = balls[i];
        out << "    {\"x\": " << b.x << ", \"y\": " << b.y << ", \"colorId\": " << b.colorId << ", \"theme\": " << b.theme << ", \"rgb\": [" << b.color.r
            << ", " << b.color.g << ", " << b.color.b << "]}" << (i + 1 < balls.size() ? "," : "") << "\n";
    }
    out << "  ],\n  \"palette\": [\n";
    const auto& names = content::ballColorMaterialNames();
    // The palette keeps the order of the material names, so a ball's colorId n matches palette
    // entry n - 1.
    for (size_t i = 0; i < names.size(); ++i) {
        const Color c = resources.material(names[i])->mainColor();
        out << "    [" << c.r << ", " << c.g << ", " << c.b << "]" << (i + 1 < names.size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
    return out.str();
}

}  // namespace bs::demo
