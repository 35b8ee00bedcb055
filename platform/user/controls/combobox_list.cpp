// The dropped list of CBS_DROPDOWN and CBS_DROPDOWNLIST boxes: a frameless
// top-level popup holding the box's list box, shown under the box (over
// the dialog, and past its edge if need be) without taking activation or
// the focus, while the box holds the mouse capture.
#include <algorithm>

#include "platform/user/controls/combobox_state.h"
#include "platform/user/controls/listbox_state.h"

namespace user::combo {
namespace {

const char drop_class[] = "combo_drop";

struct DropState : ExtraState {
    HWND combo = 0;
};

LRESULT CALLBACK drop_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    DropState* s = find_control_state<DropState>(hwnd);
    switch (message) {
        case WM_NCCREATE:
            new_control_state<DropState>(*w);
            return DefWindowProc(hwnd, message, wparam, lparam);
        case WM_COMMAND:  // the list's notifications belong to the box
        case WM_CTLCOLOR:
            if (s && find_window(s->combo)) return SendMessage(s->combo, message, wparam, lparam);
            return 0;
        case WM_SHOWWINDOW:
            // Its dialog is hidden or minimised: the list closes, as it does
            // when the box loses the focus.
            if (!wparam && lparam == SW_PARENTCLOSING && s)
                if (ComboState* box = state_of(s->combo)) close_list(s->combo, *box, Close::cancel);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the list covers all of it
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// The list's height as asked: the box's height from its template, less
// the face, and never less than one row.
int asked_list_height(const ComboState& s) {
    int row = 16;
    if (listbox::ListState* ls = listbox::state_of(s.list)) row = ls->item_height;
    return std::max(s.full_height - s.face_height, row + 2);
}

}  // namespace

void register_drop_class() { register_system_class(drop_class, drop_proc, CS_SAVEBITS, 0, 0); }

void make_dropped_list(HWND hwnd, ComboState& s, DWORD list_style) {
    Window& w = known_window(hwnd);
    Window* top = top_level_of(w);
    s.popup = CreateWindow(drop_class, "", WS_POPUP, 0, 0, 10, 10, top ? top->hwnd : 0, 0, w.instance, nullptr);
    if (DropState* d = find_control_state<DropState>(s.popup)) d->combo = hwnd;
    s.list = CreateWindow("listbox", "", list_style, 0, 0, 10, 10, s.popup, static_cast<HMENU>(list_id), w.instance,
                          nullptr);
}

RECT dropped_rect(HWND hwnd, const ComboState& s) {
    Window* w = find_window(hwnd);
    if (!w || s.kind == Kind::simple) return RECT{};
    if (s.dropped) {
        RECT r;
        GetWindowRect(s.popup, &r);
        return r;
    }
    POINT at{0, static_cast<int16_t>(s.face_height)};
    ClientToScreen(hwnd, &at);
    int width = w->rect.right - w->rect.left;
    int height = asked_list_height(s);
    return RECT{at.x, at.y, static_cast<int16_t>(at.x + width), static_cast<int16_t>(at.y + height)};
}

void size_dropped_list(HWND hwnd, const ComboState& s) {
    Window* w = find_window(hwnd);
    if (!w || !s.list || s.kind == Kind::simple) return;
    MoveWindow(s.list, 0, 0, static_cast<int16_t>(w->rect.right - w->rect.left),
               static_cast<int16_t>(asked_list_height(s)), FALSE);
}

void open_list(HWND hwnd, ComboState& s) {
    if (s.dropped || s.kind == Kind::simple || !find_window(s.popup) || !find_window(s.list)) return;
    // The parent may fill or change the list now, before it shows.
    notify_parent(hwnd, CBN_DROPDOWN);
    ComboState* st = state_of(hwnd);
    if (!st || st->dropped || !find_window(st->popup) || !find_window(st->list)) return;
    RECT r = dropped_rect(hwnd, *st);
    size_dropped_list(hwnd, *st);
    RECT list;
    GetWindowRect(st->list, &list);
    int width = list.right - list.left, height = list.bottom - list.top;
    // Where the screen ends below the box, the list opens above it.
    int screen_w = 1024, screen_h = 768;
    if (display::has_backend()) display::backend().screen_size(screen_w, screen_h);
    int x = r.left, y = r.top;
    if (y + height > screen_h) {
        POINT face_top{0, 0};
        ClientToScreen(hwnd, &face_top);
        if (face_top.y - height >= 0) y = face_top.y - height;
    }
    x = std::clamp(x, 0, std::max(0, screen_w - width));
    SetWindowPos(st->popup, 0, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(width),
                 static_cast<int16_t>(height), SWP_NOZORDER | SWP_NOACTIVATE);
    if (listbox::ListState* ls = listbox::state_of(st->list)) {
        int selected = current(*st);
        if (selected >= 0) listbox::scroll_into_view(st->list, *ls, selected);
    }
    st->dropped = true;
    ShowWindow(st->popup, SW_SHOWNA);
    bring_to_top(st->popup);
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void close_list(HWND hwnd, ComboState& s, Close how) {
    if (!s.dropped) return;
    s.dropped = false;
    s.tracking = s.scrolling = s.pressed = false;
    if (listbox::ListState* ls = listbox::state_of(s.list)) {
        ls->tracking = listbox::Tracking::none;
        ls->pressed = ScrollPart::none;
    }
    if (GetCapture() == hwnd || GetCapture() == s.list) ReleaseCapture();
    HWND popup = s.popup;
    if (how == Close::accept) notify_parent(hwnd, CBN_SELENDOK);
    else if (how == Close::cancel) notify_parent(hwnd, CBN_SELENDCANCEL);
    if (find_window(popup)) ShowWindow(popup, SW_HIDE);
    if (!find_window(hwnd)) return;
    notify_parent(hwnd, CBN_CLOSEUP);
    if (find_window(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
}

}  // namespace user::combo
