// One read-only view of the running game for every tool that reads it: the simulator's dump, the
// browser probe, the script runner and the drivers that tap buckets. It finds the controller and
// the board in one way, and names the controller's labels and screens by their field names, so the
// tools' outputs cannot drift apart. Reading it changes nothing in the game.
#pragma once

#include <vector>

namespace bs {
class Ball;
class Bucket;
class Engine;
class GameManager;
class LevelManager;
class ProgressTransfer;
class SceneObject;
class TextLabel;
}  // namespace bs

namespace bs::script {

// The scene's controller (the object "GameManager"), or null: no launch yet, or a scene without it.
GameManager* controllerOf(Engine& engine);
// The board of the level being played, or null: before the first frame, on the tutorial and the
// all-levels-finished screens, and when the level's records were refused.
LevelManager* boardOf(Engine& engine);

class GameView {
public:
    // `engine` null: before the first launch, a view of nothing.
    explicit GameView(Engine* engine);

    const GameManager* controller() const { return controller_; }
    const LevelManager* board() const { return board_; }

    // The label in the controller's field `field` ("UserCoin"), or null when there is no controller
    // or the field is empty. A name that is no label field of the controller throws.
    const TextLabel* label(const char* field) const;
    // The object in the controller's field `field` ("UiThemes"), the same way.
    const SceneObject* screen(const char* field) const;
    // The completion screen's coin balance label, or null.
    const TextLabel* completionCoinLabel() const;
    // The settings card's progress transfer (its code, keypad and refusal line), or null.
    const ProgressTransfer* transfer() const;
    // The play screen's notice that progress is not being saved, active or not; null without it.
    const SceneObject* saveProblemNotice() const;

    // The board's buckets in its own order (a script's #K), each a live one.
    std::vector<const Bucket*> buckets() const;
    // A bucket's balls, bottom first.
    static std::vector<const Ball*> balls(const Bucket& bucket);
    // The ball in the player's hand, or null.
    const Ball* held() const;

private:
    GameManager* controller_ = nullptr;
    LevelManager* board_ = nullptr;
};

}  // namespace bs::script
