/*
 * Registers GameEnd as an operation by name; without a game manager, running it only writes the
 * log line.
 */
#include "board/level_tester.h"

#include "app/game_manager.h"
#include "platform/log.h"

namespace bs {

LevelTester::LevelTester() { defineOperation("GameEnd", [this] { GameEnd(); }); }

void LevelTester::GameEnd() {
    log().info("game end !!");
    if (GameManager* g = gm.get()) g->LevelIsFinished();
}

}  // namespace bs
