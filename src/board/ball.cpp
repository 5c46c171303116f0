/*
 * Gives a ball its look: a material picked by colour id, and the mesh of a theme entry held by the
 * game manager. Creation schedules a delayed theme pass, the start runs one at once, and both read
 * the stored preference. A pass needs gm, which the bucket fills in only after instantiating the
 * ball; one that comes earlier leaves the mesh as it is.
 */
#include "board/ball.h"

#include <array>

#include "app/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render_components.h"
#include "progress/preference_keys.h"
#include "progress/saved_values.h"

namespace bs {

namespace {
// Entry c - 1 belongs to colour id c, so reordering the list recolours the balls; id 3 takes entry
// 2.
const std::array<std::string, 12> kColorMaterials = {
    "color_1_ball_red",     "color_2_ball_orange",   "color_3_ball_blue",     "color_4_ball_green",
    "color_5_ball_yellow",  "color_6_ball_purple",   "color_7_ball_blue_2",   "color_8_ball_grey",
    "color_9_ball_orange_2", "color_10_ball_green_2", "color_11_ball_grey_2", "color_12_ball_black",
};
}  // namespace

const std::string& ballColorMaterial(int32_t c) {
    return c >= 1 && c <= 11 ? kColorMaterials[size_t(c - 1)] : kColorMaterials[11];
}

Ball::Ball() { defineOperation("init", [this] { init(); }); }

void Ball::onCreate() { invoke("init", 0.4f); }

void Ball::onStart() {
    mf = object().getComponent<MeshHolder>();
    mr = object().getComponent<MeshRenderer>();
    ChangeBallTheme(savedValue(engine().prefs(), prefkeys::kBallTheme, 0));
}

void Ball::init() { ChangeBallTheme(savedValue(engine().prefs(), prefkeys::kBallTheme, 0)); }

// Stores the id as given, even one that shows the black fallback: balls with ids 12 and 20 look
// alike, yet Bucket::CheckCompleted compares ids and keeps them apart.
void Ball::setColor(int32_t c) {
    color = c;
    const std::string& name = ballColorMaterial(c);
    MaterialPtr material = engine().resources().material(name);
    if (!material) log().error("Ball " + object().name() + ": no material named " + name);
    if (MeshRenderer* r = mr.get()) r->material = std::move(material);
}

void Ball::ChangeBallTheme(int32_t themeNumber) {
    if (!mf) mf = object().getComponent<MeshHolder>();
    if (!mr) mr = object().getComponent<MeshRenderer>();
    GameManager* g = gm.get();
    if (!g || !mf) return;
    if (themeNumber < 0 || size_t(themeNumber) >= g->ball_meshes.size()) {
        log().error("Ball " + object().name() + ": no ball theme " + std::to_string(themeNumber));
        return;
    }
    SceneObject* entry = g->ball_meshes[size_t(themeNumber)].get();
    const MeshHolder* source = entry ? entry->getComponent<MeshHolder>() : nullptr;
    if (source) mf->mesh = source->mesh;
}

}  // namespace bs
