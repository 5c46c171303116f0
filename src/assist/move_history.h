// The pushes of this attempt and the undo that takes them back. It watches the board through the
// controller's and the buckets' public state: a push shows as one ball gone from the top of one
// bucket and on top of another once no ball is held. An undo flies the ball back with the lift and
// push motions of an ordinary move, source and target swapped, and restores both buckets' completed
// flags as they were before the push: no haptic, no completion check, no shake, nothing saved. A
// bucket that the undone push completed has played its shake: when it completes again, it does not
// shake again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/move_hints.h"
#include "platform/ref.h"

namespace bs {

class Ball;
class Bucket;
class GameManager;
class LevelManager;
class Tween;

class MoveHistory : public Component {
public:
    MoveHistory();

    Ref<GameManager> gm;

    void onUpdate() override { observe(); }
    // Records a push that ended since the last update (its animation ends after the updates).
    void observe();

    // Puts a lifted ball back, else takes back the latest push. Refused (false) while a ball moves
    // or a completed bucket settles, after the level has ended, and with nothing to take back.
    bool Undo();

    // Pushes on the current path: an undo takes one back.
    int32_t moves() const { return int32_t(steps_.size()); }
    bool flying() const { return flying_; }
    // The board as colour ids per bucket in the level's order, a held ball counted in its bucket;
    // empty when there is no board.
    HintBoard colours() const;
    // Bumps whenever the board's balls change place.
    uint64_t boardVersion() const { return version_; }

    const char* kindName() const override { return "MoveHistory"; }

private:
    struct Step {
        int32_t from = 0, to = 0;  // bucket positions in the level's order
        Ref<Ball> ball;
        bool fromDone = false, toDone = false;  // the completed flags before the push
    };
    struct Snapshot {
        const LevelManager* board = nullptr;
        std::vector<std::vector<Ball*>> balls;
        std::vector<bool> done;
    };

    LevelManager* board() const;
    Snapshot take() const;
    bool unchanged() const;  // the board as take() would see it is last_
    void record(const Snapshot& now);
    void lift(Ball& ball, Bucket& from, Bucket& into, bool fromDone, bool intoDone);
    void drop(Ball& ball, Bucket& into, bool intoDone);

    std::vector<Step> steps_;
    Snapshot last_;
    bool flying_ = false;
    uint64_t version_ = 0;
};

}  // namespace bs
