// The menu loop: while the user walks the menu bar and its popups, it takes
// the keyboard and mouse messages from the task's queue, as the program's
// own GetMessage would, and dispatches everything else. The mouse is held
// by the menu's window meanwhile, so every click comes here, wherever it
// lands.
//
// The window hears WM_INITMENU as the loop starts, WM_INITMENUPOPUP before
// each popup opens, WM_MENUSELECT each time the lit item changes (a program
// shows help for it on a status line), WM_ENTERIDLE when the loop waits for
// the user, and WM_MENUSELECT (0xFFFF, 0) as the loop ends, before the
// command chosen is posted. Any of these may change the menu or destroy
// the window, so after each one the loop looks again.
#include <algorithm>
#include <cctype>

#include "platform/user/input/message_queue.h"
#include "platform/user/menus/menus.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/user/windows/window_surfaces.h"

namespace user {
namespace {

struct Popup {
    HWND hwnd = 0;
    HMENU menu = 0;
    int hot = -1;
    std::vector<RECT> rects;  // client coordinates of the popup window
};

struct Tracker {
    Window* top = nullptr;
    HWND hwnd = 0;  // top's, to see whether it is still there
    int bar_hot = -1;
    Popup popup;
    UINT chosen = 0;
    bool done = false;
    // The item WM_MENUSELECT last named (index -1: none yet).
    HMENU told_menu = 0;
    int told_index = -1;
};

// The window whose menu loop runs, for cancel_menu_loop.
HWND g_tracking = 0;

bool selectable(const MenuItem& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

// The item at `index` of `menu`, or nullptr: a window may change its menu
// while it hears of it.
const MenuItem* item_at(HMENU menu, int index) {
    Menu* m = find_menu(menu);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return nullptr;
    return &m->items[index];
}

// After a message sent to the window: a window destroyed meanwhile ends
// the loop, and nothing of it may be touched again.
bool window_gone(Tracker& t) {
    if (find_window(t.hwnd)) return false;
    t.done = true;
    t.top = nullptr;
    return true;
}

// WM_MENUSELECT for the item lit now, when it is another than the one last
// named: the popup's lit item, or with none lit there the bar's. wParam is
// the item's command, or for an item that opens a popup that popup's
// handle; the low word of lParam the item's state, the high word the menu
// it is in.
void tell_selection(Tracker& t, bool by_mouse) {
    HMENU menu = 0;
    int index = -1;
    if (t.popup.hwnd && t.popup.hot >= 0) {
        menu = t.popup.menu;
        index = t.popup.hot;
    } else if (t.bar_hot >= 0) {
        menu = t.top->menu;
        index = t.bar_hot;
    }
    if (menu == t.told_menu && index == t.told_index) return;
    t.told_menu = menu;
    t.told_index = index;
    const MenuItem* item = item_at(menu, index);
    if (!item) return;
    WPARAM which = item->popup ? item->popup : static_cast<WPARAM>(item->id);
    UINT flags = (item->flags & (MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
                 (by_mouse ? MF_MOUSESELECT : 0);
    send_message(t.hwnd, WM_MENUSELECT, which, MAKELONG(flags, menu));
    window_gone(t);
}

void close_popup(Tracker& t) {
    if (t.popup.hwnd) DestroyWindow(t.popup.hwnd);
    t.popup = Popup{};
}

// Closes the popup that is open and opens that of the lit bar item, if it
// has one; the bar item is named first, the popup's first item (with
// `select_first`, as the keyboard opens it) once the popup shows.
void open_popup(Tracker& t, bool select_first, bool by_mouse) {
    close_popup(t);
    tell_selection(t, by_mouse);
    if (t.done) return;
    const MenuItem* item = item_at(t.top->menu, t.bar_hot);
    if (!item || !find_menu(item->popup)) return;
    HMENU popup = item->popup;
    send_message(t.hwnd, WM_INITMENUPOPUP, popup, MAKELONG(t.bar_hot, 0));
    if (window_gone(t)) return;
    Menu* m = find_menu(popup);
    if (!m) return;
    PopupLayout layout = layout_popup(*t.top, *m);
    std::vector<RECT> bar_rects = menu_bar_item_rects(*t.top);
    if (t.bar_hot >= static_cast<int>(bar_rects.size())) return;
    POINT origin = client_origin_on_screen(*t.top);
    int x = origin.x + bar_rects[t.bar_hot].left;
    // Under the item's row of the bar; the last row ends where the client area starts.
    int y = origin.y - menu_bar_height(*t.top) + bar_rects[t.bar_hot].bottom + 1;
    int sw = 1024, sh = 768;
    display::backend().screen_size(sw, sh);
    if (x + layout.width > sw) x = std::max(0, sw - layout.width);
    t.popup.menu = popup;
    t.popup.rects = layout.rects;
    t.popup.hot = -1;
    if (select_first)
        for (size_t i = 0; i < m->items.size(); ++i)
            if (selectable(m->items[i])) {
                t.popup.hot = static_cast<int>(i);
                break;
            }
    t.popup.hwnd = CreateWindow("#32768", "", WS_POPUP, static_cast<int16_t>(x), static_cast<int16_t>(y),
                                static_cast<int16_t>(layout.width), static_cast<int16_t>(layout.height), t.hwnd, 0,
                                0, nullptr);
    if (Window* pw = find_window(t.popup.hwnd)) {
        pw->style |= WS_VISIBLE;
        if (pw->native) display::backend().show(pw->native, display::ShowState::normal);
    }
    tell_selection(t, by_mouse);
}

void choose(Tracker& t, UINT id) {
    t.chosen = id;
    t.done = true;
}

void move_popup_hot(Tracker& t, int step) {
    Menu* m = find_menu(t.popup.menu);
    if (!m || m->items.empty()) return;
    int n = static_cast<int>(m->items.size());
    int i = t.popup.hot;
    for (int k = 0; k < n; ++k) {
        i = ((i < 0 ? (step > 0 ? -1 : 0) : i) + step + n) % n;
        if (!(m->items[i].flags & MF_SEPARATOR)) {
            t.popup.hot = i;
            tell_selection(t, false);
            return;
        }
    }
}

// Enter on the bar item or the popup item that is lit.
void activate(Tracker& t) {
    if (t.popup.hwnd) {
        const MenuItem* item = item_at(t.popup.menu, t.popup.hot);
        if (item && selectable(*item)) choose(t, item->id);
        return;
    }
    const MenuItem* item = item_at(t.top->menu, t.bar_hot);
    if (!item) return;
    if (item->popup) open_popup(t, true, false);
    else if (selectable(*item)) choose(t, item->id);
}

// The item with the underlined letter `c` is lit and chosen (a bar item
// with a popup opens it).
bool by_mnemonic(Tracker& t, char c) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t.popup.hwnd) {
        Menu* m = find_menu(t.popup.menu);
        for (size_t i = 0; m && i < m->items.size(); ++i)
            if (mnemonic_of(m->items[i].text) == c && selectable(m->items[i])) {
                t.popup.hot = static_cast<int>(i);
                tell_selection(t, false);
                if (t.done) return true;
                if (const MenuItem* item = item_at(t.popup.menu, t.popup.hot)) choose(t, item->id);
                return true;
            }
        return false;
    }
    Menu* bar = find_menu(t.top->menu);
    for (size_t i = 0; bar && i < bar->items.size(); ++i)
        if (mnemonic_of(bar->items[i].text) == c) {
            t.bar_hot = static_cast<int>(i);
            tell_selection(t, false);
            if (!t.done) activate(t);
            return true;
        }
    return false;
}

void key(Tracker& t, int vk) {
    Menu* bar = find_menu(t.top->menu);
    int n = bar ? static_cast<int>(bar->items.size()) : 0;
    switch (vk) {
        case VK_LEFT:
        case VK_RIGHT: {
            if (!n) return;
            bool was_open = t.popup.hwnd != 0;
            t.bar_hot = ((t.bar_hot < 0 ? 0 : t.bar_hot) + (vk == VK_RIGHT ? 1 : n - 1)) % n;
            close_popup(t);
            const MenuItem* item = item_at(t.top->menu, t.bar_hot);
            if (was_open && item && item->popup) open_popup(t, true, false);
            else tell_selection(t, false);
            return;
        }
        case VK_DOWN:
        case VK_UP:
            if (t.popup.hwnd) {
                move_popup_hot(t, vk == VK_DOWN ? 1 : -1);
            } else if (const MenuItem* item = item_at(t.top->menu, t.bar_hot); item && item->popup) {
                open_popup(t, true, false);
            }
            return;
        case VK_RETURN:
            activate(t);
            return;
        case VK_ESCAPE:
            if (t.popup.hwnd) {
                close_popup(t);
                tell_selection(t, false);
            } else {
                t.done = true;
            }
            return;
        case VK_MENU:
        case VK_F10:
            t.done = true;
            return;
    }
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        if (!by_mnemonic(t, static_cast<char>(vk)) && !t.popup.hwnd) MessageBeep(0);
    }
}

int popup_item_at(const Popup& p, POINT pt) {
    for (size_t i = 0; i < p.rects.size(); ++i)
        if (PtInRect(&p.rects[i], pt)) return static_cast<int>(i);
    return -1;
}

enum class MouseAction { move, down, up };

// A mouse message of the window holding the capture: its point, in that
// window's client coordinates, is found on the popup, on the bar or
// elsewhere.
void mouse(Tracker& t, const MSG& msg, MouseAction action) {
    POINT screen{static_cast<int16_t>(LOWORD(msg.lParam)), static_cast<int16_t>(HIWORD(msg.lParam))};
    ClientToScreen(msg.hwnd, &screen);
    if (Window* pw = find_window(t.popup.hwnd); pw && pw->surface) {
        POINT o = client_origin_on_screen(*pw);
        POINT p{static_cast<int16_t>(screen.x - o.x), static_cast<int16_t>(screen.y - o.y)};
        if (p.x >= 0 && p.y >= 0 && p.x < pw->surface->width() && p.y < pw->surface->height()) {
            t.popup.hot = popup_item_at(t.popup, p);
            tell_selection(t, true);
            if (t.done || action != MouseAction::up) return;
            const MenuItem* item = item_at(t.popup.menu, t.popup.hot);
            if (item && selectable(*item)) choose(t, item->id);
            return;
        }
    }
    POINT o = client_origin_on_screen(*t.top);
    int x = screen.x - o.x, y = screen.y - o.y + menu_bar_height(*t.top);
    bool in_bar = t.top->surface && x >= 0 && y >= 0 && x < t.top->surface->width() && y < menu_bar_height(*t.top);
    if (!in_bar) {
        if (action == MouseAction::down) t.done = true;
        return;
    }
    int i = menu_bar_item_at(*t.top, x, y);
    const MenuItem* item = item_at(t.top->menu, i);
    if (!item) {
        if (action == MouseAction::down) t.done = true;
        return;
    }
    switch (action) {
        case MouseAction::move:
            if (i != t.bar_hot && t.popup.hwnd) {
                t.bar_hot = i;
                open_popup(t, false, true);
            }
            return;
        case MouseAction::down:
            if (i == t.bar_hot && t.popup.hwnd) {
                t.done = true;
            } else {
                t.bar_hot = i;
                if (item->popup) {
                    open_popup(t, false, true);
                } else {
                    close_popup(t);
                    tell_selection(t, true);
                }
            }
            return;
        case MouseAction::up:
            if (i == t.bar_hot && !item->popup && selectable(*item)) choose(t, item->id);
            return;
    }
}

// Keys and the mouse are the menu's; a key it takes types nothing, since
// no TranslateMessage sees it. The rest goes where it would have gone.
// True for the user's input, which the menu took.
bool handle(Tracker& t, const MSG& msg) {
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            key(t, static_cast<int>(msg.wParam));
            return true;
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
            return true;
        case WM_MOUSEMOVE:
            mouse(t, msg, MouseAction::move);
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            mouse(t, msg, MouseAction::down);
            return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            mouse(t, msg, MouseAction::up);
            return true;
        case WM_QUIT:
            // The application's own loop is to see it and end.
            PostQuitMessage(static_cast<int16_t>(msg.wParam));
            t.done = true;
            return false;
        case WM_CANCELMODE:
            if (msg.hwnd == t.hwnd) {
                t.done = true;
                return false;
            }
            break;
    }
    DispatchMessage(&msg);
    return false;
}

// Windows go on painting while a menu is open: a window resized or
// uncovered meanwhile gets its WM_PAINT here. Each window is asked once a
// pass, so one that never validates cannot hold the menu up.
void paint_waiting_windows() {
    std::vector<HWND> asked;
    while (Window* w = next_window_to_paint()) {
        if (std::find(asked.begin(), asked.end(), w->hwnd) != asked.end()) break;
        asked.push_back(w->hwnd);
        send_message(w->hwnd, WM_PAINT, 0, 0);
    }
}

// For the length of the loop: the capture is the menu's, and the desktop's
// taking the input away is told to it.
class MenuMode {
public:
    explicit MenuMode(HWND top) : m_outer_tracking(g_tracking), m_outer_capture(GetCapture()) {
        g_tracking = top;
        SetCapture(top);
    }
    ~MenuMode() {
        g_tracking = m_outer_tracking;
        SetCapture(m_outer_capture);
    }
    MenuMode(const MenuMode&) = delete;
    MenuMode& operator=(const MenuMode&) = delete;

private:
    HWND m_outer_tracking;
    HWND m_outer_capture;
};

void run_loop(Tracker& t) {
    MenuMode mode(t.hwnd);
    // WM_ENTERIDLE is due when nothing waits: once as the menu opens and
    // once after each stretch of the user's input. What the window does
    // for it (a message it posts, a repaint) does not make it due again.
    bool idle_due = true;
    while (!t.done) {
        if (window_gone(t)) return;
        paint_waiting_windows();
        if (window_gone(t)) return;
        draw_menu_bar_lit(*t.top, t.bar_hot);
        draw_popup_menu(t.popup.hwnd, t.popup.menu, t.popup.rects, t.popup.hot);
        present_all();
        MSG msg;
        if (idle_due && !PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
            idle_due = false;
            send_message(t.hwnd, WM_ENTERIDLE, MSGF_MENU, MAKELONG(t.hwnd, 0));
            continue;
        }
        if (take_menu_message(&msg) && handle(t, msg)) idle_due = true;
    }
}

}  // namespace

void cancel_menu_loop() {
    if (g_tracking) post_message(g_tracking, WM_CANCELMODE, 0, 0);
}

void track_menu(Window& top, int item, bool open, char mnemonic) {
    Tracker t;
    t.top = &top;
    t.hwnd = top.hwnd;
    send_message(t.hwnd, WM_INITMENU, top.menu, 0);
    if (window_gone(t)) return;
    if (mnemonic) {
        // Typed in another alphabet, it may still be the key's Latin letter.
        char latin = syschar_key_letter();
        if (!by_mnemonic(t, mnemonic) && !(latin && by_mnemonic(t, latin))) {
            MessageBeep(0);
            t.done = true;
        }
    } else {
        // A click opens the popup with nothing lit; a command on the bar is
        // chosen when the button comes up over it.
        t.bar_hot = item;
        const MenuItem* lit = item_at(top.menu, item);
        if (open && lit && lit->popup) open_popup(t, false, true);
        else tell_selection(t, open);
    }
    if (!t.done) run_loop(t);
    close_popup(t);
    if (!find_window(t.hwnd)) return;
    draw_menu_bar_lit(top, -1);
    // Also when no item was ever lit: the window hears the menu close for
    // every WM_INITMENU it heard.
    send_message(t.hwnd, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
    if (t.chosen && find_window(t.hwnd)) post_message(t.hwnd, WM_COMMAND, static_cast<WPARAM>(t.chosen), 0);
}

}  // namespace user
