// A development probe: ends the level on demand, whatever the board holds.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class GameManager;

class LevelTester : public Component {
public:
    LevelTester();

    Ref<GameManager> gm;

    void GameEnd();

    const char* kindName() const override { return "LevelTester"; }
};

}  // namespace bs
