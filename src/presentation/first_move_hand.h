// The hand-over after the tutorial: on the first board the player plays after watching it, a hand
// presses the tube of the first move of the level's shortest solution, then, once that tube's ball
// is lifted, the tube it goes to. The player's first move ends it for good (stored under its own
// key), whichever move it was. It only points: it takes no press and holds nothing up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/move_hints.h"
#include "platform/ref.h"

namespace bs {

class GameManager;
class LevelManager;
class SceneObject;
class Tween;

class FirstMoveHand : public Component {
public:
    // Its stored state: absent before the tutorial has run (a player from before the hand existed
    // never sees it), kDue once the tutorial has been shown, kDone after the player's first move.
    static constexpr const char* kKey = "first_move_hand";
    static constexpr int32_t kDue = 1, kDone = 2;
    // The motion's key: never "MoveBall", which would stop a ball in flight.
    static constexpr const char* kPressKey = "FirstMoveHandPress";

    Ref<GameManager> gm;
    Ref<SceneObject> hand;  // the image pinned to a world point; its sprite swaps between h1 and h2
    std::string h1 = "hand", h2 = "hand_pressed";
    Vec3 pressOffset{0, 1.9f, 0.6f};  // from a tube's foot to where the fingertip presses it
    Vec3 raise{0.25f, 0.45f, 0};      // how far the hand lifts between presses

    void onStart() override;
    void onUpdate() override;

    // The first move of the level's shortest solution, once the search has answered.
    std::optional<HintMove> move() const { return move_; }
    // The tube (a position in the level's order) the hand presses now, or -1 while it is hidden.
    int32_t pointedBucket() const { return pointed_; }
    int32_t state() const { return state_; }

    const char* kindName() const override { return "FirstMoveHand"; }

private:
    void ask(const LevelManager& level);
    bool firstMoveMade(const GameManager& g, const LevelManager& level) const;
    int32_t bucketToPoint(const GameManager& g, const LevelManager& level) const;
    void pointAt(const LevelManager& level, int32_t bucket);
    void press();
    void hide();
    void setSprite(const std::string& sprite);

    int32_t state_ = 0;
    bool asked_ = false;
    HintBoard start_;
    size_t startBalls_ = 0;
    std::optional<HintMove> move_;
    int32_t pointed_ = -1;
    Vec3 pressPoint_;
};

}  // namespace bs
