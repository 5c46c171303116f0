// The play screen's proven hints, the move counter against the proven minimum, and the stars of a
// finished level. The shortest solution from the level's start is asked for when the board is first
// seen: its length is the level's par and its moves answer hints along it at once. A shipped level
// has it compiled in (shipped_solutions.h), checked on the board before it is used; any other start,
// and a board off every known path, is handed to the host's search (MoveHints) and answered when it
// comes back. Without a search service there is no par and no hint.
// Nothing here touches coins, the reward bar, "level" or analytics; stars have keys of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "assist/shipped_solutions.h"
#include "platform/component.h"
#include "platform/move_hints.h"
#include "platform/ref.h"

namespace bs {

class GameManager;
class MoveHistory;
class SceneObject;
class TextLabel;
class Image;

class PlayAssist : public Component {
public:
    PlayAssist();

    Ref<GameManager> gm;
    Ref<MoveHistory> history;
    Ref<TextLabel> movesLabel;                      // play screen: "Moves N"
    Ref<TextLabel> completionMovesText;             // completion screens: "Moves N · best possible P"
    std::vector<Ref<Image>> completionStars;        // ordinary completion screen, three stars
    std::vector<Ref<Image>> replayStars;            // replay completion screen, three stars
    Ref<TextLabel> replayMovesText, replayTitle;
    Ref<SceneObject> replayDoneScreen;
    Ref<SceneObject> sourceMark, targetMark;        // the hint's marks over the two tubes

    // The proven solutions a level's start is looked up in before any search; a test hands it its own.
    std::span<const ShippedSolution> shipped = shippedSolutions();

    static constexpr float kHintSeconds = 4.0f;

    void onUpdate() override;

    // Shows the next move of a shortest solution from the current board.
    void Hint();
    // After a replay: back to the player's current level.
    void ContinueAfterReplay();

    int32_t par() const { return par_; }  // -1 until proven
    std::optional<HintMove> shownHint() const { return shown_; }
    bool hintUsed() const { return hintUsed_; }
    bool replay() const;
    int32_t moves() const;

    const char* kindName() const override { return "PlayAssist"; }

private:
    struct KnownPath {
        HintBoard board;
        std::vector<HintMove> moves;
    };
    void askPar(const HintBoard& start);
    std::optional<HintMove> nextKnownMove(const HintBoard& board) const;
    void show(HintMove move);
    void clearHint();
    void placeMarks();
    void levelEnded();
    void showStars(const std::vector<Ref<Image>>& stars, int32_t count) const;
    void updateCompletionTexts();

    int32_t par_ = -1;
    bool parAsked_ = false;
    bool hintUsed_ = false;
    bool endSeen_ = false;
    bool starsRecorded_ = false;
    int32_t earned_ = 0;
    std::optional<HintMove> shown_;
    float shownAt_ = 0;
    uint64_t shownFrame_ = 0;
    uint64_t shownVersion_ = 0;
    uint64_t pendingVersion_ = 0;
    bool pending_ = false;
    std::vector<KnownPath> known_;
};

}  // namespace bs
