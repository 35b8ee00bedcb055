// The windows room: where a window and its parts lie (window_geometry.cpp), and
// the frame the desktop draws around a top-level window, as it tells it now
// (frame_metrics, in desktop_placement.cpp: the window's rectangles follow
// a change). Surfaces hold the menu bar and the client area of top-level
// windows; children draw into their top-level window's surface.
#pragma once

#include "platform/user/windows/window_tree.h"

namespace user {

display::FrameMetrics frame_metrics(const Window& top);
// A frame a person can drag: sizable and no dialog, as the desktop is told.
bool sizable_frame(DWORD style);
bool dialog_frame(DWORD style);  // a dialog or message box, to the desktop
// The frame around a top-level window's surface, side by side; `rect` is
// the surface grown by these, as GetWindowRect gives it.
struct FrameSides {
    int left = 0, top = 0, right = 0, bottom = 0;
};
FrameSides frame_sides(const Window& top);
FrameSides frame_sides_for(DWORD style, const display::FrameMetrics& frame);
int border_of(const Window& top);   // the left side
int caption_of(const Window& top);
int menu_bar_height(const Window& top);  // 0 without a bar; the menus measure it
// The defaults of a top-level window's MINMAXINFO, changed by what its
// window procedure makes of WM_GETMINMAXINFO. The window may be gone after.
MINMAXINFO min_max_info(HWND top);
RECT client_rect_in_parent(const Window& w);  // child: its client area in parent's client coords
int client_width(const Window& w);
int client_height(const Window& w);
POINT client_origin_in_surface(const Window& w);
POINT client_origin_on_screen(const Window& w);
RECT visible_client_in_surface(const Window& w);  // clipped by every ancestor; may be empty
bool is_really_visible(const Window& w);          // itself and every ancestor visible, not minimised
bool is_really_enabled(const Window& w);

}  // namespace user
