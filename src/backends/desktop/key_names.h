// SDL key codes to the key names the platform's Input uses.
#pragma once

#include <string>

#include <SDL.h>

namespace bs::desktop {

// "A".."Z", "0".."9", "Escape", "Space", "Return", "Backspace"; other keys by SDL's own name;
// "" for keys without a name.
std::string keyName(SDL_Keycode key);

}  // namespace bs::desktop
