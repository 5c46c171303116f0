// The theme catalogue scene: each of the twelve tubes shows its own bucket theme with four balls of
// the same ball theme, every colour appears, the whole board is on screen, and nothing is saved.
#include "game_test_support.h"

#include <set>

#include "content/assets.h"
#include "content/catalogue_scene.h"
#include "content/debug_scene.h"
#include "platform/render_components.h"

namespace bs::test {
namespace {

// Boots the game without a window straight into the catalogue scene, then finds tubes and balls by
// their numbered names and compares their mesh names with the theme's. Tube positions are
// projected through the scene's own camera to show that the board fits a 540 by 960 screen.
// Colours are gathered over all tubes, and the preference store is inspected last, after
// everything has run.
TEST(CatalogueScene, EveryThemeStandsInItsOwnTubeWithItsBallsOnScreen) {
    EXPECT_EQ(content::sceneByName("catalogue"), content::kCatalogueScene);
    // Declared before the host, which is given its address, so the store is destroyed after the
    // host.
    MemoryPreferenceStore store;
    HeadlessHost host(60, &store);
    GameBoot boot;
    boot.width = 540;
    boot.height = 960;
    boot.scene = content::kCatalogueScene;
    bootGame(host.engine(), boot);
    host.frames(2);
    Scene& scene = host.engine().scene();
    const Camera* camera = scene.findComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    const auto onScreen = [&](const Vec3& p) {
        // The size must match boot.width and boot.height, or the projection would be judged
        // against another screen.
        float x = -1, y = -1;
        return camera->worldToScreen(p, 540, 960, x, y) && x > 0 && x < 540 && y > 0 && y < 960;
    };

    std::set<std::string> colours;
    for (int theme = 0; theme < content::kThemeCount; ++theme) {
        SCOPED_TRACE("theme " + std::to_string(theme));
        const std::string number = std::to_string(theme);
        const SceneObject* tube = scene.find("CatalogueTube_" + number);
        ASSERT_NE(tube, nullptr);
        EXPECT_EQ(tube->getComponent<MeshHolder>()->mesh->name, content::bucketThemeMeshName(theme));
        // Both the foot and the mouth must project inside the screen, so a tube cut off at either
        // end fails.
        EXPECT_TRUE(onScreen(tube->position()) && onScreen(tube->position() + Vec3{0, content::kTubeHeight, 0}));
        for (int entry = 0; entry < 4; ++entry) {
            const SceneObject* ball = scene.find("CatalogueBall_" + number + "_" + std::to_string(entry));
            ASSERT_NE(ball, nullptr);
            EXPECT_EQ(ball->getComponent<MeshHolder>()->mesh->name, content::ballThemeMeshName(theme));
            colours.insert(ball->getComponent<MeshRenderer>()->material->name);
        }
    }
    // The set drops repeats, so the many balls must reduce to exactly twelve material names.
    EXPECT_EQ(colours.size(), 12u) << "all twelve colours across the board";
    EXPECT_TRUE(store.all().empty()) << "the catalogue touches no saved progress";
}

}  // namespace
}  // namespace bs::test
