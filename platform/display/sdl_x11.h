// What an X11 desktop tells only through the X server: whether a window
// manager runs, the DPI the desktop asks for, and the bell. Each answer has
// a neutral value when SDL does not run on X11.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace display::x11 {

// False only when SDL runs on X11 and no window manager has announced
// itself on the screen of `window`.
bool window_manager_running(SDL_Window* window);

// The DPI the desktop of `window` asks for: on X11 its Xft.dpi setting,
// else `fallback` when that is known (above 0), else the X screen's;
// elsewhere `fallback`. Asked through SDL's own connection.
float desktop_dpi(SDL_Window* window, float fallback);

// Maps `window` above the others without giving it the keyboard, which
// SDL_ShowWindow does when no window manager runs; false when not on X11.
bool show_without_focus(SDL_Window* window);

// Moves and resizes `window` in one request, for a window the desktop
// does not frame (no window manager): SDL would move it and resize it
// apart, waiting for the server after each. SDL hears of the place from the
// server's notice; its size must still be given to SDL. False when not on
// X11.
bool move_and_resize(SDL_Window* window, int x, int y, int width, int height);

// A lost connection to the X server ends the program with one line on
// stderr and exit code 1, and a request about a window already gone on the
// server no longer ends it; nothing at all when not on X11.
void handle_server_errors();

// Destroys `window`, whose X window another program destroyed, without
// SDL waiting for ever for its unmapping, and takes the server's BadWindow
// for it now, while the program's handler drops it: SDL puts Xlib's own
// handler back as it quits, which would end the program on an error still
// on its way.
void destroy_gone_window(SDL_Window* window);
// Waits until the server has handled every request sent so far; what it
// sent before is then in our queue.
void sync(SDL_Window* window);

// The X window of `window`, 0 when not on X11.
unsigned long window_id(SDL_Window* window);
// The X window whose destruction the SDL_SYSWMEVENT `event` reports (SDL
// hands the server's events on once SDL_SYSWMEVENT is enabled), else 0.
unsigned long destroyed_window(const SDL_Event& event);

// Waits up to `milliseconds` (-1: for as long as it takes) until the X
// server has something for the display of `window` (SDL_PumpEvents takes
// it), or a signal arrives. False, at once, when not on X11.
bool wait_for_server(SDL_Window* window, int milliseconds);

// What the window manager may do with a window and what its frame shows,
// from the window's styles.
struct FrameHints {
    bool dialog = false;    // _NET_WM_WINDOW_TYPE_DIALOG, else NORMAL
    bool caption = true;    // a title bar, and moving by it
    bool resizable = false;
    bool minimize = false;
    bool maximize = false;
    bool system_menu = false;  // the box of the system menu (the window menu)
    bool close = false;     // the system menu's Close, and not grey
    bool enabled = true;    // a disabled window lets the desktop do nothing with it
};

// Sets the window type and the Motif hints of `window`; before it is
// mapped, so that the window manager frames it right from the start, and
// again whenever its enabled state changes. False when not on X11.
bool set_frame_hints(SDL_Window* window, const FrameHints& hints);

// Adds or removes _NET_WM_STATE_MODAL: a window not yet mapped carries it
// in its property, which the window manager reads as it maps the window; for
// a mapped one the window manager is asked, as it keeps the property then.
// False when not on X11.
bool set_modal(SDL_Window* window, bool modal);

// One size of a window's icon: ARGB pixels, row by row.
struct IconPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

// Offers the desktop every size of the window's icon (_NET_WM_ICON), so
// that it picks the one drawn for the size it shows rather than shrinking
// one. False when not on X11.
bool set_icons(SDL_Window* window, const std::vector<IconPixels>& sizes);

// The state the window manager gives `window` (_NET_WM_STATE), which SDL's
// own events do not always follow (a maximised window restored from its
// icon is still maximised); `gone` when the window no longer exists on the
// server (SDL reports a window destroyed under it as minimised).
enum class DesktopState { unknown, normal, minimized, maximized, gone };
DesktopState desktop_state(SDL_Window* window);

// Rings the X server's bell on the display of `window`; false when there
// is no such display.
bool ring_bell(SDL_Window* window);

}  // namespace display::x11
