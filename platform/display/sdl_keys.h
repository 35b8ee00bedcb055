// Translation of SDL keys and modifiers into what a Windows 3.1 keyboard
// driver reports: virtual-key codes and the Shift/Ctrl/Alt state.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace display {

// The virtual-key code of a key, or 0 for a key Windows 3.1 has no code for.
// The key code decides first, so letters follow the keyboard layout as
// they do on Windows; the scan code covers keys whose layout gives them a
// character that has no virtual key (a letter key on a non-Latin layout).
int vk_from_sdl(SDL_Keycode key, SDL_Scancode scancode);

// MOD_SHIFT, MOD_CTRL and MOD_ALT of backend.h from SDL's modifier state.
uint16_t mods_from_sdl(uint16_t sdl_mods);

}  // namespace display
