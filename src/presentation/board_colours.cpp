/*
 * Finds the board being played and reads its ball colours from the materials rather than from the
 * colour ids, which serve only to group the balls.
 */
#include "presentation/board_colours.h"

#include <map>

#include "app/game_manager.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "platform/render_components.h"
#include "platform/scene_object.h"

namespace bs {

// The game manager's level wins; the tutorial counts only while active in the hierarchy, and null
// means neither.
const LevelManager* boardInPlay(const GameManager& gm) {
    if (const LevelManager* level = gm.levelManager()) return level;
    const SceneObject* tutorial = gm.TutorialLevel.get();
    return tutorial && tutorial->activeInHierarchy() ? tutorial->getComponent<LevelManager>() : nullptr;
}

Color drawnColour(const Ball& ball) {
    const MeshRenderer* r = ball.mr.get();
    return r && r->material ? r->material->color("_Color", {1, 1, 1, 1}) : Color{1, 1, 1, 1};
}

std::vector<Color> ballColoursOf(const LevelManager& board) {
    // emplace keeps the first ball met for an id, and the map sorts by id: ids 3, 1, 3 give two
    // colours, that of 1 first.
    std::map<int32_t, Color> byId;
    for (const Ref<Bucket>& b : board.buckets)
        if (const Bucket* bucket = b.get())
            for (const Ref<Ball>& ball : bucket->balls)
                if (const Ball* x = ball.get()) byId.emplace(x->color, drawnColour(*x));
    std::vector<Color> out;
    for (const auto& [id, colour] : byId) out.push_back(colour);
    return out;
}

}  // namespace bs
