// The hand is a tween loop (down, hold, up, rest) restarted at each end, so it animates only by
// tweens; what it points at is read from the controller's and the buckets' public state each frame.
#include "presentation/first_move_hand.h"

#include "app/game_manager.h"
#include "assist/shipped_solutions.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/tween.h"
#include "platform/widgets.h"

namespace bs {

namespace {

constexpr float kDown = 0.3f, kHold = 0.2f, kUp = 0.3f, kRest = 0.3f;
constexpr size_t kPressedStep = 1;

const Bucket* bucketAt(const LevelManager& level, int32_t index) {
    return index >= 0 && size_t(index) < level.buckets.size() ? level.buckets[size_t(index)].get() : nullptr;
}

HintBoard coloursOf(const LevelManager& level, size_t* balls) {
    HintBoard board;
    size_t count = 0;
    for (const Ref<Bucket>& b : level.buckets) {
        std::vector<int32_t> stack;
        if (const Bucket* bucket = b.get())
            for (const Ref<Ball>& ball : bucket->balls)
                if (const Ball* x = ball.get()) stack.push_back(x->color);
        count += stack.size();
        board.push_back(std::move(stack));
    }
    if (balls) *balls = count;
    return board;
}

}  // namespace

void FirstMoveHand::onStart() {
    state_ = engine().prefs().read(kKey, 0);
    hide();
}

void FirstMoveHand::onUpdate() {
    const GameManager* g = gm.get();
    if (!g || state_ == kDone) return;
    const SceneObject* tutorial = g->UITutorial.get();
    if (tutorial && tutorial->activeSelf()) {
        // The player is watching the tutorial: the next board they play gets the hand.
        if (state_ == 0) {
            state_ = kDue;
            engine().prefs().write(kKey, kDue);
        }
        return;
    }
    const LevelManager* level = g->levelManager();
    if (state_ != kDue || !level) return;
    if (!asked_) ask(*level);
    if (firstMoveMade(*g, *level)) {
        state_ = kDone;
        engine().prefs().write(kKey, kDone);
        log().info("The first move is made: the hand is done");
        hide();
        return;
    }
    pointAt(*level, g->levelEnded() ? -1 : bucketToPoint(*g, *level));
}

void FirstMoveHand::ask(const LevelManager& level) {
    asked_ = true;
    start_ = coloursOf(level, &startBalls_);
    MoveHints* hints = engine().services().find<MoveHints>();
    if (!hints || startBalls_ == 0) return;
    // A shipped level's proven solution is the one the hint follows too: the hand points where
    // the Hint button would, without a second search.
    if (ShippedLookup found = findShippedSolution(start_); found.outcome == ShippedLookup::Outcome::Proven) {
        if (!found.moves.empty()) move_ = found.moves.front();
        return;
    }
    const Ref<FirstMoveHand> self(this);
    hints->solve(start_, engine().gameThread(), [self](const HintSolution& answer) {
        FirstMoveHand* h = self.get();
        if (!h || !answer.proven || answer.moves.empty()) return;
        h->move_ = answer.moves.front();
    });
}

bool FirstMoveHand::firstMoveMade(const GameManager& g, const LevelManager& level) const {
    // Between moves every ball is in a bucket; a ball in the hand or flying back is in none.
    if (!asked_ || g.isPicked) return false;
    size_t balls = 0;
    const HintBoard now = coloursOf(level, &balls);
    return balls == startBalls_ && now != start_;
}

int32_t FirstMoveHand::bucketToPoint(const GameManager& g, const LevelManager& level) const {
    if (!move_) return -1;
    if (!g.isPicked) return move_->from;
    const Ball* held = g.ball.get();
    const Bucket* source = bucketAt(level, move_->from);
    // A ball lifted from another tube: the hint does not apply until it is put back.
    return held && source && held->bucket_id == source->bucket_id ? move_->to : -1;
}

void FirstMoveHand::pointAt(const LevelManager& level, int32_t bucket) {
    const Bucket* b = bucketAt(level, bucket);
    if (!b) {
        hide();
        return;
    }
    if (bucket == pointed_) return;
    pointed_ = bucket;
    pressPoint_ = b->object().position() + pressOffset;
    if (SceneObject* h = hand.get()) h->setActive(true);
    press();
}

void FirstMoveHand::press() {
    SceneObject* h = hand.get();
    if (!h || pointed_ < 0) return;
    const Vec3 down = pressPoint_, up = pressPoint_ + raise;
    const Ref<FirstMoveHand> self(this);
    const auto follow = [self](const Tween& t) {
        FirstMoveHand* me = self.get();
        SceneObject* object = me ? me->hand.get() : nullptr;
        if (!object) return;
        object->setPosition(t.value());
        me->setSprite(t.stepIndex() == kPressedStep ? me->h2 : me->h1);
    };
    h->setPosition(up);
    engine()
        .tweens()
        .on(*h, kPressKey)
        .to(up, down, kDown, Easing::CubicIn)
        .progress(follow)
        .then(down, down, kHold)
        .progress(follow)
        .then(down, up, kUp, Easing::QuadInOut)
        .progress(follow)
        .then(up, up, kRest)
        .progress(follow)
        .complete([self](const Tween&) {
            if (FirstMoveHand* me = self.get()) me->press();
        })
        .start();
}

void FirstMoveHand::hide() {
    pointed_ = -1;
    SceneObject* h = hand.get();
    if (!h) return;
    if (h->activeSelf()) engine().tweens().stopKey(kPressKey);
    h->setActive(false);
    setSprite(h1);
}

void FirstMoveHand::setSprite(const std::string& sprite) {
    SceneObject* h = hand.get();
    if (Image* image = h ? h->getComponent<Image>() : nullptr) image->sprite = sprite;
}

}  // namespace bs
