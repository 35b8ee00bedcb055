// What USER tells the desktop of its own changes of a top-level window
// (ShowWindow's and SetWindowPos's), unless they came from the desktop
// (StateFromDesktop, while input follows a report), and the frame the
// desktop draws around a window, which it tells only once the window is on
// the screen.
#include "platform/user/windows/window_geometry.h"
#include "platform/user/windows/window_state.h"
#include "platform/user/windows/window_surfaces.h"

namespace user {
namespace {

bool g_state_from_desktop = false;

RECT regrown(RECT r, const FrameSides& from, const FrameSides& to) {
    r.left = static_cast<int16_t>(r.left + from.left - to.left);
    r.top = static_cast<int16_t>(r.top + from.top - to.top);
    r.right = static_cast<int16_t>(r.right - from.right + to.right);
    r.bottom = static_cast<int16_t>(r.bottom - from.bottom + to.bottom);
    return r;
}

}  // namespace

StateFromDesktop::StateFromDesktop() : m_outer(g_state_from_desktop) { g_state_from_desktop = true; }
StateFromDesktop::~StateFromDesktop() { g_state_from_desktop = m_outer; }
bool state_from_desktop() { return g_state_from_desktop; }

// When the frame differs from the one assumed so far, the window's
// rectangles are grown anew around its surface, which stays as it is:
// otherwise restoring a rectangle measured with the old frame would change
// the window's size.
display::FrameMetrics frame_metrics(const Window& top) {
    display::FrameMetrics now = display::has_backend()
                                    ? display::backend().window_frame(top.native, sizable_frame(top.style))
                                    : display::FrameMetrics{};
    Window* w = find_window(top.hwnd);
    if (!w || w != &top) return now;  // not yet in the tree: nothing grown yet
    if (w->frame_seen && now != w->frame) {
        FrameSides from = frame_sides_for(w->style, w->frame), to = frame_sides_for(w->style, now);
        w->rect = regrown(w->rect, from, to);
        w->normal_rect = regrown(w->normal_rect, from, to);
    }
    w->frame = now;
    w->frame_seen = true;
    return now;
}

// The native window first: the surface then takes the framebuffer of the
// new size at once, and the frame drawn into it is the one shown.
void place_window(Window& w, const RECT& r) {
    w.rect = r;
    if (w.native && !state_from_desktop()) {
        FrameSides f = frame_sides(w);
        int width = 0, height = 0;
        surface_size(w, width, height);
        display::backend().set_geometry(w.native, r.left + f.left, r.top + f.top, width, height);
    }
    resize_surface(w);
}

void show_on_desktop(Window& w, display::ShowState state) {
    if (w.native && !state_from_desktop()) display::backend().show(w.native, state);
}

// A window manager maximises the window itself, for the program as for a
// person: the size and place it gives it follow as events. Without one,
// USER places it as Windows 3.1 does, the frame just off the screen.
bool places_maximized_itself(const Window& w) {
    bool desktop_decides = w.native && display::backend().window_manager(w.native);
    return !state_from_desktop() && !desktop_decides;
}

// Restored by the desktop, the window is where the desktop put it.
void restore_placement(Window& w) {
    if (!state_from_desktop()) place_window(w, w.normal_rect);
}

// A window minimised from maximised comes back maximised, unless the
// desktop restored it: then it is as the desktop made it.
bool restores_to_maximized(const Window& w) {
    return w.minimized && w.restore_maximized && !state_from_desktop();
}

}  // namespace user
