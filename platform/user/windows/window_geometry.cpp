// Where a window lies: the sides of the desktop's frame around a top-level
// window (the frame itself is followed in desktop_placement.cpp), the client
// area inside it and inside its parents, the maximised size that
// WM_GETMINMAXINFO offers, and whether a window can be seen or used.
#include <algorithm>

#include "platform/user/windows/room_hooks.h"
#include "platform/user/windows/window_geometry.h"

namespace user {

// Works out where windows lie, from the desktop's frame metrics, the style bits and the parent
// chain. A top-level client area is its surface less the menu bar, while a child's comes from its
// rectangle less border and scroll bar. Origins and visible areas are found by recursing up to the
// top-level window, whose surface all its children share. Nothing is cached, so a result holds
// only until a window moves, resizes or changes style.
FrameSides frame_sides_for(DWORD style, const display::FrameMetrics& m) {
    FrameSides f;
    if (style & (WS_THICKFRAME | WS_DLGFRAME | WS_BORDER)) f = FrameSides{m.border, m.border, m.border, m.bottom};
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain test
    // would give a merely bordered window a caption.
    if ((style & WS_CAPTION) == WS_CAPTION) f.top += m.caption;
    return f;
}

// Counts as a dialog if it has neither a minimise nor a maximise box, or if it is a popup,
// whatever boxes it has.
bool dialog_frame(DWORD style) { return !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) || (style & WS_POPUP); }
bool sizable_frame(DWORD style) { return (style & WS_THICKFRAME) && !dialog_frame(style); }

FrameSides frame_sides(const Window& top) { return frame_sides_for(top.style, frame_metrics(top)); }

int border_of(const Window& top) { return frame_sides(top).left; }

int menu_bar_height(const Window& top) {
    return top.menu && menu_hooks().bar_height ? menu_hooks().bar_height(top) : 0;
}

int caption_of(const Window& top) {
    return (top.style & WS_CAPTION) == WS_CAPTION ? frame_metrics(top).caption : 0;
}


// As Windows 3.1 fills it before it asks: maximised, the frame's edges lie
// just off the screen, so that the caption and the client area fill it.
MINMAXINFO min_max_info(HWND hwnd) {
    MINMAXINFO mmi{};
    Window* w = find_window(hwnd);
    if (!w) return mmi;
    int sw = 1024, sh = 768;
    if (display::has_backend()) display::backend().screen_size(sw, sh);
    FrameSides f = frame_sides(*w);
    // The top side without the caption, which must stay on the screen. With a border of 4 and a
    // caption of 20, the top side is 24 and this is 4: the window starts at y -4 and the caption
    // fills y 0 to 20. On a 1024 by 768 screen with 4 at the bottom, the size is 1032 by 776.
    int top_edge = f.top - caption_of(*w);
    mmi.ptMaxSize = POINT{static_cast<int16_t>(sw + f.left + f.right), static_cast<int16_t>(sh + top_edge + f.bottom)};
    mmi.ptMaxPosition = POINT{static_cast<int16_t>(-f.left), static_cast<int16_t>(-top_edge)};
    mmi.ptMinTrackSize = POINT{static_cast<int16_t>(GetSystemMetrics(SM_CXMINTRACK)),
                               static_cast<int16_t>(GetSystemMetrics(SM_CYMINTRACK))};
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    // The window procedure changes mmi in place through the pointer, which works because
    // send_message returns only after the procedure has. The window may be gone by then, so it is
    // looked up again to store min_track.
    send_message(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (Window* still = find_window(hwnd)) still->min_track = mmi.ptMinTrackSize;
    return mmi;
}

RECT client_rect_in_parent(const Window& w) {
    RECT r = w.rect;
    if (w.style & WS_BORDER) {
        r.left += 1;
        r.top += 1;
        r.right -= 1;
        r.bottom -= 1;
    }
    // The scroll bar overlaps the border by one pixel. If it is 17 wide, a bordered child from 0
    // to 100 has its client area end at 99 - 16 = 83, and the bar takes 83 to 100.
    if (w.style & WS_VSCROLL) r.right -= GetSystemMetrics(SM_CXVSCROLL) - ((w.style & WS_BORDER) ? 1 : 0);
    // A child smaller than its border and scroll bar gets an empty client area, not a negative
    // one.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

int client_width(const Window& w) {
    if (is_top_level(w)) return w.surface ? w.surface->width() : 0;
    RECT r = client_rect_in_parent(w);
    return r.right - r.left;
}

int client_height(const Window& w) {
    // Taken from the surface, not the window rectangle, so it is 0 until the surface exists; a
    // menu bar taller than the surface also gives 0.
    if (is_top_level(w)) return w.surface ? std::max(0, w.surface->height() - menu_bar_height(w)) : 0;
    RECT r = client_rect_in_parent(w);
    return r.bottom - r.top;
}

POINT client_origin_in_surface(const Window& w) {
    if (is_top_level(w)) return POINT{0, static_cast<int16_t>(menu_bar_height(w))};
    Window* parent = find_window(w.parent);
    // Adds up the offsets from the top-level window down, starting below its menu bar. With a bar
    // of 20, a bordered child at (10,10) has its origin at (11,31).
    POINT base = parent ? client_origin_in_surface(*parent) : POINT{0, 0};
    RECT c = client_rect_in_parent(w);
    return POINT{static_cast<int16_t>(base.x + c.left), static_cast<int16_t>(base.y + c.top)};
}

POINT client_origin_on_screen(const Window& w) {
    Window* top = top_level_of(const_cast<Window&>(w));
    if (!top) return POINT{0, 0};
    POINT o = client_origin_in_surface(w);
    FrameSides f = frame_sides(*top);
    return POINT{static_cast<int16_t>(top->rect.left + f.left + o.x), static_cast<int16_t>(top->rect.top + f.top + o.y)};
}

RECT visible_client_in_surface(const Window& w) {
    POINT o = client_origin_in_surface(w);
    RECT r{o.x, o.y, static_cast<int16_t>(o.x + client_width(w)), static_cast<int16_t>(o.y + client_height(w))};
    if (!is_top_level(w)) {
        Window* parent = find_window(w.parent);
        if (parent) {
            RECT p = visible_client_in_surface(*parent);
            IntersectRect(&r, &r, &p);
        }
    }
    return r;
}

bool is_really_visible(const Window& w) {
    const Window* p = &w;
    while (p) {
        if (!(p->style & WS_VISIBLE) || p->minimized) return false;
        if (is_top_level(*p)) return true;
        p = find_window(p->parent);
    }
    // Reached when the parent chain breaks off before a top-level window; such a window counts as
    // not visible.
    return false;
}

// A disabled ancestor disables everything below it, though the child's own style does not show it.
// Visibility plays no part here.
bool is_really_enabled(const Window& w) {
    const Window* p = &w;
    while (p) {
        if (p->style & WS_DISABLED) return false;
        if (is_top_level(*p)) return true;
        p = find_window(p->parent);
    }
    return false;
}

}  // namespace user
