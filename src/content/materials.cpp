// The game's materials: twelve ball colours that read apart at a glance, the tube glass, the floor,
// the water backdrop and the confetti.
#include "content/asset_registration.h"
#include "content/assets.h"

namespace bs::content {
namespace {

struct BallColor {
    const char* name;
    Color color;
};

// Colour ids 1..12. The second shades are picked to stay apart from the first ones and from every
// other colour (at least 30 CIELAB units between any two), not to be near relatives.
const BallColor kBallColors[] = {
    {"color_1_ball_red", {0.92f, 0.14f, 0.16f, 1}},
    {"color_2_ball_orange", {1.00f, 0.55f, 0.05f, 1}},
    {"color_3_ball_blue", {0.08f, 0.34f, 0.95f, 1}},
    {"color_4_ball_green", {0.18f, 0.74f, 0.20f, 1}},
    {"color_5_ball_yellow", {1.00f, 0.88f, 0.12f, 1}},
    {"color_6_ball_purple", {0.66f, 0.22f, 0.84f, 1}},
    {"color_7_ball_blue_2", {0.35f, 0.84f, 1.00f, 1}},    // sky blue
    {"color_8_ball_grey", {0.52f, 0.54f, 0.57f, 1}},
    {"color_9_ball_orange_2", {0.58f, 0.30f, 0.10f, 1}},  // burnt orange, nearly brown
    {"color_10_ball_green_2", {0.02f, 0.40f, 0.28f, 1}},  // deep sea green
    {"color_11_ball_grey_2", {0.88f, 0.89f, 0.91f, 1}},   // pearl
    {"color_12_ball_black", {0.08f, 0.08f, 0.10f, 1}},
};

MaterialPtr makeMaterial(const std::string& name, Shading shading, Color color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->shading = shading;
    m->setColor("_Color", color);
    return m;
}

}  // namespace

const std::vector<std::string>& ballColorMaterialNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const BallColor& c : kBallColors) n.push_back(c.name);
        return n;
    }();
    return names;
}

void registerMaterials(Resources& resources) {
    for (const BallColor& c : kBallColors) {
        MaterialPtr ball = makeMaterial(c.name, Shading::Lit, c.color);
        ball->setFloat("_Glossiness", 0.85f);
        resources.addMaterial(ball);
    }

    MaterialPtr glass = makeMaterial(kGlassMaterial, Shading::Glass, {0.78f, 0.90f, 1.0f, 0.3f});
    glass->setFloat("_Alpha", 0.3f);
    glass->setFloat("_Glossiness", 0.95f);
    resources.addMaterial(glass);

    MaterialPtr floor = makeMaterial(kFloorMaterial, Shading::Lit, {0.92f, 0.94f, 0.98f, 1});
    floor->setFloat("_Glossiness", 0.25f);
    // Matte and cut into unit cells: lit at the corners it looks the same for a fraction of the
    // cost of lighting the three quarters of the screen it covers pixel by pixel.
    floor->setFloat("_CornerLighting", 1);
    resources.addMaterial(floor);

    MaterialPtr water = makeMaterial(kWaterMaterial, Shading::Water, {0.26f, 0.62f, 0.88f, 1});
    water->setColor("_FresColor", {0.70f, 0.92f, 1.0f, 1});
    resources.addMaterial(water);

    MaterialPtr confetti = makeMaterial(kParticleMaterial, Shading::Particle, {1, 1, 1, 1});
    resources.addMaterial(confetti);
}

}  // namespace bs::content
