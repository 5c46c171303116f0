/*
 * Builds the settings screen as a tree of scene objects and wires its buttons; what a press does
 * is carried out by other components. The card sits in a dimmed panel on the canvas, and the code
 * keypad and the reset confirmation are later children of that panel, so they cover the card. Each
 * button holds operation names paired with a target object: the panel, the confirmation, the
 * symbols setting or the game manager's object. Parts that must change later are handed over as
 * pointers to the game manager, the progress transfer and the colour symbols.
 */
#include "content/settings_screen.h"

#include "app/game_manager.h"
#include "content/assets.h"
#include "content/reduce_effects_toggle.h"
#include "content/screen_panel.h"
#include "content/ui_builders.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "presentation/colour_symbols.h"
#include "progress/progress_transfer.h"

namespace bs::content {

namespace {

// The anchor is a fraction of the parent, {0, 0} being its top left, and y grows downwards;
// `center` is the offset from that point to the middle of the new object. The gear at {95, 95},
// 150 across, therefore spans 20 to 170 on both axes.
SceneObject& uiObject(Scene& scene, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 center, Vec2 size) {
    SceneObject& o = scene.createObject(name, &parent);
    o.addComponent<UiRect>().place(anchor, center, size);
    return o;
}

TextLabel& text(SceneObject& o, const std::string& value, float fontSize) {
    TextLabel& t = o.addComponent<TextLabel>();
    t.text = value;
    t.fontSize = fontSize;
    return t;
}

// A radius of half the height rounds the ends fully: 75 for the 150-high buttons, 45 for the
// 90-high badges.
Image& pill(SceneObject& o, Color color, float radius) {
    Image& i = o.addComponent<Image>();
    i.color = color;
    i.cornerRadius = radius;
    return i;
}

// The transfer code on the card, and the keypad panel that takes one (progress/progress_transfer.h
// names every object).
void buildTransferControls(Scene& scene, SceneObject& panel, SceneObject& card, ProgressTransfer& transfer) {
    text(uiObject(scene, "TransferCodeCaption", card, {0.5f, 0}, {0, 905}, {700, 60}), "Transfer code", 40).color =
        {0.80f, 0.88f, 1.0f, 1};
    SceneObject& code = uiObject(scene, "TransferCodeText", card, {0.5f, 0}, {0, 975}, {760, 80});
    transfer.codeText = &text(code, "", 46);
    SceneObject& enter = uiObject(scene, "TransferEnterButton", card, {0.5f, 0}, {0, 1115}, {640, 150});
    pill(enter, kSettingsRowColor, 75);
    text(enter, "Enter a code", 52);
    // The target is the panel, not the entry sheet, because `transfer` is a component of the
    // panel.
    enter.addComponent<Button>().addAction(panel, "OpenTransferEntry");

    // Created after the card under the same parent, so it draws over the card, and its shade keeps
    // presses from the buttons beneath.
    SceneObject& entry = scene.createObject("transferEntry", &panel);
    entry.addComponent<UiRect>().stretch();
    Image& shade = entry.addComponent<Image>();
    shade.color = {0.03f, 0.05f, 0.10f, 0.9f};
    shade.blocksPresses = true;
    entry.setActive(false);
    transfer.entryPanel = &entry;

    SceneObject& box = uiObject(scene, "transferEntryCard", entry, {0.5f, 0.45f}, {0, 0}, {1040, 1460});
    pill(box, {0.10f, 0.24f, 0.45f, 0.98f}, 48);
    text(uiObject(scene, "transferEntryTitle", box, {0.5f, 0}, {0, 90}, {900, 90}), "Enter a transfer code", 60);
    // This label and the message below start empty; `transfer` gets pointers to both, so they must
    // live as long as it uses them.
    transfer.entryText = &text(uiObject(scene, "TransferEntryText", box, {0.5f, 0}, {0, 210}, {960, 90}), "", 50);
    TextLabel& message = text(uiObject(scene, "TransferMessageText", box, {0.5f, 0}, {0, 300}, {960, 60}), "", 34);
    message.color = {1.0f, 0.62f, 0.58f, 1};
    transfer.messageText = &message;

    // The 32 symbols of a code, six a row: every key is 150 across, a finger's width on the
    // smallest phone.
    const std::string symbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    // Whole-number division picks the row and the remainder the column. Key 0 lands at x = -2.5 *
    // 160 = -400, y = 390; key 31 is column 1 of row 5, at x = -240, y = 1190. The 160 step leaves
    // 10 between keys, and the last row ends at 1265, 30 above the Delete, Apply and Cancel
    // buttons.
    for (size_t i = 0; i < symbols.size(); ++i) {
        const std::string symbol(1, symbols[i]);
        const Vec2 at{float(int(i % 6) - 2.5f) * 160, 390 + float(i / 6) * 160};
        SceneObject& key = uiObject(scene, "TransferKey_" + symbol, box, {0.5f, 0}, at, {150, 150});
        pill(key, kSettingsRowColor, 28);
        text(key, symbol, 56);
        // The symbol travels inside the operation name, such as "TypeTransferSymbol_7", so a
        // change to the alphabet also changes which operations the panel has to answer.
        key.addComponent<Button>().addAction(panel, "TypeTransferSymbol_" + symbol);
    }
    const auto action = [&](const char* name, const char* caption, float x, Color color, const char* operation) {
        SceneObject& b = uiObject(scene, name, box, {0.5f, 0}, {x, 1370}, {300, 150});
        pill(b, color, 75);
        text(b, caption, 50);
        b.addComponent<Button>().addAction(panel, operation);
    };
    action("TransferDeleteButton", "Delete", -330, kSettingsOffBadgeColor, "DeleteTransferSymbol");
    action("TransferApplyButton", "Apply", 0, kButtonColor, "ApplyTransferCode");
    action("TransferCancelButton", "Cancel", 330, {0.55f, 0.16f, 0.18f, 1}, "CloseTransferEntry");
}

}  // namespace

void buildSettingsScreen(Scene& scene, SceneObject& canvas, GameManager& gm) {
    SceneObject& controller = gm.object();

    // Top left of the play screen, clear of the coin balance on the right; made before the panel,
    // so that the panel's dimming covers it too.
    SceneObject& open = uiObject(scene, "SettingsButton", canvas, {0, 0}, {95, 95}, {150, 150});
    Image& gear = open.addComponent<Image>();
    gear.sprite = "gear";
    gear.color = {0.95f, 0.97f, 1.0f, 0.95f};

    SceneObject& panel = scene.createObject("UiSettings", &canvas);
    panel.addComponent<UiRect>().stretch();
    Image& dim = panel.addComponent<Image>();
    dim.color = {0.05f, 0.09f, 0.16f, 0.82f};
    dim.blocksPresses = true;
    panel.addComponent<ScreenPanel>();
    panel.setActive(false);
    gm.UiSettings = &panel;

    Button& openButton = open.addComponent<Button>();
    openButton.addAction(panel, "Open");
    openButton.addAction(controller, "RefreshPauseScreen");  // the marker shows the stored state
    // Must exist before buildTransferControls runs, which fills in its labels and its entry panel.
    ProgressTransfer& transfer = panel.addComponent<ProgressTransfer>();
    openButton.addAction(panel, "ShowTransferCode");

    // The card's rows from its top, every control 150 high: the switches (vibration, then the
    // colour symbols, then reduce effects), "Reset progress", the transfer code, "Close".
    SceneObject& card = uiObject(scene, "SettingsCard", panel, {0.5f, 0.45f}, {0, 0}, {820, 1420});
    pill(card, {0.10f, 0.24f, 0.45f, 0.96f}, 48);
    text(uiObject(scene, "SettingsTitle", card, {0.5f, 0}, {0, 100}, {700, 120}), "Settings", 84);

    SceneObject& vibration = uiObject(scene, "VibrationButton", card, {0.5f, 0}, {0, 265}, {640, 150});
    pill(vibration, kSettingsRowColor, 75);
    vibration.addComponent<Button>().addAction(controller, "ToogleVibration");
    TextLabel& caption = text(uiObject(scene, "VibrationText", vibration, {0, 0.5f}, {230, 0}, {380, 100}), "Vibration", 60);
    caption.align = TextAlign::Left;
    // No pointer to this badge is kept, so it stays up in both states and the switch's look
    // depends only on the "OFF" badge above it.
    SceneObject& on = uiObject(scene, "VibrationOn", vibration, {1, 0.5f}, {-110, 0}, {150, 90});
    pill(on, kSettingsOnBadgeColor, 45);
    text(on, "ON", 50);
    // Shown over the "ON" badge exactly while vibration is off.
    SceneObject& off = uiObject(scene, "UiNoVibrationSprite", vibration, {1, 0.5f}, {-110, 0}, {150, 90});
    pill(off, {0.76f, 0.16f, 0.16f, 1}, 45);
    text(off, "OFF", 50);
    off.setActive(false);
    gm.UiNoVibrationSprite = &off;

    // Colour-blind symbols on the balls, off until the player asks for them; the setting itself
    // lives outside the (hidden) panel, so it applies from the scene's start.
    SceneObject& symbolsSetting = scene.createObject("ColourSymbols");
    ColourSymbols& colourSymbols = symbolsSetting.addComponent<ColourSymbols>();
    colourSymbols.materials = ballColorMaterialNames();
    SceneObject& symbols = uiObject(scene, "symbolsToggle", card, {0.5f, 0}, {0, 435}, {640, 150});
    pill(symbols, kSettingsRowColor, 75);
    symbols.addComponent<Button>().addAction(symbolsSetting, "ToggleSymbols");
    text(uiObject(scene, "symbolsText", symbols, {0, 0.5f}, {240, 0}, {400, 100}), "Colour symbols", 50).align =
        TextAlign::Left;
    text(pill(uiObject(scene, "symbolsOn", symbols, {1, 0.5f}, {-110, 0}, {150, 90}), kSettingsOnBadgeColor, 45).object(),
         "ON", 50);
    // Left active, unlike the vibration marker, which agrees with a setting that begins off.
    SceneObject& symbolsOff = uiObject(scene, "symbolsOffMarker", symbols, {1, 0.5f}, {-110, 0}, {150, 90});
    text(pill(symbolsOff, kSettingsOffBadgeColor, 45).object(), "OFF", 50);
    colourSymbols.offMarker = &symbolsOff;

    buildReduceEffectsToggle(scene, card, {0, 605}, {640, 150});

    // Erasing everything asks first.
    SceneObject& reset = uiObject(scene, "resetProgressButton", card, {0.5f, 0}, {0, 775}, {640, 150});
    pill(reset, {0.55f, 0.16f, 0.18f, 1}, 75);
    text(reset, "Reset progress", 52);

    buildTransferControls(scene, panel, card, transfer);

    SceneObject& close = uiObject(scene, "SettingsClose", card, {0.5f, 0}, {0, 1320}, {420, 150});
    pill(close, {0.95f, 0.62f, 0.12f, 1}, 75);
    text(close, "Close", 60).color = kDarkInk;
    close.addComponent<Button>().addAction(panel, "Close");

    // The confirmation covers the settings card; "Yes" erases levels, coins and themes and the
    // game starts over from its first run, "No" goes back to the settings.
    SceneObject& confirm = scene.createObject("resetConfirm", &panel);
    confirm.addComponent<UiRect>().stretch();
    Image& shade = confirm.addComponent<Image>();
    shade.color = {0.03f, 0.05f, 0.10f, 0.9f};
    shade.blocksPresses = true;
    confirm.addComponent<ScreenPanel>();
    confirm.setActive(false);
    reset.addComponent<Button>().addAction(confirm, "Open");

    SceneObject& confirmCard = uiObject(scene, "resetConfirmCard", confirm, {0.5f, 0.45f}, {0, 0}, {900, 620});
    pill(confirmCard, {0.10f, 0.24f, 0.45f, 0.98f}, 48);
    text(uiObject(scene, "resetConfirmText", confirmCard, {0.5f, 0}, {0, 190}, {860, 200}),
         "Erase all levels, coins and themes?", 42);
    SceneObject& yes = uiObject(scene, "resetConfirmYesButton", confirmCard, {0.5f, 1}, {-200, -130}, {320, 150});
    pill(yes, {0.78f, 0.20f, 0.20f, 1}, 75);
    text(yes, "Yes", 60);
    // The confirmation has its own ScreenPanel, so it is closed separately from the panel around
    // it; otherwise it could still be up when the settings are next opened. "No" closes the
    // confirmation alone.
    Button& yesButton = yes.addComponent<Button>();
    yesButton.addAction(confirm, "Close");
    yesButton.addAction(panel, "Close");
    yesButton.addAction(controller, "ResetGame");
    SceneObject& no = uiObject(scene, "resetConfirmNoButton", confirmCard, {0.5f, 1}, {200, -130}, {320, 150});
    pill(no, kSettingsRowColor, 75);
    text(no, "No", 60);
    no.addComponent<Button>().addAction(confirm, "Close");
}

}  // namespace bs::content
