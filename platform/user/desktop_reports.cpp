// The desktop's reports on a top-level window (its frame, its state, the
// keyboard focus) turned into the Windows state and messages, in one place:
// input hands every window event but the mouse's here. While a report is
// followed, the changes it makes come from the desktop (StateFromDesktop)
// and are not told back to it. Beside them, what ShowWindow tells the
// desktop of USER's own changes, and the frame the desktop draws around a
// window, which it tells only once the window is on the screen.
#include <algorithm>
#include <optional>

#include "platform/user/window_manager.h"
#include "platform/win16/kernel.h"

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

// A window the desktop minimised although its styles have no minimise box
// (a dialog): it goes with its owner when that is minimised, else it
// comes straight back.
void refuse_minimize(Window& w) {
    Window* owner = find_window(w.owner);
    if (owner && owner->minimized) {
        if (!w.hidden_with_owner) tell_owned_windows_owner_goes(w);
        if (!w.hidden_with_owner && w.native) display::backend().show(w.native, display::ShowState::hidden);
        w.hidden_with_owner = true;
        return;
    }
    if (w.native) display::backend().show(w.native, display::ShowState::normal);
}

// After the close of a window whose native window was lost, the message
// that shows it again if the close left it (DispatchMessage hands it to
// show_again_if_asked). WM_NULL, so that a loop that does not dispatch it
// loses nothing else.
constexpr LPARAM show_again_mark = 0x4C6F5374;

void show_again(Window& w) {
    if (!w.native || !(w.style & WS_VISIBLE) || w.hidden_with_owner) return;
    display::backend().show(w.native, w.minimized   ? display::ShowState::minimized
                                      : w.maximized ? display::ShowState::maximized
                                                    : display::ShowState::normal);
    // Back with the keyboard it had.
    if (GetActiveWindow() == w.hwnd) display::backend().raise(w.native);
}

// Another program destroyed the window's native window (xdotool
// windowclose), and the backend made a new one, not yet shown. The desktop
// meant the window closed: one with a Close that takes input is closed as
// its Close would close it (a dialog's Cancel, a message box's Esc answer,
// the main window's WM_CLOSE), by a message as the close box sends, so
// that a modal loop ends as it does for that. Where the close is refused
// (a Yes/No box, a program that keeps its window), can not be (a window
// behind its modal dialog) or does not exist (a menu, a dropped list), the
// window is shown again as it was, with all of its picture. A window no
// one could see (hidden, or put away with its minimised owner) only has
// its new native window for when it is shown.
void native_window_lost(Window& w) {
    if (w.surface)
        mark_dirty(w, RECT{0, 0, static_cast<int16_t>(w.surface->width()), static_cast<int16_t>(w.surface->height())});
    const bool seen = (w.style & WS_VISIBLE) && !w.hidden_with_owner;
    if (seen && (w.style & WS_SYSMENU) && is_really_enabled(w)) {
        post_message(w.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        post_message(w.hwnd, WM_NULL, 0, show_again_mark);
    } else {
        show_again(w);
    }
}

}  // namespace

bool show_again_if_asked(const MSG& msg) {
    if (msg.message != WM_NULL || msg.lParam != show_again_mark) return false;
    if (Window* w = find_window(msg.hwnd)) show_again(*w);
    return true;
}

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

void handle_desktop_report(Window& window, const display::Event& e) {
    using T = display::EventType;
    Window* top = &window;
    switch (e.type) {
        case T::close_requested:
            if (is_really_enabled(*top)) post_message(top->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            else refuse_input(*top);
            break;
        case T::resized: {
            if (top->minimized) break;
            // A person cannot make a window smaller than its minimum
            // tracking size, which the program is asked for as the frame is
            // dragged; a desktop that let it happen gets the window back at
            // that size.
            bool too_small = false;
            POINT least{0, 0};
            if (top->style & WS_THICKFRAME) {
                HWND hwnd = top->hwnd;
                least = min_max_info(hwnd).ptMinTrackSize;
                top = find_window(hwnd);
                if (!top) break;
            }
            FrameSides f = frame_sides(*top);
            int cx = e.width + f.left + f.right;
            int cy = e.height + f.top + f.bottom;
            if (top->style & WS_THICKFRAME) {
                too_small = cx < least.x || cy < least.y;
                cx = std::max<int>(cx, least.x);
                cy = std::max<int>(cy, least.y);
            }
            std::optional<StateFromDesktop> desktop;
            if (!too_small) desktop.emplace();
            SetWindowPos(top->hwnd, 0, 0, 0, static_cast<int16_t>(cx), static_cast<int16_t>(cy),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        case T::moved: {
            FrameSides f = frame_sides(*top);
            int16_t x = static_cast<int16_t>(e.x - f.left), y = static_cast<int16_t>(e.y - f.top);
            OffsetRect(&top->rect, x - top->rect.left, y - top->rect.top);
            if (!top->minimized && !top->maximized) top->normal_rect = top->rect;
            send_message(top->hwnd, WM_MOVE, 0, MAKELONG(e.x, e.y + menu_bar_height(*top)));
            break;
        }
        case T::minimized: {
            StateFromDesktop desktop;
            if (!(top->style & WS_MINIMIZEBOX)) refuse_minimize(*top);
            else if (!top->minimized) send_message(top->hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            break;
        }
        case T::maximized: {
            StateFromDesktop desktop;
            if (!top->maximized || top->minimized) send_message(top->hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            break;
        }
        case T::restored: {
            StateFromDesktop desktop;
            if (top->minimized || top->maximized) send_message(top->hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            break;
        }
        case T::focus_gained:
            keyboard_given(e.window);
            if (is_really_enabled(*top)) {
                if (GetActiveWindow() != top->hwnd) SetActiveWindow(top->hwnd);
            } else {
                refuse_input(*top, false);
            }
            break;
        case T::focus_lost:
            forget_held_keys();
            keyboard_taken(e.window);
            break;
        case T::lost:
            native_window_lost(*top);
            break;
        case T::exposed:
            if (top->surface) mark_dirty(*top, RECT{0, 0, static_cast<int16_t>(top->surface->width()),
                                                     static_cast<int16_t>(top->surface->height())});
            break;
        default:
            break;
    }
}

}  // namespace user
