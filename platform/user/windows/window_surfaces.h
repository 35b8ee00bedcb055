// The windows room: the surfaces of top-level windows and their way to the
// screen (window_surfaces.cpp).
#pragma once

#include "platform/user/windows/window_tree.h"

namespace user {

void surface_size(const Window& top, int& width, int& height);  // menu bar plus client area
void resize_surface(Window& top);
void mark_dirty(Window& top, const RECT& surface_rect);
void present_all();
// A top-level window's native window is gone: what it covered is the
// desktop's to uncover, in its own time.
void note_native_window_gone();
// After such a window went: presents what the desktop uncovered before
// returning, waiting briefly for a window manager to take the window
// away; for a program that reads no message for a while after
// UpdateWindow (a print job before its first page).
void settle_screen();
// The user's input that settle_screen met, and every event after it, held
// in order for the queue to take first (pump_backend): a key typed ahead
// goes to the window that has the focus when it is read, as it would
// without the wait, not to the one that painted.
bool take_held_event(display::Event& event);

}  // namespace user
