// The play screen's layout on real glyph extents: the level caption, the coin balance with ten
// digits, the coin icon, the restart, skip, themes and settings buttons and the menu balls stay on screen and clear of each other on
// every window shape from 1:2 portrait to 2:1 landscape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backends/boot/boot_game.h"
#include "backends/gl/text_layout.h"
#include "backends/common/folder_assets.h"
#include "backends/headless/headless_host.h"
#include "content/game_setup.h"
#include "platform/preference_store.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace bs {
namespace {

struct Box {
    std::string name;
    Rect r;
};

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The drawn extent of a label's glyphs, as the renderer lays them out.
Rect glyphs(const SceneObject& o, int w, int h) {
    const TextLabel* t = o.getComponent<TextLabel>();
    UiText text;
    uiScreenRect(o, w, h, text.rect);
    text.text = t->text;
    text.pixelSize = t->fontSize * uiScale(w, h);
    text.align = t->align;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const gl::GlyphQuad& q : gl::layoutText(gl::bakedFont(), text))
        x0 = std::min(x0, q.x0), y0 = std::min(y0, q.y0), x1 = std::max(x1, q.x1), y1 = std::max(y1, q.y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(PlayScreenLayout, FitsEveryWindowFromPortraitToLandscapeWithTenDigits) {
    const std::pair<int, int> sizes[] = {{500, 1000}, {540, 960}, {1080, 1920}, {720, 1080}, {800, 800},
                                         {1080, 720}, {1280, 720}, {1000, 500}, {1920, 960}};
    for (const auto& size : sizes) {
        const int w = size.first, h = size.second;  // plain names: the lambdas below capture them
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        MemoryPreferenceStore store;
        for (const auto& [k, v] : std::initializer_list<std::pair<const char*, int32_t>>{
                 {"installed", 1}, {"tutorial_done", 1}, {"level", 599}, {"user_coin", 2147483647}})
            store.write(k, v);
        HeadlessHost host(60, &store);
        auto assets = std::make_shared<FolderAssets>(BALLSORT_FIXTURE_LEVELS);
        assets->mount("levels", BALLSORT_FIXTURE_LEVELS);
        GameBoot boot;
        boot.assets = assets;
        boot.width = w;
        boot.height = h;
        bootGame(host.engine(), boot);
        host.frames(1);
        const Scene& scene = host.engine().scene();
        const auto object = [&](const char* name) -> const SceneObject& {
            const SceneObject* o = scene.findIncludingInactive(name);
            EXPECT_NE(o, nullptr) << name;
            return *o;
        };
        const auto rect = [&](const char* name) {
            Rect r;
            uiScreenRect(object(name), w, h, r);
            return r;
        };
        ASSERT_EQ(object("UserCoin").getComponent<TextLabel>()->text, "2147483647");
        ASSERT_EQ(object("LevelString").getComponent<TextLabel>()->text, "Level \n600/600");

        const Rect coin = glyphs(object("UserCoin"), w, h), icon = rect("UserCoinIcon"), pill = rect("UserCoinPill");
        const std::vector<Box> apart = {{"level caption", glyphs(object("LevelString"), w, h)},
                                        {"coin pill", pill},
                                        {"restart button", rect("restartButton")},
                                        {"skip button", rect("buttonSkip")},
                                        {"themes button", rect("themesButton")},
                                        {"settings button", rect("SettingsButton")},
                                        {"menu balls", rect("MenuBalls")}};
        for (const Box& b : apart) {
            EXPECT_GE(b.r.x, 0) << b.name;
            EXPECT_GE(b.r.y, 0) << b.name;
            EXPECT_LE(b.r.x + b.r.w, float(w)) << b.name;
            EXPECT_LE(b.r.y + b.r.h, float(h)) << b.name;
            EXPECT_GT(b.r.w, 0) << b.name;
        }
        for (size_t i = 0; i < apart.size(); ++i)
            for (size_t k = i + 1; k < apart.size(); ++k)
                EXPECT_FALSE(overlap(apart[i].r, apart[k].r)) << apart[i].name << " and " << apart[k].name;
        // The ten digits sit inside the pill, right of the coin.
        EXPECT_GT(coin.x, icon.x + icon.w) << "the digits clear the coin";
        EXPECT_LE(coin.x + coin.w, pill.x + pill.w);
        EXPECT_GE(coin.y, pill.y);
        EXPECT_LE(coin.y + coin.h, pill.y + pill.h);
        // Still readable on the flattest window (the canvas scales with the window's height there).
        EXPECT_GE(object("UserCoin").getComponent<TextLabel>()->fontSize * uiScale(w, h), 10.0f);
    }
}

// The widgets of a screen: objects with a picture, a label or a button, found below plain containers.
void widgetsOf(const SceneObject& o, int w, int h, std::vector<Box>& out) {
    for (const SceneObject* c : o.children()) {
        if (!c->activeSelf() || !c->getComponent<UiRect>()) continue;
        // A card drawn behind a screen's widgets is their backdrop, not one of them.
        if (c->name().ends_with("Card") && c->children().empty()) continue;
        const TextLabel* t = c->getComponent<TextLabel>();
        Rect r;
        uiScreenRect(*c, w, h, r);
        if (c->getComponent<Image>() || c->getComponent<Button>()) {
            out.push_back({c->name(), r});
        } else if (t) {
            if (!t->text.empty()) out.push_back({c->name(), glyphs(*c, w, h)});
        } else {
            widgetsOf(*c, w, h, out);
        }
    }
}

TEST(ProgressScreensLayout, WidgetsStayOnScreenAndApart) {
    const std::pair<int, int> sizes[] = {{540, 960}, {1080, 1920}, {800, 800}, {500, 1000}, {1000, 500}};
    for (const auto& [w, h] : sizes) {
        MemoryPreferenceStore store;
        for (const auto& [k, v] : std::initializer_list<std::pair<const char*, int32_t>>{
                 {"installed", 1}, {"tutorial_done", 1}, {"level", 598}, {"user_coin", 2147483647}})
            store.write(k, v);
        HeadlessHost host(60, &store);
        auto assets = std::make_shared<FolderAssets>(BALLSORT_FIXTURE_LEVELS);
        assets->mount("levels", BALLSORT_FIXTURE_LEVELS);
        GameBoot boot;
        boot.assets = assets;
        boot.width = w;
        boot.height = h;
        bootGame(host.engine(), boot);
        host.frames(1);
        Scene& scene = host.engine().scene();
        // Every screen in the state with the most on it: the completion screen with all three
        // buttons and its amounts, the themes screen open, the surprise with the picture it granted.
        // (The tenfold and free-item offers share one place and never show together.)
        for (const char* name : {"UiNextLevel", "uiNextLevelButton", "uiGet10xButton", "UiThemes", "buttonWatchWideo",
                                 "UIsupriseResult", "UiRateUs", "UiAllLevelsFinished", "UiSettings", "resetConfirm"})
            scene.findIncludingInactive(name)->setActive(true);
        host.frames(2);
        scene.findIncludingInactive("finish_rewarded_coin_text")->getComponent<TextLabel>()->text = "+27";
        for (const char* screen : {"UiNextLevel", "UiThemes", "UIsupriseResult", "RateCard", "UiAllLevelsFinished",
                                   "SettingsCard", "resetConfirmCard"}) {
            SCOPED_TRACE(std::string(screen) + " at " + std::to_string(w) + "x" + std::to_string(h));
            std::vector<Box> all, shown;
            widgetsOf(*scene.findIncludingInactive(screen), w, h, all);
            // A page waiting beside the screen is wholly off it; everything else is wholly on it.
            for (const Box& b : all)
                if (overlap(b.r, Rect{0, 0, float(w), float(h)})) shown.push_back(b);
            EXPECT_GE(shown.size(), 2u);
            for (const Box& b : shown) {
                EXPECT_GE(b.r.x, 0) << b.name;
                EXPECT_GE(b.r.y, 0) << b.name;
                EXPECT_LE(b.r.x + b.r.w, float(w) + 0.5f) << b.name;
                EXPECT_LE(b.r.y + b.r.h, float(h) + 0.5f) << b.name;
            }
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t k = i + 1; k < shown.size(); ++k)
                    EXPECT_FALSE(overlap(shown[i].r, shown[k].r)) << shown[i].name << " and " << shown[k].name;
        }
    }
}

}  // namespace
}  // namespace bs
