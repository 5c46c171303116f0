// The colour-blind symbols switch: off until pressed, then every ball colour material carries its
// own symbol (1 to 12, colour id order) for the renderer; the choice is kept under "symbols_on"
// and survives a reload, and switching off takes every symbol off again.
#include "game_test_support.h"

#include "content/assets.h"
#include "platform/widgets.h"
#include "presentation/colour_symbols.h"

namespace bs::test {
namespace {

// The "_Symbol" of the twelve ball colour materials, in colour id order (-1: not set).
std::vector<float> symbolsOfTheMaterials(Engine& engine) {
    std::vector<float> out;
    for (const std::string& name : content::ballColorMaterialNames()) {
        const MaterialPtr m = engine.resources().material(name);
        out.push_back(m ? m->value("_Symbol", -1) : -2);
    }
    return out;
}

void press(GameRun& run, const std::string& name) {
    ASSERT_TRUE(pressOnScreen(*run.host, name)) << name;
}

TEST(ColourSymbols, TheSwitchPutsEachColoursSymbolOnItsMaterialAndKeepsTheChoice) {
    const std::vector<float> none(12, 0.0f);
    std::vector<float> each;
    for (int id = 1; id <= 12; ++id) each.push_back(float(id));

    GameRun run;
    EXPECT_EQ(symbolsOfTheMaterials(run.engine()), none) << "off by default";
    SceneObject* offMarker = run.engine().scene().findIncludingInactive("symbolsOffMarker");
    ASSERT_NE(offMarker, nullptr);
    EXPECT_TRUE(offMarker->activeSelf());
    EXPECT_FALSE(run.store.has("symbols_on")) << "nothing is stored before the player chooses";

    press(run, "SettingsButton");
    press(run, "symbolsToggle");
    EXPECT_EQ(run.store.read("symbols_on", -1), 1);
    EXPECT_EQ(symbolsOfTheMaterials(run.engine()), each);
    EXPECT_FALSE(offMarker->activeSelf());
    EXPECT_EQ(run.store.read("vibration", -1), 1) << "the vibration switch is untouched";

    run.reloadAt(0);
    EXPECT_EQ(symbolsOfTheMaterials(run.engine()), each) << "kept over a level change";
    EXPECT_FALSE(run.engine().scene().findIncludingInactive("symbolsOffMarker")->activeSelf());

    press(run, "SettingsButton");
    press(run, "symbolsToggle");
    EXPECT_EQ(run.store.read("symbols_on", -1), 0);
    EXPECT_EQ(symbolsOfTheMaterials(run.engine()), none);
    EXPECT_TRUE(run.engine().scene().findIncludingInactive("symbolsOffMarker")->activeSelf());
}

TEST(ColourSymbols, AStoredChoiceAppliesFromTheStart) {
    auto prefs = playedStore(0);
    prefs["symbols_on"] = 1;
    GameRun run(prefs);
    EXPECT_EQ(symbolsOfTheMaterials(run.engine())[11], 12.0f);
    // The switch's row sits on the settings card between vibration and the reset button.
    Rect vibration, symbols, reset;
    const int w = run.engine().screenWidth(), h = run.engine().screenHeight();
    Scene& scene = run.engine().scene();
    ASSERT_TRUE(uiScreenRect(*scene.findIncludingInactive("VibrationButton"), w, h, vibration));
    ASSERT_TRUE(uiScreenRect(*scene.findIncludingInactive("symbolsToggle"), w, h, symbols));
    ASSERT_TRUE(uiScreenRect(*scene.findIncludingInactive("resetProgressButton"), w, h, reset));
    EXPECT_GE(symbols.y, vibration.y + vibration.h);
    EXPECT_LE(symbols.y + symbols.h, reset.y);
}

}  // namespace
}  // namespace bs::test
