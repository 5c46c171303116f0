// A hand-built frame for looking at the renderer without the game: a row of five tubes of
// different themes holding balls of different colours and shapes, one ball lifted, the floor,
// the water backdrop, the level and coin labels and a few buttons.
#pragma once

#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/resources.h"

namespace bs::demo {

struct BallMarker {
    float x = 0, y = 0;  // screen pixels of the ball's centre
    int colorId = 0;     // 1..12
    int theme = 0;       // ball theme, 0 is the sphere
    Color color;
};

// A board other than the showcase: `count` tubes in `rows` rows (1 or 2), all of one bucket and
// one ball theme, filled with a repeating colour pattern and two tubes left empty.
struct BoardSetup {
    int count = 0;  // 0: the five-tube showcase
    int rows = 1;
    int bucketTheme = 0;
    int ballTheme = 0;
    bool catalogue = false;  // tube i shows bucket theme i and balls of ball theme i instead
};

class DemoScene {
public:
    explicit DemoScene(const BoardSetup& board = {});

    // Fills `list` for a framebuffer of the given size at game time `time`.
    void fill(DrawList& list, int width, int height, float time, bool confetti) const;

    // Where each ball shows on screen, for the pixel test, and the labels' rectangles.
    std::vector<BallMarker> ballMarkers(const DrawList& list) const;
    Rect levelLabelRect(int width, int height) const;

    const Resources& resources() const { return resources_; }

private:
    struct Ball {
        Vec3 position;
        int colorId;
        int theme;
    };
    void addUi(DrawList& list, float time) const;
    void buildShowcase();
    void buildBoard(const BoardSetup& board);
    Vec3 ballPosition(const Ball& b, float time) const;

    Resources resources_;
    std::vector<Vec3> tubes_;
    std::vector<int> tubeThemes_;
    std::vector<Ball> balls_;
};

// The whole marker set as JSON, read by the desktop pixel test: the frame size, the level label's
// rectangle, every ball's screen point and colour id, and the twelve ball colours by id.
std::string markersJson(const DrawList& list, const std::vector<BallMarker>& balls, const Rect& levelLabel,
                        const Resources& resources);

}  // namespace bs::demo
