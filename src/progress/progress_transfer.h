// The settings card's transfer code: shows the code of the saved progress and takes one typed in
// (on the card's keypad or the keyboard), applying it in one batch and starting the game again on
// the progress it carries. A code that is not right is refused with one line and changes nothing.
//
// Objects (content/settings_screen.cpp builds them): "TransferCodeText" shows the code,
// "TransferEnterButton" opens "transferEntry" with "TransferEntryText" (what has been typed),
// "TransferKey_<symbol>" for each of the 32 symbols, "TransferDeleteButton",
// "TransferApplyButton", "TransferCancelButton" and "TransferMessageText" (the refusal line).
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace bs {

class ProgressTransfer : public Component {
public:
    Ref<TextLabel> codeText;     // the code of the saved progress, refreshed when the card opens
    Ref<SceneObject> entryPanel; // the keypad panel
    Ref<TextLabel> entryText;    // what has been typed, in groups
    Ref<TextLabel> messageText;  // empty, or the one line that refuses a code

    static constexpr const char* kRefusal = "That code is not right: nothing was changed.";

    ProgressTransfer();

    void ShowTransferCode();
    void OpenTransferEntry();
    void CloseTransferEntry();
    void TypeSymbol(char symbol);
    void DeleteSymbol();
    // Applies the typed code: the store gets all of it and the game starts again on it, or (a code
    // that is not right) the refusal line shows and nothing changes.
    void ApplyTransferCode();

    const std::string& typed() const { return typed_; }

    void onUpdate() override;
    void onDisable() override;
    void onDestroy() override;
    const char* kindName() const override { return "ProgressTransfer"; }

private:
    void showTyped();

    std::string typed_;  // code symbols only, at most one code's worth
};

}  // namespace bs
