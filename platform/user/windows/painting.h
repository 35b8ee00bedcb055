// The windows room: update regions, erasing and WM_PAINT's order, the
// non-client parts USER draws itself (painting.cpp).
#pragma once

#include "platform/user/windows/window_tree.h"

namespace user {

void invalidate(Window& w, const RECT* client_rect, bool erase, bool children);
// The window was shown or uncovered: its background (and its children's)
// is erased now, and it is queued for WM_PAINT without a pending erase.
void expose(Window& w);
Window* next_window_to_paint();
void paint_non_client(Window& top);
void draw_child_border(Window& w);
// A DC on a child's whole window rectangle, border and scroll bar included.
HDC window_dc(Window& w);

}  // namespace user
