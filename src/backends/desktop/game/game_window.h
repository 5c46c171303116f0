// Opening the game's window and renderer, shared by the interactive and the scripted sessions.
#pragma once

#include "backends/desktop/desktop_window.h"
#include "backends/desktop/game/game_options.h"
#include "backends/gl/gl_renderer.h"

namespace bs::desktop {

// Opens `window` (size and multisampling from the options) and readies `renderer` on it; the theme
// meshes are made meanwhile. False, with the reason logged, when either fails.
bool openGameWindow(const GameOptions& options, WindowOptions windowOptions, DesktopWindow& window,
                    gl::GlRenderer& renderer);

}  // namespace bs::desktop
