// The list box's selection and scrolling, and what the user does to it
// with the mouse (items and scroll bar) and the keyboard.
#include <algorithm>
#include <cstring>

#include "platform/user/controls/listbox_state.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/win16/gdi.h"

namespace user::listbox {

int font_height(HFONT font) {
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

// Whole items that fit in the client area; never less than one.
int visible_rows(HWND hwnd, const ListState& s) {
    Window* w = find_window(hwnd);
    int height = w ? client_height(*w) : 0;
    return std::max(1, height / std::max(1, s.item_height));
}

int max_top(HWND hwnd, const ListState& s) { return std::max(0, count_of(s) - visible_rows(hwnd, s)); }

void refresh(HWND hwnd, const ListState& s) {
    if (s.redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

RECT item_rect(HWND hwnd, const ListState& s, int index) {
    Window* w = find_window(hwnd);
    int width = w ? client_width(*w) : 0;
    int top = (index - s.top) * s.item_height;
    return RECT{0, static_cast<int16_t>(top), static_cast<int16_t>(width), static_cast<int16_t>(top + s.item_height)};
}

// The bar drawn in the WS_VSCROLL strip; with LBS_DISABLENOSCROLL and
// everything fitting it is drawn disabled.
VerticalScrollBar scroll_bar_of(HWND hwnd, const ListState& s) {
    VerticalScrollBar bar;
    Window* w = find_window(hwnd);
    if (!w) return bar;
    bar.set_rect(vertical_bar_rect(w->rect.right - w->rect.left, w->rect.bottom - w->rect.top));
    bar.set_range(max_top(hwnd, s), s.top);
    bar.set_pressed(s.pressed);
    return bar;
}

// As in Windows 3.1, a list box without LBS_DISABLENOSCROLL shows its
// scroll bar only while the entries do not all fit. The bar lives on the
// WS_VSCROLL bit, which the client rectangle is computed from, so the
// client area narrows or widens with it; the strip it leaves is the
// parent's to repaint as well as the list's.
void fit_scroll_bar(HWND hwnd, const ListState& s) {
    Window* w = find_window(hwnd);
    if (!w || !s.wants_scroll_bar || (w->style & LBS_DISABLENOSCROLL)) return;
    bool needed = count_of(s) > visible_rows(hwnd, s);
    if (needed == ((w->style & WS_VSCROLL) != 0)) return;
    if (needed) w->style |= WS_VSCROLL;
    else w->style &= ~WS_VSCROLL;
    if (!s.redraw || !IsWindowVisible(hwnd)) return;
    RECT strip = vertical_bar_rect(w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
    OffsetRect(&strip, w->rect.left, w->rect.top);
    HWND parent = w->parent;
    InvalidateRect(hwnd, nullptr, TRUE);  // its BeginPaint redraws the non-client part too
    if (parent) InvalidateRect(parent, &strip, TRUE);
}

// Windows cuts the list to whole rows rather than show half an item above
// the bottom border. The height asked for is kept, so that a later font
// fits from it and not from the height already cut for the old one.
void fit_integral_height(HWND hwnd, ListState& s) {
    Window* w = find_window(hwnd);
    if (!w) return;
    int height = w->rect.bottom - w->rect.top;
    if (!s.asked_height) s.asked_height = height;
    if (w->style & LBS_NOINTEGRALHEIGHT) return;
    int frame = height - client_height(*w);
    int rows = (s.asked_height - frame) / std::max(1, s.item_height);
    if (rows < 1) return;  // too low for one row: left as it is
    int fitted = rows * s.item_height + frame;
    if (fitted == height) return;
    s.fitting = true;
    SetWindowPos(hwnd, 0, 0, 0, static_cast<int16_t>(w->rect.right - w->rect.left), static_cast<int16_t>(fitted),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    s.fitting = false;
}

void set_top(HWND hwnd, ListState& s, int top) {
    top = std::clamp(top, 0, max_top(hwnd, s));
    if (top == s.top) return;
    s.top = top;
    refresh(hwnd, s);
}

namespace {

bool notifies(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && (w->style & LBS_NOTIFY);
}

char fold(char c) {
    char buffer[2] = {c, 0};
    AnsiLower(buffer);
    return buffer[0];
}

bool has_prefix(const std::string& item, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (item.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (fold(item[i]) != fold(prefix[i])) return false;
    return true;
}

// A client point in the control's window coordinates (the scroll bar's).
POINT to_window(HWND hwnd, POINT p) {
    Window* w = find_window(hwnd);
    if (!w) return p;
    RECT c = client_rect_in_parent(*w);
    return POINT{static_cast<int16_t>(p.x + c.left - w->rect.left), static_cast<int16_t>(p.y + c.top - w->rect.top)};
}

// The item under a client y; above or below the client area, the item
// just outside it, so that dragging there scrolls.
int item_at(HWND hwnd, const ListState& s, int y) {
    if (y < 0) return s.top - 1;
    return s.top + y / std::max(1, s.item_height);
}

// The selection as the user changes it: LBN_SELCHANGE only when it moved.
void select_by_user(HWND hwnd, ListState& s, int index) {
    if (!valid(s, index)) return;
    bool changed = index != s.selection;
    if (changed || index != s.caret) refresh(hwnd, s);
    s.selection = index;
    s.caret = index;
    scroll_into_view(hwnd, s, index);
    if (changed && notifies(hwnd)) notify_parent(hwnd, LBN_SELCHANGE);
}

void scroll_bar_down(HWND hwnd, ListState& s, POINT p) {
    VerticalScrollBar bar = scroll_bar_of(hwnd, s);
    POINT wp = to_window(hwnd, p);
    ScrollPart part = bar.hit(wp);
    if (part == ScrollPart::none) return;
    SetCapture(hwnd);
    s.pressed = part;
    if (part == ScrollPart::thumb) {
        s.tracking = Tracking::thumb;
        s.thumb_grab = wp.y - bar.thumb_rect().top;
        refresh(hwnd, s);
        return;
    }
    s.tracking = Tracking::scroll_part;
    WORD code = part == ScrollPart::line_up     ? SB_LINEUP
                : part == ScrollPart::line_down ? SB_LINEDOWN
                : part == ScrollPart::page_up   ? SB_PAGEUP
                                                : SB_PAGEDOWN;
    send_message(hwnd, WM_VSCROLL, code, 0);
    refresh(hwnd, s);
}

}  // namespace

void scroll_into_view(HWND hwnd, ListState& s, int index) {
    if (!valid(s, index)) return;
    int rows = visible_rows(hwnd, s);
    if (index < s.top) set_top(hwnd, s, index);
    else if (index >= s.top + rows) set_top(hwnd, s, index - rows + 1);
}

// LB_FINDSTRING's search: from the item after `start` to the end, then
// from the top round to `start` itself; start -1 searches from the top.
int find_prefix(const ListState& s, int start, const char* prefix) {
    int n = count_of(s);
    if (n == 0 || !prefix) return LB_ERR;
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        if (has_prefix(s.items[i], prefix)) return i;
    }
    return LB_ERR;
}

void scroll(HWND hwnd, ListState& s, WORD code, int position) {
    int page = std::max(1, visible_rows(hwnd, s) - 1);
    switch (code) {
        case SB_LINEUP: set_top(hwnd, s, s.top - 1); break;
        case SB_LINEDOWN: set_top(hwnd, s, s.top + 1); break;
        case SB_PAGEUP: set_top(hwnd, s, s.top - page); break;
        case SB_PAGEDOWN: set_top(hwnd, s, s.top + page); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: set_top(hwnd, s, position); break;
        case SB_TOP: set_top(hwnd, s, 0); break;
        case SB_BOTTOM: set_top(hwnd, s, count_of(s)); break;
    }
}

void button_down(HWND hwnd, ListState& s, POINT p, bool double_click) {
    Window* w = find_window(hwnd);
    if (!w) return;
    if (p.x >= client_width(*w) && (w->style & WS_VSCROLL)) return scroll_bar_down(hwnd, s, p);
    if (GetFocus() != hwnd && !s.in_combo) SetFocus(hwnd);
    ListState* st = state_of(hwnd);  // the focus change may have run anything
    if (!st) return;
    st->tracking = Tracking::items;
    SetCapture(hwnd);
    int index = item_at(hwnd, *st, p.y);
    if (!valid(*st, index) || p.y < 0 || p.y >= client_height(*w)) return;
    select_by_user(hwnd, *st, index);
    if (double_click && state_of(hwnd) && notifies(hwnd)) notify_parent(hwnd, LBN_DBLCLK);
}

void mouse_move(HWND hwnd, ListState& s, POINT p) {
    if (s.tracking == Tracking::items) {
        int index = std::clamp(item_at(hwnd, s, p.y), 0, count_of(s) - 1);
        if (valid(s, index) && index != s.selection) select_by_user(hwnd, s, index);
    } else if (s.tracking == Tracking::thumb) {
        VerticalScrollBar bar = scroll_bar_of(hwnd, s);
        int position = bar.position_for_thumb_top(to_window(hwnd, p).y - s.thumb_grab);
        send_message(hwnd, WM_VSCROLL, SB_THUMBTRACK, MAKELONG(position, 0));
    }
}

void button_up(HWND hwnd, ListState& s, POINT p) {
    Tracking was = s.tracking;
    s.tracking = Tracking::none;
    s.pressed = ScrollPart::none;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (was == Tracking::thumb) {
        VerticalScrollBar bar = scroll_bar_of(hwnd, s);
        int position = bar.position_for_thumb_top(to_window(hwnd, p).y - s.thumb_grab);
        send_message(hwnd, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(position, 0));
    }
    if (was == Tracking::thumb || was == Tracking::scroll_part) {
        send_message(hwnd, WM_VSCROLL, SB_ENDSCROLL, 0);
        if (ListState* st = state_of(hwnd)) refresh(hwnd, *st);
    }
}

void key_down(HWND hwnd, ListState& s, WPARAM vk) {
    int n = count_of(s);
    if (n == 0) return;
    int page = std::max(1, visible_rows(hwnd, s) - 1);
    // With nothing selected the first arrow selects the caret item itself.
    int step = s.selection < 0 ? 0 : 1;
    int target = s.caret;
    switch (vk) {
        case VK_UP: target = s.caret - step; break;
        case VK_DOWN: target = s.caret + step; break;
        case VK_PRIOR: target = s.caret - page; break;
        case VK_NEXT: target = s.caret + page; break;
        case VK_HOME: target = 0; break;
        case VK_END: target = n - 1; break;
        default: return;
    }
    select_by_user(hwnd, s, std::clamp(target, 0, n - 1));
}

// A typed character selects the next item that starts with it.
void char_typed(HWND hwnd, ListState& s, unsigned char ch) {
    if (ch < 0x20 || ch == 0x7F) return;
    char prefix[2] = {static_cast<char>(ch), 0};
    int start = s.selection >= 0 ? s.caret : s.caret - 1;
    int found = find_prefix(s, start, prefix);
    if (found != LB_ERR) select_by_user(hwnd, s, found);
}

}  // namespace user::listbox
