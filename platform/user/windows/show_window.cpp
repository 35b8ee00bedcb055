// ShowWindow and EnableWindow: visibility, minimise, maximise and restore,
// and the enabled state that decides who takes input.
#include "platform/kernel/journal.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/room_hooks.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/user/windows/window_state.h"

using namespace user;

namespace {

// Changes a window's visible, minimised, maximised and enabled state, and passes the change to the
// desktop backend, the window procedure and the input hooks. ShowWindow updates the style bits and
// flags first, then the desktop, then sends WM_SIZE where the state calls for it, and last exposes
// and activates, so that handlers find the new state in place. A window's owned popups go and come
// back with it, tracked by hidden_with_owner. Messages run the window procedure at once and may
// destroy the window, which is why handles are looked up again after many of them.
void hide(Window& w) {
    w.style &= ~WS_VISIBLE;
    if (is_top_level(w)) {
        if (w.native) display::backend().show(w.native, display::ShowState::hidden);
    } else if (Window* p = find_window(w.parent)) {
        RECT r = w.rect;
        invalidate(*p, &r, true, false);
    }
    if (input_hooks().hidden) input_hooks().hidden(w.hwnd);
}

void activate(HWND top) {
    if (input_hooks().activate) input_hooks().activate(top);
}

}  // namespace

namespace user {

// Windows hides a window's owned popups while it is minimised and shows
// them again, above it, when it comes back.
// As Windows tells the popups a window owns that it is going (WM_SHOWWINDOW
// with SW_PARENTCLOSING) as it is minimised, and here as it is hidden too:
// a combo box's dropped list then closes with its dialog rather than stay
// alone on the desktop. The popups they own hear it as well.
void tell_owned_windows_owner_goes(Window& owner) {
    for (HWND h : top_levels()) {
        Window* o = find_window(h);
        if (!o || o->owner != owner.hwnd || !(o->style & WS_VISIBLE)) continue;
        send_message(h, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
        // The popup may have destroyed itself on hearing the message, so it is looked up again
        // before its own popups are told.
        if ((o = find_window(h))) tell_owned_windows_owner_goes(*o);
    }
}

void show_owned_windows(Window& owner, bool show) {
    if (!show) tell_owned_windows_owner_goes(owner);
    for (HWND h : top_levels()) {
        Window* o = find_window(h);
        if (!o || o->owner != owner.hwnd || !(o->style & WS_VISIBLE) || !o->native) continue;
        if (!show && !o->hidden_with_owner) {
            // The popup keeps WS_VISIBLE and is only taken off the desktop; the flag records that
            // this was done here. On the way back just the flagged popups are shown, so one that
            // the program hid itself in the meantime stays hidden.
            o->hidden_with_owner = true;
            display::backend().show(o->native, display::ShowState::hidden);
        } else if (show && o->hidden_with_owner) {
            o->hidden_with_owner = false;
            display::backend().show(o->native, display::ShowState::normal);
            display::backend().raise(o->native);
        }
    }
}

}  // namespace user

BOOL ShowWindow(HWND hwnd, int16_t command) {
    JOURNAL("ShowWindow", hwnd, command);
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    BOOL was_visible = (w->style & WS_VISIBLE) != 0;
    bool top = is_top_level(*w);
    switch (command) {
        case SW_HIDE:
            if (was_visible) {
                send_message(hwnd, WM_SHOWWINDOW, FALSE, 0);
                // The owned popups hear of it while the window is still visible, and either
                // message may destroy it, hence the check before each step.
                if (top && find_window(hwnd)) tell_owned_windows_owner_goes(*w);
                if (find_window(hwnd)) hide(*w);
            }
            return was_visible;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            if (!top) return was_visible;
            if (!was_visible) send_message(hwnd, WM_SHOWWINDOW, TRUE, 0);
            // Remembers that the window was maximised, for a later SW_RESTORE. The test matters
            // when it is minimised twice: the first call sets restore_maximized to true and clears
            // maximized, and without the test the second would overwrite it with false.
            if (!w->minimized) w->restore_maximized = w->maximized;
            w->style |= WS_VISIBLE | WS_MINIMIZE;
            w->style &= ~WS_MAXIMIZE;
            w->minimized = true;
            w->maximized = false;
            show_owned_windows(*w, false);
            show_on_desktop(*w, display::ShowState::minimized);
            send_message(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
            return was_visible;
        case SW_MAXIMIZE: {
            if (!top) return was_visible;
            if (!was_visible) send_message(hwnd, WM_SHOWWINDOW, TRUE, 0);
            MINMAXINFO mmi = min_max_info(hwnd);
            // The window procedure has just answered WM_GETMINMAXINFO and may have destroyed the
            // window.
            w = find_window(hwnd);
            if (!w) return was_visible;
            // Saved only from the normal state; from the minimised or maximised one, rect need not
            // be the normal size and would spoil what a restore goes back to.
            if (!w->minimized && !w->maximized) w->normal_rect = w->rect;
            bool was_minimized = w->minimized;
            w->style |= WS_VISIBLE | WS_MAXIMIZE;
            w->style &= ~WS_MINIMIZE;
            w->minimized = false;
            w->maximized = true;
            w->restore_maximized = false;
            if (places_maximized_itself(*w)) {
                // Position and size become edges: a position of (-4,-4) and a size of (1032,776)
                // give the rectangle (-4,-4,1028,772).
                POINT at = mmi.ptMaxPosition, size = mmi.ptMaxSize;
                place_window(*w, RECT{at.x, at.y, static_cast<int16_t>(at.x + size.x), static_cast<int16_t>(at.y + size.y)});
            }
            show_on_desktop(*w, display::ShowState::maximized);
            // Popups were hidden by minimising, not by a normal state, so they are brought back
            // only when the window comes from minimised.
            if (was_minimized) show_owned_windows(*w, true);
            send_message(hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELONG(client_width(*w), client_height(*w)));
            if (find_window(hwnd)) expose(*w);
            activate(hwnd);
            return was_visible;
        }
        default: {
            // SW_SHOWNORMAL and SW_RESTORE bring back the normal size; the
            // other show commands keep the state the window is in.
            if (!was_visible) send_message(hwnd, WM_SHOWWINDOW, TRUE, 0);
            if (!find_window(hwnd)) return was_visible;
            // True only if there is a state to undo; SW_SHOWNORMAL on a window already normal
            // sends no WM_SIZE and leaves its placement alone.
            bool restore = (command == SW_SHOWNORMAL || command == SW_RESTORE) && (w->minimized || w->maximized);
            // Tested before the flags are cleared below, as they tell where the window came from.
            if (top && restore && command == SW_RESTORE && restores_to_maximized(*w))
                return ShowWindow(hwnd, SW_MAXIMIZE) ? TRUE : was_visible;
            w->style |= WS_VISIBLE;
            if (top) {
                bool was_minimized = w->minimized;
                if (restore) {
                    w->minimized = w->maximized = w->restore_maximized = false;
                    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
                    restore_placement(*w);
                }
                show_on_desktop(*w, display::ShowState::normal);
                if (was_minimized && restore) show_owned_windows(*w, true);
                if (restore) send_message(hwnd, WM_SIZE, SIZE_RESTORED, MAKELONG(client_width(*w), client_height(*w)));
                // A window that was already visible and keeps its state still has its pixels, so
                // it is not erased and queued again.
                if (find_window(hwnd) && (restore || !was_visible)) expose(*w);
                if (find_window(hwnd) && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) activate(hwnd);
            } else if (!was_visible) {
                expose(*w);
            }
            return was_visible;
        }
    }
}

void user::set_close_enabled(HWND hwnd, bool enabled) {
    Window* w = find_window(hwnd);
    if (w && w->native && display::has_backend()) display::backend().set_close_enabled(w->native, enabled);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    JOURNAL("EnableWindow", hwnd, enable);
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    BOOL was_disabled = (w->style & WS_DISABLED) != 0;
    // The backend hears of a change only: for TRUE on a disabled window 1 differs from 0 and it is
    // told, on an enabled one 1 equals 1 and it is not.
    if (w->native && enable != !was_disabled) display::backend().set_enabled(w->native, enable != 0);
    if (enable && was_disabled) {
        w->style &= ~WS_DISABLED;
        send_message(hwnd, WM_ENABLE, TRUE, 0);
        // A child is repainted with its background and children, so that it can show its new
        // state; a top-level window is left as it is.
        if (find_window(hwnd) && !is_top_level(*w)) invalidate(*w, nullptr, true, true);
    } else if (!enable && !was_disabled) {
        // The style changes before the hook and WM_ENABLE run, so both already find the window
        // disabled.
        w->style |= WS_DISABLED;
        if (input_hooks().disabled) input_hooks().disabled(hwnd);
        send_message(hwnd, WM_ENABLE, FALSE, 0);
        if (find_window(hwnd) && !is_top_level(*w)) invalidate(*w, nullptr, true, true);
    }
    return was_disabled;
}
