// Letters come out upper case whatever the shift state, as the game asks for "P", not "p".
#include "backends/desktop/key_names.h"

namespace bs::desktop {

std::string keyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, char('0' + (key - SDLK_0)));
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "Escape";
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Return";
    case SDLK_BACKSPACE: return "Backspace";
    default: return SDL_GetKeyName(key);
    }
}

}  // namespace bs::desktop
