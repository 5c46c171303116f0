// The board in play and the colours of its balls, for the celebrations that use the board's own
// colours (the completion screen's balls, the confetti, the completed tubes' caps).
#pragma once

#include <vector>

#include "platform/math.h"

namespace bs {

class Ball;
class GameManager;
class LevelManager;

// The level being played, else the tutorial's board while it is shown; null when neither.
const LevelManager* boardInPlay(const GameManager& gm);

// The colour a ball is drawn in (its material's main colour), white without a material.
Color drawnColour(const Ball& ball);

// One colour per colour id on the board, in colour id order, as its balls are drawn.
std::vector<Color> ballColoursOf(const LevelManager& board);

}  // namespace bs
