// The windows room: what the rooms above it do for it, as hooks they
// install when the system classes register, before any window exists
// (defaults/system_classes.cpp). The windows' files call nothing above
// them; a hook not installed means nothing to mind. The hooks live in
// windows.cpp.
#pragma once

#include "platform/user/windows/window_tree.h"

namespace user {

// The menus: the bar drawn with the frame, measured for the geometry, and
// freed with its window; a click on the bar opens the menu loop, and the
// desktop taking the input away ends it.
struct MenuHooks {
    void (*draw_menu_bar)(Window& top) = nullptr;
    void (*destroy_menu)(HMENU menu) = nullptr;      // a destroyed window's bar, its popups with it
    int (*bar_height)(const Window& top) = nullptr;  // a top-level window's bar, as wide as it is now
    void (*click_bar)(Window& top, int x, int y) = nullptr;  // surface coordinates
    void (*cancel_loop)() = nullptr;
};
MenuHooks& menu_hooks();

// Input: ShowWindow and EnableWindow take the activation, the focus and
// the capture along; the desktop's events are turned into messages.
struct InputHooks {
    void (*activate)(HWND top) = nullptr;  // a top-level window shown or restored
    void (*hidden)(HWND hwnd) = nullptr;   // after it went from the screen
    void (*disabled)(HWND hwnd) = nullptr; // before it hears WM_ENABLE
    void (*handle_event)(const display::Event& event) = nullptr;  // settle_screen's events
};
InputHooks& input_hooks();

// The caret is hidden from BeginPaint to EndPaint, so that the picture
// under it is the window's.
struct PaintHooks {
    void (*begin)(HWND hwnd) = nullptr;
    void (*end)(HWND hwnd) = nullptr;
};
PaintHooks& paint_hooks();

// Those above the window tree that keep a window's handle (input, the
// caret, the clipboard) let go of it as the window is destroyed, after
// WM_NCDESTROY and before the handle is freed, in the order they were
// added.
void add_window_destroyed_hook(void (*forget)(HWND hwnd));

}  // namespace user
