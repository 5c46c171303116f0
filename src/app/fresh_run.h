// What a new process of the game starts with: the settings record at its built-in defaults and
// haptics on. Both live for the whole process (everything else belongs to one engine), so the
// simulator and the tests, which start several runs in one process, reset them here.
#pragma once

namespace bs {

void startFreshRun();

}  // namespace bs
