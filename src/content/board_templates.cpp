/*
 * Builds the two board objects, a bucket and a ball, in code and registers each builder under a
 * template name. Each builder creates a root object, adds its components and wires the component's
 * references straight to the objects it has just made, so nothing has to be looked up by name
 * later. Positions and sizes come from the shared layout constants, and both start with the meshes
 * of theme 0.
 */
#include "content/board_templates.h"

#include "board/ball.h"
#include "board/bucket.h"
#include "content/assets.h"
#include "content/bucket_layout.h"
#include "platform/engine.h"
#include "platform/render_components.h"

namespace bs::content {

namespace {

SceneObject& makeBucket(Scene& scene) {
    const Resources& resources = scene.engine().resources();
    SceneObject& root = scene.createObject("Bucket");
    Bucket& bucket = root.addComponent<Bucket>();

    // The visible tube comes first: the bucket finds its mesh holder as its first child. Taps on
    // its collider travel up to the bucket.
    SceneObject& tube = scene.createObject("Tube", &root);
    MeshHolder& mesh = tube.addComponent<MeshHolder>();
    mesh.mesh = resources.mesh(bucketThemeMeshName(0));
    tube.addComponent<MeshRenderer>().material = resources.material(kGlassMaterial);
    BoxCollider& collider = tube.addComponent<BoxCollider>();
    // The tap box follows the mesh's bounds. With no mesh, or one without height, it falls back to
    // the layout's tube: 1.12 wide and deep, 4.25 high, centred at y 2.125.
    if (mesh.mesh && mesh.mesh->boundsMax.y > mesh.mesh->boundsMin.y) {
        collider.center = (mesh.mesh->boundsMin + mesh.mesh->boundsMax) * 0.5f;
        collider.size = mesh.mesh->boundsMax - mesh.mesh->boundsMin;
    } else {
        collider.center = {0, kTubeHeight / 2, 0};
        collider.size = {2 * kTubeRadius, kTubeHeight, 2 * kTubeRadius};
    }

    bucket.ball_container = &scene.createObject("BallHolder", &root);
    for (int entry = 0; entry < 4; ++entry) {
        SceneObject& point = scene.createObject("Point_" + std::to_string(entry), &root);
        point.setLocalPosition(slotPoint(entry));
        // The order matters: the index in points equals the slot entry, so points[0] is the top
        // slot at y 3.55 and points[3] the bottom one at y 0.55.
        bucket.points.push_back(&point);
    }
    SceneObject& pick = scene.createObject("PickPoint", &root);
    pick.setLocalPosition(kPickPoint);
    bucket.pick_point = &pick;
    SceneObject& curve = scene.createObject("CurvePoint", &root);
    curve.setLocalPosition(kCurvePoint);
    bucket.curve_point = &curve;
    return root;
}

SceneObject& makeBall(Scene& scene) {
    const Resources& resources = scene.engine().resources();
    SceneObject& o = scene.createObject("Ball");
    o.setLocalScale({kBallScale, kBallScale, kBallScale});
    o.addComponent<MeshHolder>().mesh = resources.mesh(ballThemeMeshName(0));
    MeshRenderer& renderer = o.addComponent<MeshRenderer>();
    Ball& ball = o.addComponent<Ball>();
    // The renderer gets no material here, unlike the tube's.
    ball.mr = &renderer;
    return o;
}

}  // namespace

void registerBoardTemplates(Scene& scene) {
    scene.registerTemplate("Bucket", makeBucket);
    scene.registerTemplate("Ball", makeBall);
}

}  // namespace bs::content
