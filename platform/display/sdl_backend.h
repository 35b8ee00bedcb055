// The SDL2 display backend: each top-level window is a native window with
// the desktop's frame, its pixels presented through SDL's software window
// framebuffer and scaled by a whole zoom factor on screens of high density.
#pragma once

#include <memory>
#include <string>

#include "platform/display/backend.h"

struct SDL_Window;

namespace display {

// Opens SDL's video subsystem on the desktop's display. On failure returns
// null and puts the reason, "cannot open a display (SDL: ...)", in `error`.
std::unique_ptr<Backend> make_sdl_backend(std::string& error);

// The zoom factor: `pellix_zoom` (the PELLIX_ZOOM variable, may be null) when
// it is a whole number from 1 to 16, else 2 when the display has 192 dpi or
// more, else 1.
int zoom_factor(const char* pellix_zoom, float dpi);

// Rings the desktop's bell through the X server when SDL runs on X11 and a
// window exists, else writes BEL to the controlling terminal (if any).
void ring_bell(SDL_Window* any_window);

}  // namespace display
