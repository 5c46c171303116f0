/*
 * Each update reads the board through the move history, asks for the par once, keeps or ends the
 * shown hint and catches the level's end. Proven paths gather in known_, whether they come from
 * the shipped table or from a search, and a hint is answered from there before a new search
 * starts. Search answers arrive by callback, which gives up when its Ref no longer yields the
 * component. The par may come before or after the level's end, so both events rebuild the
 * completion texts.
 */
#include "assist/play_assist.h"

#include <string>

#include "app/game_manager.h"
#include "assist/hint_board_rules.h"
#include "assist/level_stars.h"
#include "assist/move_history.h"
#include "assist/replay_request.h"
#include "assist/shipped_solutions.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"

namespace bs {

namespace {

// The completion screen opens this long after the level end, as the ordinary one does.
constexpr float kCompletionDelay = 0.65f;
constexpr Color kStarEarned{1.0f, 0.80f, 0.20f, 1};
constexpr Color kStarMissing{0.32f, 0.36f, 0.46f, 1};

void setText(const Ref<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.get()) l->text = text;
}

}  // namespace

// levelEnded() invokes "ShowReplayDone" by this string, so the name here and the one there must
// stay equal.
PlayAssist::PlayAssist() {
    defineOperation("Hint", [this] { Hint(); });
    defineOperation("ContinueAfterReplay", [this] { ContinueAfterReplay(); });
    defineOperation("ShowReplayDone", [this] {
        if (SceneObject* s = replayDoneScreen.get()) s->setActive(true);
    });
}

bool PlayAssist::replay() const { return replayedLevel(engine()) >= 0; }

int32_t PlayAssist::moves() const {
    const MoveHistory* h = history.get();
    return h ? h->moves() : 0;
}

void PlayAssist::onUpdate() {
    const GameManager* g = gm.get();
    MoveHistory* h = history.get();
    // Returning before askPar() leaves parAsked_ false, so the par is asked on a later update,
    // once there is a level manager.
    if (!g || !h || !g->levelManager()) return;
    if (!parAsked_) askPar(h->colours());

    if (shown_) {
        // Until the next tap or 4 s; a board that changed under it (an undo) ends it too.
        const bool tapped = engine().input().keyDown("Fire1") && engine().frame() > shownFrame_;
        if (tapped || engine().time() - shownAt_ >= kHintSeconds || h->boardVersion() != shownVersion_)
            clearHint();
        else
            placeMarks();
    }
    setText(movesLabel, "Moves " + std::to_string(moves()));
    if (g->levelEnded() && !endSeen_) levelEnded();
}

void PlayAssist::askPar(const HintBoard& start) {
    MoveHints* hints = engine().services().find<MoveHints>();
    // Set ahead of every exit below, so the par is asked once per component; when no proof comes,
    // par_ stays -1.
    parAsked_ = true;
    if (!hints || start.empty()) return;
    // A shipped level's start: the level generator's proven solution, checked on this very board,
    // stands in for the search's answer.
    ShippedLookup found = findShippedSolution(start, shipped);
    if (found.outcome == ShippedLookup::Outcome::Proven) {
        // The length is read before the next line moves the list away.
        par_ = int32_t(found.moves.size());
        known_.push_back({start, std::move(found.moves)});
        updateCompletionTexts();
        return;
    }
    if (found.outcome == ShippedLookup::Outcome::Refused)
        log().error("The shipped solution of this level's board is not used (" + found.problem + "): searching instead");
    const Ref<PlayAssist> self(this);
    // `start` is captured by copy: the reference is to a temporary of onUpdate(), which may be
    // gone when the answer comes.
    hints->solve(start, engine().gameThread(), [self, start](const HintSolution& answer) {
        PlayAssist* a = self.get();
        if (!a) return;
        if (!answer.proven) {
            log().info("The level's shortest solution was not proven within the search's budget");
            return;
        }
        a->par_ = int32_t(answer.moves.size());
        a->known_.push_back({start, answer.moves});
        a->updateCompletionTexts();
    });
}

// Replays each path on a copy of its board and returns the move due where the walk equals `board`.
// With a path of three moves and the first two played, that is the third. A path's finished board
// yields nothing, since no move is left to compare before.
std::optional<HintMove> PlayAssist::nextKnownMove(const HintBoard& board) const {
    // A shortest solution's rest, from any board along it, is a shortest solution from that board.
    for (const KnownPath& path : known_) {
        HintBoard walk = path.board;
        for (const HintMove& m : path.moves) {
            if (walk == board) return m;
            // A move the rules refuse ends this path only; the next one is still tried.
            if (!applyHintMove(walk, m)) break;
        }
    }
    return std::nullopt;
}

void PlayAssist::Hint() {
    GameManager* g = gm.get();
    MoveHistory* h = history.get();
    if (!g || !h || !g->levelManager() || g->levelEnded() || h->flying() || !g->isClickAvailable) return;
    // Takes in a push that ended since the last update; otherwise it would bump the version after
    // it is stored below, and the answer would count as out of date.
    h->observe();
    const HintBoard board = h->colours();
    if (const auto known = nextKnownMove(board)) {
        show(*known);
        return;
    }
    MoveHints* hints = engine().services().find<MoveHints>();
    // One hint search at a time: taps made while it runs are dropped, not queued.
    if (!hints || pending_) return;
    pending_ = true;
    pendingVersion_ = h->boardVersion();
    const Ref<PlayAssist> self(this);
    hints->solve(board, engine().gameThread(), [self, board](const HintSolution& answer) {
        PlayAssist* a = self.get();
        if (!a) return;
        // Cleared before the exits below, so an unproven answer does not block the next request.
        a->pending_ = false;
        if (!answer.proven || answer.moves.empty()) return;
        // Kept even if the board has changed since: the player may come back to this path, and the
        // hint then needs no search.
        a->known_.push_back({board, answer.moves});
        const MoveHistory* h = a->history.get();
        const GameManager* g = a->gm.get();
        // A board the player has left since asking gets no hint: it would point at the wrong tubes.
        if (h && g && !g->levelEnded() && h->boardVersion() == a->pendingVersion_) a->show(answer.moves.front());
    });
}

void PlayAssist::show(HintMove move) {
    shown_ = move;
    shownAt_ = engine().time();
    // The tap that asked for the hint can still read as down in this frame; onUpdate() only lets a
    // later frame's tap end it.
    shownFrame_ = engine().frame();
    if (const MoveHistory* h = history.get()) shownVersion_ = h->boardVersion();
    // Stays set when the marks go, because the stars are worked out from it at the level's end.
    hintUsed_ = true;
    placeMarks();
}

void PlayAssist::clearHint() {
    shown_.reset();
    if (SceneObject* m = sourceMark.get()) m->setActive(false);
    if (SceneObject* m = targetMark.get()) m->setActive(false);
}

void PlayAssist::placeMarks() {
    const GameManager* g = gm.get();
    const LevelManager* level = g ? g->levelManager() : nullptr;
    if (!shown_ || !level) return;
    const auto mark = [&](const Ref<SceneObject>& markRef, int32_t index) {
        SceneObject* m = markRef.get();
        // A negative index becomes a huge size_t and fails the same check: with 5 buckets, both -1
        // and 5 give no mark.
        const Bucket* b = size_t(index) < level->buckets.size() ? level->buckets[size_t(index)].get() : nullptr;
        if (!m || !b || !b->pick_point) return;
        // Above the hover point, where a lifted ball never covers it.
        m->setPosition(b->pick_point->position() + Vec3::up() * 0.9f);
        m->setActive(true);
    };
    mark(sourceMark, shown_->from);
    mark(targetMark, shown_->to);
}

void PlayAssist::levelEnded() {
    // Must come before updateCompletionTexts(), which does nothing while this is false.
    endSeen_ = true;
    clearHint();
    updateCompletionTexts();
    if (replay()) invoke("ShowReplayDone", kCompletionDelay);
}

// With 12 moves and no par yet the text is "Moves 12" and no star is lit; once a par of 10 is
// known, "best possible 10" is added and the stars are worked out.
void PlayAssist::updateCompletionTexts() {
    const GameManager* g = gm.get();
    if (!g || !endSeen_) return;
    std::string text = "Moves " + std::to_string(moves());
    if (par_ >= 0) {
        text += " \xC2\xB7 best possible " + std::to_string(par_);
        earned_ = starsFor(moves(), par_, hintUsed_);
        // Keeps the stars to one record per component, however often the texts are rebuilt.
        if (!starsRecorded_) {
            starsRecorded_ = true;
            recordStars(engine().prefs(), g->current_level, earned_);
        }
    }
    setText(completionMovesText, text);
    setText(replayMovesText, text);
    setText(replayTitle, "Level " + levelNumberText(g->current_level) + " replayed");
    showStars(completionStars, earned_);
    showStars(replayStars, earned_);
}

void PlayAssist::showStars(const std::vector<Ref<Image>>& stars, int32_t count) const {
    for (size_t i = 0; i < stars.size(); ++i)
        if (Image* s = stars[i].get()) s->color = int32_t(i) < count ? kStarEarned : kStarMissing;
}

void PlayAssist::ContinueAfterReplay() {
    // Reset before the load: the request outlives the scene, and the new one would still read as a
    // replay.
    replayRequestOf(engine()).level = -1;
    engine().loadScene(0);
}

}  // namespace bs
