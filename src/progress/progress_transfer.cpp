#include "progress/progress_transfer.h"

#include "platform/engine.h"
#include "presentation/haptics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "progress/transfer_code.h"

namespace bs {

namespace {
constexpr const char* kSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
}

ProgressTransfer::ProgressTransfer() {
    defineOperation("ShowTransferCode", [this] { ShowTransferCode(); });
    defineOperation("OpenTransferEntry", [this] { OpenTransferEntry(); });
    defineOperation("CloseTransferEntry", [this] { CloseTransferEntry(); });
    defineOperation("DeleteTransferSymbol", [this] { DeleteSymbol(); });
    defineOperation("ApplyTransferCode", [this] { ApplyTransferCode(); });
    // One operation per keypad key: buttons call operations without arguments.
    for (const char* s = kSymbols; *s; ++s) {
        const char symbol = *s;
        defineOperation(std::string("TypeTransferSymbol_") + symbol, [this, symbol] { TypeSymbol(symbol); });
    }
}

void ProgressTransfer::ShowTransferCode() {
    if (TextLabel* label = codeText.get()) label->text = encodeTransferCode(readTransferProgress(engine().prefs()));
}

void ProgressTransfer::OpenTransferEntry() {
    typed_.clear();
    showTyped();
    if (TextLabel* line = messageText.get()) line->text.clear();
    if (SceneObject* panel = entryPanel.get()) panel->setActive(true);
    engine().setTextEntryOpen(true);
}

void ProgressTransfer::CloseTransferEntry() {
    if (SceneObject* panel = entryPanel.get()) panel->setActive(false);
    engine().setTextEntryOpen(false);
}

// The keypad can also close with the settings card around it (Escape, a new scene).
void ProgressTransfer::onDisable() { engine().setTextEntryOpen(false); }
void ProgressTransfer::onDestroy() { engine().setTextEntryOpen(false); }

void ProgressTransfer::TypeSymbol(char symbol) {
    const std::optional<std::string> normal = normaliseTransferSymbols(std::string(1, symbol));
    if (!normal || normal->empty() || typed_.size() >= size_t(kTransferCodeSymbols)) return;
    typed_ += *normal;
    if (TextLabel* line = messageText.get()) line->text.clear();
    showTyped();
}

void ProgressTransfer::DeleteSymbol() {
    if (!typed_.empty()) typed_.pop_back();
    showTyped();
}

void ProgressTransfer::ApplyTransferCode() {
    const std::optional<TransferProgress> progress = decodeTransferCode(typed_);
    if (!progress) {
        if (TextLabel* line = messageText.get()) line->text = kRefusal;
        log().info("transfer code refused");
        return;
    }
    writeTransferProgress(engine().prefs(), *progress);
    Haptics::hapticsOn = progress->vibration;  // the switch follows the store, as at start-up
    log().info("transfer code applied: level " + std::to_string(progress->level + 1));
    CloseTransferEntry();
    engine().loadScene(0);
}

void ProgressTransfer::showTyped() {
    std::string shown;
    for (size_t i = 0; i < typed_.size(); ++i) {
        if (i > 0 && i % 4 == 0) shown += '-';
        shown += typed_[i];
    }
    if (TextLabel* label = entryText.get()) label->text = shown;
}

// The keyboard types while the keypad is open, in the order the keys went down: symbols (O, I and
// L read as 0 and 1), Backspace, Return.
void ProgressTransfer::onUpdate() {
    const SceneObject* panel = entryPanel.get();
    const bool open = panel && panel->activeInHierarchy();
    engine().setTextEntryOpen(open);
    if (!open) return;
    for (const std::string& key : engine().input().keysTyped()) {
        if (key.size() == 1) TypeSymbol(key[0]);
        else if (key == "Backspace") DeleteSymbol();
        else if (key == "Return") {
            ApplyTransferCode();
            return;  // an applied code reloads the game: what follows was typed for the old screen
        }
    }
}

}  // namespace bs
