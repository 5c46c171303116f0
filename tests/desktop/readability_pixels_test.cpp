// Real pixels of the screens a player reads: every text shown stands out from what is drawn behind
// it (4.5:1, or 3:1 for text at 24 CSS pixels or more on a 320 x 568 phone), measured on the
// desktop game's screenshot; the play screen stays under a panel's dimming while it is open; and
// the random unlock greys out when the coins are short. Where each text is drawn comes from the
// same state run headless at the window's size, laid out with the renderer's own text layout.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "backends/gl/text_layout.h"
#include "platform/preference_store.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "pixel_test_support.h"
#include "simulator.h"

namespace bs {
namespace {

using test::kHeight;
using test::kWidth;

// The phone the sizes are judged on: a 320 x 568 CSS-pixel screen.
constexpr float kPhoneScale = 320.0f / kCanvasWidth;

float linear(unsigned char v) {
    const float c = float(v) / 255;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float luminance(const unsigned char* p) { return 0.2126f * linear(p[0]) + 0.7152f * linear(p[1]) + 0.0722f * linear(p[2]); }
float ratio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

struct ShownText {
    std::string name, text;
    Rect glyphs;     // screen pixels of the window
    float phonePx;   // line height on the phone, CSS pixels
};

// The drawn extent of a label's glyphs, as the renderer lays them out.
Rect glyphBox(const SceneObject& o, const TextLabel& t, int w, int h) {
    UiText text;
    uiScreenRect(o, w, h, text.rect);
    text.text = t.text;
    text.pixelSize = t.fontSize * uiScale(w, h);
    text.align = t.align;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const gl::GlyphQuad& q : gl::layoutText(gl::bakedFont(), text))
        x0 = std::min(x0, q.x0), y0 = std::min(y0, q.y0), x1 = std::max(x1, q.x1), y1 = std::max(y1, q.y1);
    return x1 < x0 ? Rect{} : Rect{x0, y0, x1 - x0, y1 - y0};
}

// The UI in the order it is drawn (the renderer's: depth first, a parent before its children).
void drawOrder(SceneObject* o, std::vector<SceneObject*>& out) {
    if (!o->alive() || !o->activeSelf()) return;
    if (o->getComponent<UiRect>()) out.push_back(o);
    for (SceneObject* c : o->children()) drawOrder(c, out);
}

bool inside(const Rect& outer, float x, float y) { return x >= outer.x && x <= outer.x + outer.w && y >= outer.y && y <= outer.y + outer.h; }

// The texts a player sees after `lines`: on the screen, above the last panel opened (a panel's own
// texts and what is drawn after it), and not hidden under a picture drawn over them.
std::vector<ShownText> shownTexts(const std::vector<std::string>& lines) {
    MemoryPreferenceStore store;
    sim::SimOptions options;
    options.seed = 1;
    options.width = kWidth;
    options.height = kHeight;
    options.levelsDir = BALLSORT_FIXTURE_LEVELS;
    sim::Simulator simulator(options, store);
    std::string script;
    for (const auto& l : lines) script += l + "\n";
    std::istringstream in(script);
    std::ostringstream out, err;
    if (simulator.run(in, out, err) != 0) {
        ADD_FAILURE() << "the script did not run: " << err.str();
        return {};
    }
    std::vector<SceneObject*> ui;
    for (SceneObject* root : simulator.engine()->scene().roots()) drawOrder(root, ui);
    size_t from = 0;
    for (size_t i = 0; i < ui.size(); ++i)
        if (const Image* img = ui[i]->getComponent<Image>(); img && img->blocksPresses && img->enabled()) from = i;
    std::vector<ShownText> shown;
    const Rect screen{0, 0, float(kWidth), float(kHeight)};
    for (size_t i = from; i < ui.size(); ++i) {
        const TextLabel* t = ui[i]->getComponent<TextLabel>();
        if (!t || !t->enabled() || t->text.empty() || t->color.a < 0.5f) continue;
        const Rect g = glyphBox(*ui[i], *t, kWidth, kHeight);
        if (g.w <= 0 || !inside(screen, g.x, g.y) || !inside(screen, g.x + g.w, g.y + g.h)) continue;
        bool covered = false;
        for (size_t k = i + 1; k < ui.size() && !covered; ++k) {
            const Image* over = ui[k]->getComponent<Image>();
            Rect r;
            covered = over && over->enabled() && over->color.a > 0.9f && uiScreenRect(*ui[k], kWidth, kHeight, r) &&
                      inside(r, g.x + g.w / 2, g.y + g.h / 2);
        }
        if (!covered) shown.push_back({ui[i]->name(), t->text, g, t->fontSize * kPhoneScale});
    }
    return shown;
}

// The contrast of a text on the picture: its background is the commonest colour of a thin ring
// just outside its glyphs, its ink the colour inside them that stands out most from it (the third
// best pixel, so that no stray pixel decides).
float measuredContrast(const test::Picture& p, const Rect& g) {
    const int x0 = std::max(0, int(std::ceil(g.x))), y0 = std::max(0, int(std::ceil(g.y)));
    const int x1 = std::min(p.width, int(g.x + g.w)), y1 = std::min(p.height, int(g.y + g.h));
    const auto pixel = [&p](int x, int y) { return &p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3]; };
    std::vector<std::pair<int, int>> counts;  // quantised colour, count
    for (int y = std::max(0, y0 - 4); y < std::min(p.height, y1 + 4); ++y)
        for (int x = std::max(0, x0 - 4); x < std::min(p.width, x1 + 4); ++x) {
            if (x >= x0 - 1 && x < x1 + 1 && y >= y0 - 1 && y < y1 + 1) continue;
            const unsigned char* c = pixel(x, y);
            const int key = (c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3);
            auto it = std::find_if(counts.begin(), counts.end(), [key](const auto& e) { return e.first == key; });
            if (it == counts.end()) counts.push_back({key, 1});
            else ++it->second;
        }
    if (counts.empty() || x1 <= x0 || y1 <= y0) return 0;
    const int mode = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    const unsigned char back[3] = {(unsigned char)(((mode >> 10) & 31) << 3 | 4), (unsigned char)(((mode >> 5) & 31) << 3 | 4),
                                   (unsigned char)((mode & 31) << 3 | 4)};
    const float lb = luminance(back);
    std::vector<float> ratios;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ratios.push_back(ratio(luminance(pixel(x, y)), lb));
    std::sort(ratios.rbegin(), ratios.rend());
    return ratios[std::min<size_t>(2, ratios.size() - 1)];
}

class Readability : public test::ScreenshotTest {
protected:
    // Half a second in: the launch fade-in is over.
    Readability() : ScreenshotTest("ballsort_readability_pixels_", "--after 0 --levels " + test::quoted(BALLSORT_FIXTURE_LEVELS)) {}
};

// A game past its tutorial with themes 1 to 11 of both kinds still locked.
std::vector<std::string> playing() {
    std::vector<std::string> lines = {"pref installed 1", "pref tutorial_done 1", "pref level 0", "pref hasRated 1"};
    for (int id = 0; id < 12; ++id)
        for (const char* kind : {"ball_", "bucket_"})
            lines.push_back("pref " + std::string(kind) + std::to_string(id) + (id == 0 ? " 1" : " 0"));
    return lines;
}

std::vector<std::string> with(std::vector<std::string> lines, std::initializer_list<const char*> more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The screens and states with the most text on them.
struct Screen {
    const char* name;
    std::vector<std::string> lines;
};
std::vector<Screen> screens() {
    const std::vector<std::string> kPlaying = playing();
    const auto solved = with(kPlaying, {"launch", "frames 1", "tap #0", "advance 0.2", "tap #2", "advance 0.3", "tap #1",
                                        "advance 0.2", "tap #0", "advance 0.9", "tap #2", "advance 0.2", "tap #1",
                                        "advance 3.2"});
    return {
        {"play", with(kPlaying, {"pref user_coin 2147483647", "launch", "advance 0.6"})},
        // With rewarded ads filling: the skip offer on the play screen, +250 on the themes screen.
        {"play_offers", with(kPlaying, {"ad fill on", "launch", "advance 0.6"})},
        {"themes_offers", with(kPlaying, {"ad fill on", "launch", "advance 0.6", "press themesButton", "advance 0.3"})},
        {"settings", with(kPlaying, {"launch", "advance 0.6", "press SettingsButton", "advance 0.1"})},
        {"settings_switched", with(kPlaying, {"pref vibration 0", "pref reduce_effects 1", "launch", "advance 0.6",
                                              "press SettingsButton", "advance 0.1"})},
        {"reset_confirm", with(kPlaying, {"launch", "advance 0.6", "press SettingsButton", "press resetProgressButton",
                                          "advance 0.1"})},
        {"transfer_entry", with(kPlaying, {"launch", "advance 0.6", "press SettingsButton", "press TransferEnterButton",
                                           "advance 0.1"})},
        {"themes_short", with(kPlaying, {"pref user_coin 20", "launch", "advance 0.6", "press themesButton", "advance 0.3"})},
        {"themes", with(kPlaying, {"pref user_coin 900", "launch", "advance 0.6", "press themesButton", "advance 0.3"})},
        {"themes_tubes", with(kPlaying, {"pref user_coin 900", "launch", "advance 0.6", "press themesButton",
                                         "press showBucketPageButton", "advance 0.5"})},
        {"completion", solved},
        // The bar filled past the middle: its percentage stands on the gold.
        {"completion_full", [&] {
             std::vector<std::string> lines = {"pref rewarded_percent_total 60"};
             lines.insert(lines.end(), solved.begin(), solved.end());
             return lines;
         }()},
    };
}

TEST_F(Readability, EveryTextStandsOutFromWhatIsBehindIt) {
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name);
        const std::vector<ShownText> texts = shownTexts(s.lines);
        const test::Picture picture = screenshot(s.name, s.lines);
        ASSERT_EQ(picture.width, kWidth);
        EXPECT_GE(texts.size(), 2u);
        for (const ShownText& t : texts) {
            const float measured = measuredContrast(picture, t.glyphs);
            const float needed = t.phonePx >= 24 ? 3.0f : 4.5f;
            std::printf("contrast %-18s %-28s %5.2f (needs %.1f)\n", s.name, t.name.c_str(), measured, needed);
            EXPECT_GE(measured, needed) << t.name << " \"" << t.text << "\"";
        }
    }
}

// Where `names` are drawn after `lines`, run headless at the window's size (screen pixels).
std::vector<Rect> placesOf(const std::vector<std::string>& lines, const std::vector<std::string>& names) {
    MemoryPreferenceStore store;
    sim::SimOptions options;
    options.seed = 1;
    options.width = kWidth;
    options.height = kHeight;
    options.levelsDir = BALLSORT_FIXTURE_LEVELS;
    sim::Simulator simulator(options, store);
    std::string script;
    for (const auto& l : lines) script += l + "\n";
    std::istringstream in(script);
    std::ostringstream out, err;
    std::vector<Rect> places;
    if (simulator.run(in, out, err) != 0) {
        ADD_FAILURE() << "the script did not run: " << err.str();
        return places;
    }
    for (const std::string& name : names) {
        Rect r;
        const SceneObject* o = simulator.engine()->scene().findIncludingInactive(name);
        EXPECT_TRUE(o && uiScreenRect(*o, kWidth, kHeight, r)) << name;
        places.push_back(r);
    }
    return places;
}

// The brightest pixel's luminance inside a rectangle.
float brightest(const test::Picture& p, const Rect& r) {
    float most = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(p.height, int(r.y + r.h)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(p.width, int(r.x + r.w)); ++x)
            most = std::max(most, luminance(&p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3]));
    return most;
}

// Vivid pixels (a ball colour at full strength) inside a rectangle.
int vivid(const test::Picture& p, const Rect& r) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(p.height, int(r.y + r.h)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(p.width, int(r.x + r.w)); ++x) {
            const test::Hsv c = p.at(x, y);
            n += c.s > 0.5f && c.v > 0.5f;
        }
    return n;
}

TEST_F(Readability, AnOpenPanelDimsEverythingOnThePlayScreen) {
    const auto open = with(playing(), {"launch", "advance 1.5"});
    const auto settings = with(open, {"press SettingsButton", "advance 0.1"});
    // The gear and the four menu balls used to be drawn over the dimming. The white controls
    // beside the settings card are judged by their brightest pixel, the coloured balls (behind
    // the card's middle, where its own white title stands) by their vivid pixels.
    const std::vector<std::string> white = {"SettingsButton", "restartButton", "themesButton"};
    const std::vector<std::string> balls = {"MenuBall_1", "MenuBall_2", "MenuBall_3", "MenuBall_4"};
    const std::vector<Rect> whitePlaces = placesOf(open, white), ballPlaces = placesOf(open, balls);
    const test::Picture before = screenshot("panel_closed", open), after = screenshot("panel_open", settings);
    ASSERT_EQ(before.width, kWidth);
    ASSERT_EQ(after.width, kWidth);
    for (size_t i = 0; i < white.size(); ++i) {
        SCOPED_TRACE(white[i]);
        const float shown = brightest(before, whitePlaces[i]), dimmed = brightest(after, whitePlaces[i]);
        EXPECT_GT(shown, 0.5f) << "it shows while the panel is closed";
        // The shade lets a fifth of what is behind it through.
        EXPECT_LT(dimmed, shown * 0.35f) << "it is under the dimming (" << shown << " -> " << dimmed << ")";
    }
    for (size_t i = 0; i < balls.size(); ++i) {
        SCOPED_TRACE(balls[i]);
        const int area = int(ballPlaces[i].w * ballPlaces[i].h);
        EXPECT_GT(vivid(before, ballPlaces[i]), area / 3) << "the ball shows while the panel is closed";
        EXPECT_LT(vivid(after, ballPlaces[i]), area / 50) << "and is under the panel while it is open";
    }
}

// The random unlock with too few coins: grey, with "Need 300 coins" in place of the orange face
// and its price; with the price, orange.
TEST_F(Readability, ARefusedRandomUnlockIsGrey) {
    const auto themes = [](int coins) {
        return with(playing(), {("pref user_coin " + std::to_string(coins)).c_str(), "launch", "advance 0.6",
                                "press themesButton", "advance 0.3"});
    };
    const Rect button = placesOf(themes(20), {"RandomBallButton"}).at(0);
    const test::Picture refused = screenshot("refused", themes(20)), offered = screenshot("offered", themes(900));
    ASSERT_EQ(refused.width, kWidth);
    ASSERT_EQ(offered.width, kWidth);
    const auto orange = [](const test::Hsv& c) { return c.s > 0.6f && c.v > 0.7f && test::hueNear(c.h, 32, 10); };
    const auto grey = [](const test::Hsv& c) { return c.s < 0.25f && c.v > 0.3f && c.v < 0.55f; };
    const int y0 = int(button.y), y1 = int(button.y + button.h);
    const int area = int(button.w * button.h);
    EXPECT_GT(offered.count(y0, y1, orange), area / 2);
    EXPECT_LT(refused.count(y0, y1, orange), area / 50) << "no orange left";
    EXPECT_GT(refused.count(y0, y1, grey), area / 2);
    // The message is light ink across the middle of the face.
    const Rect middle{button.x + button.w * 0.2f, button.y + button.h * 0.3f, button.w * 0.6f, button.h * 0.4f};
    EXPECT_GT(brightest(refused, middle), 0.8f);
}

}  // namespace
}  // namespace bs
