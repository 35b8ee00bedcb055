// The "button" control: push and default push buttons, check boxes, radio
// buttons and group boxes, with the mouse, Space and BM_* behaviour of
// Windows 3.1. Their look is in button_paint.cpp.
#include <algorithm>

#include "platform/user/controls/button_state.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/win16/kernel.h"

namespace user {
namespace {

using namespace button;

// Bit layout of the BM_GETSTATE answer: the check value in the low two bits, then pushed, then
// focus. A button in check state 2 that is pushed and focused answers 2 + 4 + 8 = 14.
constexpr WORD state_check_mask = 0x0003;
constexpr WORD state_pushed = 0x0004;
constexpr WORD state_focus = 0x0008;

// No background erase is asked for, as painting covers the whole button. This only marks the
// window; the drawing comes with the next WM_PAINT.
void repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// The early return keeps a drag within the button from repainting it on each mouse move.
void set_pushed(Window& w, bool pushed) {
    ButtonState& s = state_of(w);
    if (s.pushed == pushed) return;
    s.pushed = pushed;
    repaint(w.hwnd);
}

bool is_auto_radio(HWND hwnd) {
    Window* w = find_window(hwnd);
    // The class is tested before the kind, because the same low style bits mean something else in
    // controls of other classes.
    return w && w->cls && lstrcmpi(w->cls->name.c_str(), "button") == 0 && kind_of(w->style) == BS_AUTORADIOBUTTON;
}

// An auto radio button checks itself and clears the other auto radio
// buttons of its group: the siblings from the nearest WS_GROUP control at
// or before it up to the next WS_GROUP control.
void check_auto_radio(HWND hwnd) {
    HWND first = hwnd;
    // Walks back to the start of the group, or to the first sibling when no control before it has
    // WS_GROUP.
    while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev) break;
        first = prev;
    }
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        // The first control usually carries WS_GROUP itself and must not end the walk. With
        // siblings A (group), B, C and D (group), a click on C clears A and B, if they are auto
        // radio buttons, and stops at D.
        if (h != first && (GetWindowLong(h, GWL_STYLE) & WS_GROUP)) break;
        if (h != hwnd && is_auto_radio(h)) SendMessage(h, BM_SETCHECK, 0, 0);
    }
    // Comes after the others are cleared, so two buttons of the group are not checked at once. It
    // goes through SendMessage so that a subclassing procedure sees the change.
    SendMessage(hwnd, BM_SETCHECK, 1, 0);
}

// What a completed click does: auto buttons change their check first,
// then the parent hears BN_CLICKED.
void click(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) return;
    switch (kind_of(w->style)) {
        case BS_AUTORADIOBUTTON:
            check_auto_radio(hwnd);
            break;
        case BS_AUTOCHECKBOX:
            SendMessage(hwnd, BM_SETCHECK, state_of(*w).check ? 0 : 1, 0);
            break;
        case BS_AUTO3STATE:
            // Cycles 0, 1, 2 and back to 0.
            SendMessage(hwnd, BM_SETCHECK, (state_of(*w).check + 1) % 3, 0);
            break;
    }
    // Kinds without a case above, such as BS_CHECKBOX, leave their check to the parent. The notice
    // goes last and uses only the handle, because the parent may destroy the button while handling
    // it.
    notify_parent(hwnd, BN_CLICKED);
}

// Ends a press by mouse or Space without clicking. It clears the pushed state, so a caller that
// wants to click must read that state first. Capture is released only if a mouse press took it and
// this window still has it.
void end_tracking(Window& w) {
    ButtonState& s = state_of(w);
    if (s.mouse_tracking && GetCapture() == w.hwnd) ReleaseCapture();
    s.mouse_tracking = false;
    s.space_tracking = false;
    set_pushed(w, false);
}

// Tells the dialog code how to treat the button, for instance which push button is the default
// one. Check boxes fall through to plain DLGC_BUTTON.
LRESULT dialog_code(DWORD kind) {
    if (kind == BS_GROUPBOX) return DLGC_STATIC;
    if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (is_push(kind)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (is_radio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    return DLGC_BUTTON;
}

LRESULT set_check(Window& w, WPARAM value) {
    DWORD kind = kind_of(w.style);
    if (!is_checkable(kind)) return 0;
    // Three-state kinds clamp to 2 and the others reduce to 0 or 1, so a value of 5 becomes 2 or
    // 1. Kinds that cannot be checked ignore the message, and the parent is not notified.
    WORD check = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? static_cast<WORD>(std::min<WPARAM>(value, 2))
                                                               : static_cast<WORD>(value ? 1 : 0);
    ButtonState& s = state_of(w);
    if (s.check != check) {
        s.check = check;
        repaint(w.hwnd);
    }
    return 0;
}

LRESULT mouse(Window& w, UINT message, LPARAM lparam) {
    ButtonState& s = state_of(w);
    RECT client;
    GetClientRect(w.hwnd, &client);
    POINT p = point_of(lparam);
    bool inside = PtInRect(&client, p) != 0;
    HWND hwnd = w.hwnd;
    switch (message) {
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            // SetFocus sends messages to program code, which may destroy this window; `w` and `s`
            // would then dangle. Only the copied handle can be used to find out.
            if (!find_window(hwnd)) return 0;
            // With the capture, moves and the release reach the button even when the pointer has
            // left it.
            SetCapture(hwnd);
            s.mouse_tracking = true;
            set_pushed(w, true);
            return 0;
        case WM_MOUSEMOVE:
            // Dragging out raises the button and dragging back presses it again, so a release
            // outside cancels the click.
            if (s.mouse_tracking) set_pushed(w, inside);
            return 0;
        case WM_LBUTTONUP: {
            if (!s.mouse_tracking) return 0;
            // Read before end_tracking() clears it. After click() the window may be gone, so
            // nothing touches it again.
            bool was_pushed = s.pushed && inside;
            end_tracking(w);
            if (was_pushed) click(hwnd);
            return 0;
        }
    }
    return 0;
}

LRESULT CALLBACK button_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    DWORD kind = kind_of(w->style);
    switch (message) {
        case WM_NCCREATE:
            state_of(*w);
            return TRUE;
        case WM_PAINT:
            paint_control(hwnd, paint);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT draws the whole button
        case WM_GETDLGCODE:
            return dialog_code(kind);
        case WM_SETTEXT: {
            // The default procedure stores the text first, so the repaint shows the new caption.
            LRESULT r = DefWindowProc(hwnd, message, wparam, lparam);
            repaint(hwnd);
            return r;
        }
        case WM_SETFONT:
            state_of(*w).font = static_cast<HFONT>(wparam);
            if (LOWORD(lparam)) repaint(hwnd);
            return 0;
        case WM_GETFONT:
            return state_of(*w).font;
        case WM_ENABLE:
            // Disabling the button in the middle of a press drops the press, and no BN_CLICKED
            // follows.
            if (!wparam) end_tracking(*w);
            repaint(hwnd);
            return 0;
        case WM_SETFOCUS:
            state_of(*w).focus = true;
            repaint(hwnd);
            return 0;
        case WM_KILLFOCUS:
            state_of(*w).focus = false;
            // Losing the focus cancels a press in the same way.
            end_tracking(*w);
            repaint(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            if (kind == BS_GROUPBOX) return 0;
            return mouse(*w, message, lparam);
        case WM_KEYDOWN:
            // Repeated key-downs from a held Space find space_tracking set and go to the default
            // procedure. Space is also not taken while the mouse holds the button down.
            if (wparam == VK_SPACE && kind != BS_GROUPBOX && !state_of(*w).space_tracking &&
                !state_of(*w).mouse_tracking) {
                state_of(*w).space_tracking = true;
                set_pushed(*w, true);
                return 0;
            }
            break;
        case WM_KEYUP:
            if (wparam == VK_SPACE && state_of(*w).space_tracking) {
                bool was_pushed = state_of(*w).pushed;
                end_tracking(*w);
                if (was_pushed) click(hwnd);
                return 0;
            }
            break;
        case BM_GETCHECK:
            return is_checkable(kind) ? state_of(*w).check : 0;
        case BM_SETCHECK:
            return set_check(*w, wparam);
        case BM_GETSTATE: {
            ButtonState& s = state_of(*w);
            return (s.check & state_check_mask) | (s.pushed ? state_pushed : 0) | (s.focus ? state_focus : 0);
        }
        case BM_SETSTATE:
            // Changes the look only: no click and no notice to the parent.
            set_pushed(*w, wparam != 0);
            return 0;
        case BM_SETSTYLE:
            // Replaces the button kind in the low word and keeps the window style bits above it:
            // 0x50010000 with wparam 1 becomes 0x50010001.
            w->style = (w->style & 0xFFFF0000UL) | wparam;
            if (LOWORD(lparam)) repaint(hwnd);
            return 0;
        case BM_CLICK:
            // Pressed and released as a click would, the pushed look shown
            // for a moment; the focus stays where it is.
            if (kind == BS_GROUPBOX || !is_really_enabled(*w)) return 0;
            set_pushed(*w, true);
            // Paints at once; otherwise both changes of state would merge into one later paint and
            // the press would not be seen.
            UpdateWindow(hwnd);
            // Painting can run program code that destroys the window, so the pointer is fetched
            // again before it is used.
            if (!(w = find_window(hwnd))) return 0;
            set_pushed(*w, false);
            click(hwnd);
            return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace

void register_button_class() { register_system_class("button", button_proc, 0, 0, 0); }

}  // namespace user
