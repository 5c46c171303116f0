/*
 * Builds a small development scene out of plain shapes and turns a scene's name or number into its
 * index. One helper makes each shape from a mesh and a material looked up by name, both for the
 * objects placed at once and for the templates the spawner uses later. The templates are
 * registered first, and the spawner refers to them only by their strings.
 */
#include "content/debug_scene.h"

#include <charconv>

#include "content/ad_screens.h"
#include "content/assets.h"
#include "content/catalogue_scene.h"
#include "platform/engine.h"
#include "platform/render_components.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "presentation/demo_instancer.h"
#include "presentation/hit_test.h"
#include "presentation/test_theme_change.h"

namespace bs::content {

namespace {

SceneObject& shape(Scene& scene, const std::string& name, const std::string& mesh, const std::string& material) {
    const Resources& resources = scene.engine().resources();
    SceneObject& o = scene.createObject(name);
    o.addComponent<MeshHolder>().mesh = resources.mesh(mesh);
    o.addComponent<MeshRenderer>().material = resources.material(material);
    return o;
}

// What the spawner makes: plain shapes, with no game components that would look for a controller.
void registerSpawnTemplates(Scene& scene) {
    // The template builds into the scene it is handed, not one it captured. Material names are
    // indexed from zero, so 4 is colour id 5, the yellow one.
    scene.registerTemplate("DebugBall", [](Scene& s) -> SceneObject& {
        return shape(s, "DebugBall", ballThemeMeshName(0), ballColorMaterialNames()[4]);
    });
    scene.registerTemplate("DebugStar", [](Scene& s) -> SceneObject& {
        return shape(s, "DebugStar", ballThemeMeshName(3), ballColorMaterialNames()[5]);
    });
    scene.registerTemplate("DebugTube", [](Scene& s) -> SceneObject& {
        return shape(s, "DebugTube", bucketThemeMeshName(0), kGlassMaterial);
    });
}

}  // namespace

void buildDebugScene(Scene& scene) {
    registerSpawnTemplates(scene);

    SceneObject& camera = scene.createObject("Main Camera");
    Camera& cam = camera.addComponent<Camera>();
    camera.setPosition({0, 3, 19});
    // The camera stands at height 3 and looks slightly down to 1.5, the height of both the probe
    // and the spawner.
    cam.hasLookTarget = true;
    cam.lookTarget = {0, 1.5f, 0};

    SceneObject& floor = shape(scene, "Floor", kFloorMesh, kFloorMaterial);
    floor.setLocalScale({1, 1, 1});

    // The pointer probe: a red ball on the left with a box collider around it.
    SceneObject& probe = shape(scene, "HitTest", ballThemeMeshName(0), ballColorMaterialNames()[0]);
    probe.setPosition({-1.7f, 1.5f, 0});
    probe.setLocalScale({1.5f, 1.5f, 1.5f});
    BoxCollider& box = probe.addComponent<BoxCollider>();
    box.center = {0, 0, 0};
    box.size = {1, 1, 1};
    probe.addComponent<HitTest>();

    // The spawner: each press makes the next shape on the right, replacing the last one.
    SceneObject& spawner = scene.createObject("demoInstancer");
    spawner.setPosition({1.7f, 1.5f, 0});
    // These strings must match the names given in registerSpawnTemplates; a renamed template has
    // to change in both places.
    spawner.addComponent<demoInstancer>().templates = {"DebugBall", "DebugStar", "DebugTube"};

    scene.createObject("TestThemeChange").addComponent<TestThemeChange>();

    SceneObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<UiRect>().stretch();
    SceneObject& title = scene.createObject("DebugTitle", &canvas);
    title.addComponent<UiRect>().place({0.5f, 0}, {0, 140}, {1000, 200});
    title.addComponent<TextLabel>().text = "Debug scene\nhover and tap the red ball; tap to spawn";
}

// Names are tried first, then the text is read as a number, and only the indices of the four known
// scenes are accepted.
std::optional<int> sceneByName(const std::string& name) {
    if (name == "game") return kGameScene;
    if (name == "debug") return kDebugScene;
    if (name == "ad-test") return kAdTestScene;
    if (name == "catalogue") return kCatalogueScene;
    int index = 0;
    // from_chars reports errors without throwing and takes no leading space or plus sign. It also
    // stops at the first character that is no digit, so the end pointer is checked too: "2" gives
    // the debug scene, while "2x" and an empty string give none.
    const auto r = std::from_chars(name.data(), name.data() + name.size(), index);
    if (r.ec == std::errc() && r.ptr == name.data() + name.size() &&
        (index == kGameScene || index == kDebugScene || index == kAdTestScene || index == kCatalogueScene))
        return index;
    return std::nullopt;
}

}  // namespace bs::content
