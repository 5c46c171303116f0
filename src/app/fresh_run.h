// What a new process of the game starts with: settings record at its built-in defaults, haptics on,
// no level records read yet. The simulator and the tests start several runs in one process.
#pragma once

namespace bs {

void startFreshRun();

}  // namespace bs
