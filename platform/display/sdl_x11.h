// What an X11 desktop tells only through the X server: whether a window
// manager runs, the DPI the desktop asks for, and the bell. Each answer has
// a neutral value when SDL does not run on X11.
#pragma once

struct SDL_Window;

namespace display::x11 {

// False only when SDL runs on X11 and no window manager has announced
// itself on the screen of `window`.
bool window_manager_running(SDL_Window* window);

// The DPI the desktop asks for: on X11 its Xft.dpi setting, else `fallback`
// when that is known (above 0), else the X screen's; elsewhere `fallback`.
float desktop_dpi(float fallback);

// Maps `window` above the others without giving it the keyboard, which
// SDL_ShowWindow does when no window manager runs; false when not on X11.
bool show_without_focus(SDL_Window* window);

// Waits up to `milliseconds` until the X server has something for the
// display of `window` (SDL_PumpEvents takes it), or a signal arrives. False,
// at once, when not on X11.
bool wait_for_server(SDL_Window* window, int milliseconds);

// Rings the X server's bell on the display of `window`; false when there
// is no such display.
bool ring_bell(SDL_Window* window);

}  // namespace display::x11
