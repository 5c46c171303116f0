// Runs the real game headless for the game tests: a fresh run, a store preset as the test wants,
// the fixture levels, and short ways to reach the controller and the board.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/fresh_run.h"
#include "app/game_manager.h"
#include "backends/common/folder_assets.h"
#include "backends/headless/headless_host.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "board/level_library.h"
#include "board/level_manager.h"
#include "content/bucket_layout.h"
#include "content/game_setup.h"
#include "platform/log.h"
#include "platform/render_components.h"
#include "platform/widgets.h"
#include "platform/analytics.h"
#include "services/analytics_names.h"

namespace bs::test {

inline const std::string kFixtureLevels = std::string(BALLSORT_TEST_FIXTURES) + "/levels";

// The fixtures folder as the game's data folder, with its "levels" taken from `levels`.
inline std::shared_ptr<FolderAssets> fixtureAssets(const std::string& levels = kFixtureLevels) {
    auto assets = std::make_shared<FolderAssets>(BALLSORT_TEST_FIXTURES);
    assets->mount("levels", levels);
    return assets;
}

// A store that has never seen the game.
inline std::map<std::string, int32_t> freshStore() { return {}; }

// A store that has been through the first run and the tutorial, on level `level`.
inline std::map<std::string, int32_t> playedStore(int32_t level) {
    return {{"installed", 1}, {"tutorial_done", 1}, {"level", level}, {"user_coin", 10}, {"vibration", 1}};
}

// A level from ball colours per bucket (bottom first); an empty stack is a blank bucket. Buckets
// stand in a row, balls on their slot points, bucket ids 0, 1, 2...
inline LevelItem makeLevel(const std::vector<std::vector<int32_t>>& stacks) {
    LevelItem item;
    for (size_t k = 0; k < stacks.size(); ++k) {
        LevelBucket b;
        b.name = "Bucket_" + std::to_string(k);
        b.bucket_id = int32_t(k);
        b.isBlank = stacks[k].empty();
        b.position = {(float(k) - float(stacks.size() - 1) / 2) * content::kBucketSpacing, 0, 0};
        for (size_t slot = 0; slot < stacks[k].size(); ++slot) {
            LevelBucketBall ball;
            ball.name = "Ball_" + std::to_string(3 - slot);
            ball.bucket_id = b.bucket_id;
            ball.color = stacks[k][slot];
            ball.pos = b.position + content::slotPoint(int(3 - slot));
            ball.sca = {content::kBallScale, content::kBallScale, content::kBallScale};
            b.balls.push_back(ball);
        }
        item.buckets.push_back(b);
    }
    return item;
}

// Containers whose first record is `level`, every other record empty of buckets.
inline LevelContainers containersWith(const LevelItem& level) {
    LevelContainers c;
    for (int i = 0; i < kLevelContainerCount; ++i) {
        std::vector<LevelItem> items(150);
        if (i == 0) items[0] = level;
        c.lists[size_t(i)] = std::make_shared<const std::vector<LevelItem>>(std::move(items));
    }
    return c;
}

// The fixture containers, read from their files once for the whole test binary: each run then
// starts with the records already parsed, as a scene reload does.
inline const LevelContainers& fixtureContainers() {
    static const LevelContainers parsed = [] {
        SlotLayout layout;
        for (int entry = 0; entry < 4; ++entry) layout.points[size_t(entry)] = content::slotPoint(entry);
        Resources resources;
        resources.setAssetSource(fixtureAssets());
        return LevelLibrary().containers(resources, layout);
    }();
    return parsed;
}

// A press at the middle of the UI object named `name`, through the real input path, then one
// frame. False when no such object is on screen.
inline bool pressOnScreen(HeadlessHost& host, const std::string& name) {
    EngineHost& engine = host.engine();
    SceneObject* o = engine.scene().find(name);
    Rect r;
    if (!o || !o->activeInHierarchy() || !uiScreenRect(*o, engine.screenWidth(), engine.screenHeight(), r)) return false;
    engine.pressPointer(r.x + r.w / 2, r.y + r.h / 2);
    host.frames(1);
    return true;
}

class GameRun {
public:
    explicit GameRun(const std::map<std::string, int32_t>& prefs = playedStore(0), std::string levels = kFixtureLevels,
                     const LevelContainers* records = nullptr)
        : GameRun(prefs, fixtureAssets(levels), records ? records : levels == kFixtureLevels ? &fixtureContainers() : nullptr) {}

    // The game reading its data files from `assets`; `records`, when given, stand in for the containers.
    GameRun(const std::map<std::string, int32_t>& prefs, std::shared_ptr<const AssetSource> assets,
            const LevelContainers* records = nullptr) {
        startFreshRun();
        log().take();
        for (const auto& [key, value] : prefs) store.write(key, value);
        host = std::make_unique<HeadlessHost>(60, &store);
        host->engine().resources().setAssetSource(std::move(assets));
        if (records) content::levelLibraryOf(host->engine()).provide(*records);
        content::installGame(host->engine());
        host->engine().launch();
        host->frames(1);  // the scene starts: the board of the stored level is built
        host->takeHaptics();
    }

    EngineHost& engine() { return host->engine(); }
    AnalyticsRecorder& analytics() { return host->analytics(); }
    // Stores `level` and reloads the scene, as every level change of the game does.
    void reloadAt(int32_t level) {
        store.write("level", level);
        engine().loadScene(0);
        host->frames(2);
    }
    GameManager& gm() { return *engine().scene().find("GameManager")->getComponent<GameManager>(); }
    LevelManager* level() { return gm().levelManager(); }
    Bucket& bucket(size_t i) { return *level()->buckets.at(i); }
    std::vector<int32_t> colors(size_t i) {
        std::vector<int32_t> out;
        for (const auto& b : bucket(i).balls) out.push_back(b->color);
        return out;
    }
    // A tap as the bucket forwards it, then one frame.
    void tap(size_t i) {
        gm().Clicked(bucket(i));
        host->frames(1);
    }
    // A whole move with time for both animations.
    void move(size_t from, size_t to) {
        tap(from);
        host->advance(0.15f);
        tap(to);
        host->advance(0.25f);
    }
    std::vector<LogLine> errors() {
        std::vector<LogLine> out;
        for (const LogLine& l : log().lines())
            if (l.level == LogLevel::Error) out.push_back(l);
        return out;
    }
    bool logged(const std::string& text) {
        for (const LogLine& l : log().lines())
            if (l.text == text) return true;
        return false;
    }

    MemoryPreferenceStore store;
    std::unique_ptr<HeadlessHost> host;
};

}  // namespace bs::test
