// Scene 0, the game scene, as authored content: every object the controller and the board expect,
// wired the way the game reads them.
#include "app/game_manager.h"
#include "app/startup.h"
#include "content/assist_screens.h"
#include "content/ad_screens.h"
#include "board/bottom_obect.h"
#include "board/level_library.h"
#include "board/level_records.h"
#include "board/level_tester.h"
#include "content/assets.h"
#include "content/board_camera_rig.h"
#include "content/board_templates.h"
#include "content/catalogue_scene.h"
#include "content/bucket_layout.h"
#include "content/confetti.h"
#include "content/game_setup.h"
#include "content/screen_effects.h"
#include "content/screens.h"
#include "content/settings_screen.h"
#include "content/tutorial_content.h"
#include "content/water_backdrop.h"
#include "content/debug_scene.h"
#include "platform/engine.h"
#include "platform/render_components.h"
#include "presentation/background.h"
#include "services/services_helper.h"

namespace bs::content {

namespace {

// Puts slotPoint(i) at points[i] for the four entries; the library reads every container's levels
// against this layout.
SlotLayout slotLayout() {
    SlotLayout layout;
    for (int entry = 0; entry < 4; ++entry) layout.points[size_t(entry)] = slotPoint(entry);
    return layout;
}

// Makes an object that holds the named mesh. An empty material name leaves out the MeshRenderer,
// which suits the theme lists: their objects only lend a mesh.
SceneObject& meshObject(Scene& scene, const std::string& name, const std::string& mesh, const std::string& material,
                        SceneObject* parent = nullptr) {
    const Resources& resources = scene.engine().resources();
    SceneObject& o = scene.createObject(name, parent);
    o.addComponent<MeshHolder>().mesh = resources.mesh(mesh);
    if (!material.empty()) o.addComponent<MeshRenderer>().material = resources.material(material);
    return o;
}

// One object per theme whose mesh holder the balls and buckets copy; kept inactive, never drawn.
void themeMeshLists(Scene& scene, GameManager& gm) {
    SceneObject& holder = scene.createObject("ThemeMeshes");
    holder.setActive(false);
    for (int theme = 0; theme < kThemeCount; ++theme) {
        // Pushed in theme order, so with lists that start empty the index is the theme number.
        gm.ball_meshes.push_back(&meshObject(scene, "BallTheme_" + std::to_string(theme), ballThemeMeshName(theme), "", &holder));
        gm.bucket_meshes.push_back(
            &meshObject(scene, "BucketTheme_" + std::to_string(theme), bucketThemeMeshName(theme), "", &holder));
    }
}

void levelContainers(Scene& scene, GameManager& gm) {
    // Lets one loop fill four separate fields: c = 0 makes LevelContainer_1 and sets container_1,
    // c = 3 sets container_4. The list must match kLevelContainerCount, since a larger count would
    // leave null entries for the loop to write through.
    Ref<LevelItems>* fields[kLevelContainerCount] = {&gm.container_1, &gm.container_2, &gm.container_3, &gm.container_4};
    // The library and the resources belong to the engine and outlive every scene of it.
    LevelLibrary& library = levelLibraryOf(scene.engine());
    const Resources& resources = scene.engine().resources();
    for (int c = 0; c < kLevelContainerCount; ++c) {
        SceneObject& o = scene.createObject("LevelContainer_" + std::to_string(c + 1));
        LevelItems& items = o.addComponent<LevelItems>();
        // Read when the level needs it: a level start parses one file, not four.
        items.source = [&library, &resources, c] { return library.container(resources, slotLayout(), c); };
        *fields[c] = &items;
    }
}

}  // namespace

// Builds the scene in one pass, in an order set by who refers to whom: the background and the
// services before the controller that points to them, the controller before the screens whose
// buttons call it, and the canvas before the panels placed on it. Moving a step can break a
// reference or change what is drawn on top.
void buildScene0(Scene& scene, const GameSetup& setup) {
    registerBoardTemplates(scene);

    SceneObject& camera = scene.createObject("Main Camera");
    camera.addComponent<Camera>();
    BoardCameraRig& rig = camera.addComponent<BoardCameraRig>();

    SceneObject& water = meshObject(scene, "Background", kWaterMesh, kWaterMaterial);
    water.setLocalPosition({0, -1.2f, 6});
    Background& background = water.addComponent<Background>();
    authorWaterBackdrop(water, background);

    SceneObject& floor = meshObject(scene, "Floor", kFloorMesh, kFloorMaterial);
    floor.setTag("bottom");
    // The component's own default values give the floor its position, rotation and scale, so
    // changing them there moves the floor here.
    const BottomObect& defaults = floor.addComponent<BottomObect>();
    floor.setLocalPosition(defaults.def_position);
    floor.setLocalEulerAngles(defaults.def_rotation);
    floor.setLocalScale(defaults.def_scale);

    scene.createObject("Test");

    SceneObject& services = scene.createObject("ServicesHelper");
    ServicesHelper& helper = services.addComponent<ServicesHelper>();

    SceneObject& controller = scene.createObject("GameManager");
    GameManager& gm = controller.addComponent<GameManager>();
    gm.activated = true;
    gm.bg = &background;
    gm.fbh = &helper;
    // The rig was added before the controller existed, so this reference is filled late; its
    // banner follows at the very end, once the ad screens are built.
    rig.gm = &gm;

    // Some controller fields, such as buttonSkip, are set inside this call; the ones it returns
    // are copied over below.
    const Screens screens = buildScreens(scene, gm);
    gm.LevelString = screens.levelString;
    gm.UserCoin = screens.userCoin;
    gm.UITutorial = screens.uiTutorial;
    gm.levelDataDamaged = screens.levelDataDamaged;
    PlayAssist& assist = buildAssistControls(scene, *screens.canvas, gm);

    // The tutorial board plays itself; it starts hidden.
    SceneObject& tutorialBoard = scene.createObject("TutorialLevel");
    tutorialBoard.setActive(false);
    gm.TutorialLevel = &tutorialBoard;
    buildTutorial(scene, gm, tutorialBoard, *screens.uiTutorial);
    // Relies on buildScreens having made an object of exactly this name; the result is
    // dereferenced without a check.
    SceneObject& canvas = *scene.findIncludingInactive("Canvas");
    // The menu balls before the settings panel: its dimming covers them.
    buildScreenEffects(scene, canvas);
    buildSettingsScreen(scene, canvas, gm);
    // The progress screens last: they cover everything on the play screen when they open.
    buildProgressScreens(scene, canvas, gm);
    buildAssistScreens(scene, canvas, gm, assist);
    // Has to come after buildProgressScreens, which makes RewardGift. The lookup includes inactive
    // objects because the gift sits on the completion panel, which starts hidden.
    shineRewardBox(*scene.findIncludingInactive("RewardGift"));

    SceneObject& particles = scene.createObject("Particles");
    particles.addComponent<ConfettiBurst>();
    particles.setActive(false);
    gm.particles = &particles;

    themeMeshLists(scene, gm);
    levelContainers(scene, gm);

    SceneObject& tester = scene.createObject("LevelTester");
    tester.addComponent<LevelTester>().gm = &gm;

    scene.createObject("Startup").addComponent<Startup>();
    rig.banner = &buildAdScreens(scene, gm);
}

// Creates the library on the first request and keeps it among the engine's services, so later
// callers, such as a rebuilt scene, get the same one.
LevelLibrary& levelLibraryOf(Engine& engine) {
    return engine.services().findOrProvide<LevelLibrary>([] { return std::make_shared<LevelLibrary>(); });
}

void installGame(Engine& engine, const GameSetup& setup) {
    registerAssets(engine.resources());
    // Called for its effect alone: the library is in place before a scene asks for it.
    levelLibraryOf(engine);
    // Captures setup by value, since the parameter is only a reference and the builder may run
    // after installGame has returned.
    engine.setSceneBuilder(0, [setup](Scene& scene) { buildScene0(scene, setup); });
    engine.setSceneBuilder(kAdTestScene, buildAdTestScene);
    engine.setSceneBuilder(kDebugScene, buildDebugScene);
    engine.setSceneBuilder(kCatalogueScene, buildCatalogueScene);
}

}  // namespace bs::content
