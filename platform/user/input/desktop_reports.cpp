// The desktop's reports on a top-level window (its frame being resized or
// moved, its state, the keyboard focus, a close request, an exposure)
// turned into the Windows state and messages, in one place: input hands
// every window event but the mouse's here. While a report is followed, the
// changes it makes come from the desktop (StateFromDesktop) and are not
// told back to it. What ShowWindow tells the desktop of USER's own changes
// is the windows room's (windows/desktop_placement.cpp).
#include <algorithm>
#include <optional>

#include "platform/user/input/input.h"
#include "platform/user/input/message_queue.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/user/windows/window_state.h"
#include "platform/user/windows/window_surfaces.h"
#include "platform/win16/kernel.h"

namespace user {
namespace {

// The whole picture goes to the screen again with the next present: the
// native window lost its pixels, or is a new one.
void present_again(Window& w) {
    if (w.surface)
        mark_dirty(w, RECT{0, 0, static_cast<int16_t>(w.surface->width()), static_cast<int16_t>(w.surface->height())});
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
    present_again(w);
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
            present_again(*top);
            break;
        default:
            break;
    }
}

}  // namespace user
