/*
 * Lays out one filled tube per theme in rows on a floor, with a title and a number for each, and
 * keeps the camera fitted to them all. The builder creates the camera first, then hands it each
 * tube's base as the tubes are placed. The framing component turns those bases and the screen's
 * shape into a camera position, at the start and again after a resize.
 */
#include "content/catalogue_scene.h"

#include <string>
#include <vector>

#include "board/bottom_obect.h"
#include "content/assets.h"
#include "content/board_framing.h"
#include "content/bucket_layout.h"
#include "content/world_pinned_ui.h"
#include "platform/engine.h"
#include "platform/render_components.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace bs::content {

namespace {

constexpr int kPerRow = 6;

// Frames the camera on the catalogue's tubes, again whenever the screen changes shape.
class CatalogueFraming : public Component {
public:
    // The builder fills this after adding the component. A later change shows only at the next
    // resize, because onUpdate compares nothing but the screen's size.
    std::vector<Vec3> bases;

    void onStart() override { frame(); }
    void onUpdate() override {
        if (engine().screenWidth() != width_ || engine().screenHeight() != height_) frame();
    }
    const char* kindName() const override { return "CatalogueFraming"; }

private:
    void frame() {
        width_ = engine().screenWidth();
        height_ = engine().screenHeight();
        // A height of zero is passed on as aspect 0, which frameBoard logs and replaces with 9:16.
        // The default options set no lean limit, so the field of view stays at 40 degrees and
        // outer tubes may slant.
        const BoardCamera view = frameBoard(bases, height_ > 0 ? float(width_) / float(height_) : 0);
        object().setPosition(view.eye);
        if (Camera* camera = object().getComponent<Camera>()) {
            camera->hasLookTarget = true;
            camera->lookTarget = view.target;
            camera->fieldOfView = view.fieldOfView;
            camera->nearClip = view.nearClip;
            camera->farClip = view.farClip;
        }
    }
    int width_ = -1, height_ = -1;
};

SceneObject& shape(Scene& scene, const std::string& name, const std::string& mesh, const std::string& material,
                   SceneObject* parent = nullptr) {
    const Resources& resources = scene.engine().resources();
    SceneObject& o = scene.createObject(name, parent);
    o.addComponent<MeshHolder>().mesh = resources.mesh(mesh);
    o.addComponent<MeshRenderer>().material = resources.material(material);
    return o;
}

}  // namespace

void buildCatalogueScene(Scene& scene) {
    SceneObject& camera = scene.createObject("Main Camera");
    camera.addComponent<Camera>();
    CatalogueFraming& framing = camera.addComponent<CatalogueFraming>();

    shape(scene, "Background", kWaterMesh, kWaterMaterial).setLocalPosition({0, -1.2f, 6});
    SceneObject& floor = shape(scene, "Floor", kFloorMesh, kFloorMaterial);
    // The component's own default values supply the floor's position, rotation and scale, so the
    // floor follows them if they change.
    const BottomObect& defaults = floor.addComponent<BottomObect>();
    floor.setLocalPosition(defaults.def_position);
    floor.setLocalEulerAngles(defaults.def_rotation);
    floor.setLocalScale(defaults.def_scale);

    SceneObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<UiRect>().stretch();
    SceneObject& title = scene.createObject("CatalogueTitle", &canvas);
    title.addComponent<UiRect>().place({0.5f, 0}, {0, 130}, {1000, 180});
    title.addComponent<TextLabel>().text = "Theme catalogue\nbucket and ball theme of each number";

    const std::vector<std::string>& colours = ballColorMaterialNames();
    for (int theme = 0; theme < kThemeCount; ++theme) {
        const int row = theme / kPerRow, column = theme % kPerRow;
        // Columns are centred on x = 0 and later rows go further along -z, away from the camera.
        // Theme 7 gives row 1, column 1: x = (1 - 2.5) * 1.45 = -2.175 and z = -3.2.
        const Vec3 base{(float(column) - float(kPerRow - 1) / 2) * kBucketSpacing, 0, -float(row) * kRowDepth};
        framing.bases.push_back(base);
        const std::string number = std::to_string(theme);
        shape(scene, "CatalogueTube_" + number, bucketThemeMeshName(theme), kGlassMaterial).setPosition(base);
        for (int entry = 0; entry < 4; ++entry) {
            // Colours run on from tube to tube, four per theme, and wrap at the end of the list:
            // theme 2 starts at index 8 modulo the list's size. The list must not be empty, or the
            // modulo divides by zero.
            SceneObject& ball = shape(scene, "CatalogueBall_" + number + "_" + std::to_string(entry),
                                      ballThemeMeshName(theme), colours[size_t(theme * 4 + entry) % colours.size()]);
            ball.setPosition(base + slotPoint(entry));
            ball.setLocalScale(Vec3{1, 1, 1} * kBallScale);
        }
        // The theme's number in front of a front tube's base, above a back tube's mouth.
        SceneObject& label = scene.createObject("CatalogueNumber_" + number, &canvas);
        label.addComponent<UiRect>();
        TextLabel& text = label.addComponent<TextLabel>();
        text.text = number;
        text.fontSize = 44;
        text.color = {0.07f, 0.16f, 0.33f, 1};
        label.addComponent<WorldPinnedUi>().size = {120, 60};
        label.setPosition(base + (row == 0 ? Vec3{0, 0, 0.9f} : Vec3{0, kTubeHeight + 0.5f, 0}));
    }
}

}  // namespace bs::content
