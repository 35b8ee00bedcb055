// Input: turns the backend's events into the window messages of Windows,
// and keeps focus, activation, mouse capture and the key state.
#include <algorithm>
#include <map>

#include "platform/codepages/ansi.h"
#include "platform/kernel/journal.h"
#include "platform/user/input/caret.h"
#include "platform/user/input/input.h"
#include "platform/user/input/message_queue.h"
#include "platform/user/windows/room_hooks.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/user/windows/window_state.h"
#include "platform/win16/kernel.h"

namespace user {
namespace {

struct InputState {
    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    std::map<int, bool> keys;
    uint16_t mouse_buttons = 0;
    display::NativeId desktop_keyboard = 0;  // our native window the desktop last gave the keyboard
};

InputState& input() {
    static InputState s;
    return s;
}

Window* top_for_native(display::NativeId id) {
    for (HWND h : top_levels()) {
        Window* w = find_window(h);
        if (w && w->native == id) return w;
    }
    return nullptr;
}

// The deepest visible child of `w` under a point in `w`'s client
// coordinates; the point is turned into the found window's coordinates.
Window* hit_test(Window& w, POINT& p) {
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        Window* c = find_window(*it);
        if (!c || !(c->style & WS_VISIBLE) || !PtInRect(&c->rect, p)) continue;
        // Group boxes let clicks through to what lies under them.
        if (c->cls && lstrcmpi(c->cls->name.c_str(), "button") == 0 && (c->style & 0x0F) == BS_GROUPBOX) continue;
        RECT cr = client_rect_in_parent(*c);
        POINT q{static_cast<int16_t>(p.x - cr.left), static_cast<int16_t>(p.y - cr.top)};
        p = q;
        return hit_test(*c, p);
    }
    return &w;
}

WPARAM mouse_key_bits() {
    WPARAM bits = input().mouse_buttons;
    if (key_state(VK_SHIFT) < 0) bits |= MK_SHIFT;
    if (key_state(VK_CONTROL) < 0) bits |= MK_CONTROL;
    return bits;
}

void handle_mouse(Window& top, const display::Event& e) {
    POINT screen{static_cast<int16_t>(client_origin_on_screen(top).x + e.x),
                 static_cast<int16_t>(client_origin_on_screen(top).y + e.y - menu_bar_height(top))};
    set_message_pos(MAKELONG(screen.x, screen.y));
    UINT bit = e.button == 2 ? MK_RBUTTON : MK_LBUTTON;
    if (e.type == display::EventType::mouse_down) input().mouse_buttons |= bit;
    if (e.type == display::EventType::mouse_up) input().mouse_buttons &= ~bit;

    Window* target = nullptr;
    POINT p{};
    Window* cap = find_window(input().capture);
    if (cap) {
        target = cap;
        p = screen;
        ScreenToClient(cap->hwnd, &p);
    } else {
        if (!is_really_enabled(top)) {
            if (e.type == display::EventType::mouse_down) refuse_input(top);
            return;
        }
        int menu_h = menu_bar_height(top);
        if (e.y < menu_h) {
            if (e.type == display::EventType::mouse_down && e.button == 1) {
                if (input().active != top.hwnd) SetActiveWindow(top.hwnd);
                if (menu_hooks().click_bar) menu_hooks().click_bar(top, e.x, e.y);
            }
            return;
        }
        p = POINT{static_cast<int16_t>(e.x), static_cast<int16_t>(e.y - menu_h)};
        target = hit_test(top, p);
        if (!is_really_enabled(*target)) return;
    }
    // With the capture held, clicks belong to the capturing window and
    // activate nothing (a dropped combo list is a window of its own).
    if (e.type == display::EventType::mouse_down && !cap && input().active != top.hwnd && find_window(top.hwnd))
        SetActiveWindow(top.hwnd);
    UINT message = WM_MOUSEMOVE;
    if (e.type == display::EventType::mouse_down) {
        bool dbl = e.clicks >= 2 && target->cls && (target->cls->record.style & CS_DBLCLKS);
        message = e.button == 2 ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN);
    } else if (e.type == display::EventType::mouse_up) {
        message = e.button == 2 ? WM_RBUTTONUP : WM_LBUTTONUP;
    }
    post_message(target->hwnd, message, mouse_key_bits(), MAKELONG(p.x, p.y));
}

HWND key_target() {
    if (find_window(input().focus)) return input().focus;
    if (find_window(input().active)) return input().active;
    return 0;
}

bool g_alt_alone = false;

void handle_key(const display::Event& e) {
    bool down = e.type == display::EventType::key_down;
    bool was_down = key_state(e.vk) < 0;
    set_key_state(e.vk, down);
    // The event's modifier bits say which modifiers are held; a modifier's
    // own key event says it directly.
    set_key_state(VK_SHIFT, e.vk == VK_SHIFT ? down : (e.mods & display::MOD_SHIFT) != 0);
    set_key_state(VK_CONTROL, e.vk == VK_CONTROL ? down : (e.mods & display::MOD_CTRL) != 0);
    set_key_state(VK_MENU, e.vk == VK_MENU ? down : (e.mods & display::MOD_ALT) != 0);
    // Alt released after another key is not Alt pressed alone, whoever
    // handled that key.
    if (down && e.vk != VK_MENU) set_alt_alone(false);

    HWND target = key_target();
    if (!target) return;
    // AltGr types characters: the key is an ordinary one, as Windows makes
    // it of Ctrl+Alt.
    bool alt = ((e.mods & display::MOD_ALT) || e.vk == VK_MENU) && !(e.mods & display::MOD_ALTGR);
    bool sys = (alt && !(e.mods & display::MOD_CTRL)) || e.vk == VK_F10;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    DWORD lparam = 1;
    if (alt) lparam |= 1u << 29;
    if (down && (was_down || e.repeat)) lparam |= 1u << 30;
    if (!down) lparam |= (1u << 30) | (1u << 31);
    post_key(target, message, static_cast<WPARAM>(e.vk), static_cast<LPARAM>(lparam), down ? e.text : std::string());
}

// Text that came with no key (an input method's) goes to the focus as it is.
void handle_text(const display::Event& e) {
    HWND target = key_target();
    if (!target) return;
    std::string ansi = codepages::utf8_to_ansi(e.text, true);
    if (ansi.empty() && !e.text.empty()) MessageBeep(0);
    for (char c : ansi) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20) continue;
        post_message(target, WM_CHAR, u, 1);
    }
}

}  // namespace

// While a modal dialog runs its owner is disabled; activating it activates
// the dialog instead, and a click there also beeps, as on Windows.
void refuse_input(Window& top, bool beep) {
    for (HWND h : top_levels()) {
        Window* o = find_window(h);
        if (o && o->owner == top.hwnd && is_really_visible(*o) && is_really_enabled(*o)) {
            if (o->hidden_with_owner) show_owned_windows(top, true);
            SetActiveWindow(h);
            // It may be USER's active window already: the desktop still
            // has to hear that it, not its owner, gets the keyboard.
            if (o->native) display::backend().raise(o->native);
            break;
        }
    }
    if (beep) MessageBeep(0);
}

void set_key_state(int vk, bool down) { input().keys[vk & 0xFF] = down; }
int16_t key_state(int vk) {
    auto it = input().keys.find(vk & 0xFF);
    return it != input().keys.end() && it->second ? static_cast<int16_t>(0x8000) : 0;
}

// The desktop gave one of our windows the keyboard, or took it from one:
// the caret shows only while we have it. Only the window that had it last
// gives it away: the loss of one that another of ours took it from comes late.
void keyboard_given(display::NativeId window) {
    input().desktop_keyboard = window;
    caret_desktop_keyboard(true);
}

void keyboard_taken(display::NativeId window) {
    if (input().desktop_keyboard != window) return;
    input().desktop_keyboard = 0;
    caret_desktop_keyboard(false);
}

void handle_event(const display::Event& e) {
    using T = display::EventType;
    if (e.type == T::none) return;
    if (e.type == T::key_down || e.type == T::key_up) return handle_key(e);
    if (e.type == T::text) return handle_text(e);
    if (e.type == T::quit || e.type == T::focus_lost || e.type == T::close_requested || e.type == T::minimized)
        if (menu_hooks().cancel_loop) menu_hooks().cancel_loop();
    // Alt held while the desktop moves or sizes the window is its Alt+drag,
    // not Alt pressed alone for the menu bar.
    if (e.type == T::moved || e.type == T::resized) set_alt_alone(false);
    if (e.type == T::quit) {
        // The desktop session ends: every top-level window is asked to close.
        for (HWND h : top_levels()) post_message(h, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    Window* top = top_for_native(e.window);
    if (!top) return;
    switch (e.type) {
        case T::mouse_move:
        case T::mouse_down:
        case T::mouse_up:
            handle_mouse(*top, e);
            break;
        default:
            handle_desktop_report(*top, e);
            break;
    }
}

void on_window_destroyed(HWND hwnd) {
    InputState& s = input();
    if (s.capture == hwnd) s.capture = 0;
    if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) s.focus = 0;
    if (s.active == hwnd) {
        s.active = 0;
        Window* w = find_window(hwnd);
        HWND next = 0;
        if (w && w->owner && find_window(w->owner) && IsWindowVisible(w->owner)) next = w->owner;
        for (HWND h : top_levels()) {
            if (next) break;
            Window* o = find_window(h);
            if (h != hwnd && o && !o->destroying && is_really_visible(*o) && is_really_enabled(*o)) next = h;
        }
        if (next) SetActiveWindow(next);
    }
}

// Hidden, a window gives the activation to the next visible top-level
// window that takes input, and the focus leaves it and its children.
void on_window_hidden(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) return;
    bool top = is_top_level(*w);
    HWND parent = w->parent;
    if (top && GetActiveWindow() == hwnd) {
        for (HWND h : top_levels()) {
            Window* o = find_window(h);
            if (o && h != hwnd && is_really_visible(*o) && is_really_enabled(*o)) {
                SetActiveWindow(h);
                break;
            }
        }
    }
    HWND focus = GetFocus();
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(top ? 0 : parent);
}

// Disabled, a window loses the focus (its children's too) and the capture.
void on_window_disabled(HWND hwnd) {
    HWND focus = GetFocus();
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(0);
    if (GetCapture() == hwnd) ReleaseCapture();
}

void install_input_hooks() {
    input_hooks().activate = [](HWND top) { SetActiveWindow(top); };
    input_hooks().hidden = on_window_hidden;
    input_hooks().disabled = on_window_disabled;
    input_hooks().handle_event = handle_event;
}

void reset_input() { input() = InputState{}; }

void forget_held_keys() { input().keys.clear(); }

bool alt_alone() { return g_alt_alone; }
void set_alt_alone(bool v) { g_alt_alone = v; }

}  // namespace user

using namespace user;

HWND SetFocus(HWND hwnd) {
    JOURNAL("SetFocus", hwnd);
    InputState& s = input();
    HWND old = s.focus;
    if (hwnd && !find_window(hwnd)) return 0;
    if (hwnd == old) return old;
    if (hwnd) {
        Window* top = top_level_of(known_window(hwnd));
        if (top && s.active != top->hwnd) {
            SetActiveWindow(top->hwnd);
            if (s.focus == hwnd) return old;
        }
    }
    s.focus = hwnd;
    if (find_window(old)) send_message(old, WM_KILLFOCUS, hwnd, 0);
    if (s.focus == hwnd && find_window(hwnd)) send_message(hwnd, WM_SETFOCUS, old, 0);
    return old;
}

HWND GetFocus() { return find_window(input().focus) ? input().focus : 0; }

HWND SetActiveWindow(HWND hwnd) {
    InputState& s = input();
    HWND old = s.active;
    Window* w = find_window(hwnd);
    if (!w || !is_top_level(*w)) return 0;
    bring_to_top(hwnd);
    if (hwnd == old) return old;
    s.active = hwnd;
    if (find_window(old)) {
        send_message(old, WM_NCACTIVATE, FALSE, 0);
        send_message(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(hwnd, 0));
    }
    if (find_window(hwnd) && s.active == hwnd) {
        send_message(hwnd, WM_NCACTIVATE, TRUE, 0);
        send_message(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELONG(old, 0));
    }
    return old;
}

HWND GetActiveWindow() { return find_window(input().active) ? input().active : 0; }

HWND SetCapture(HWND hwnd) {
    HWND old = input().capture;
    input().capture = find_window(hwnd) ? hwnd : 0;
    return old;
}

void ReleaseCapture() { input().capture = 0; }
HWND GetCapture() { return find_window(input().capture) ? input().capture : 0; }
int16_t GetKeyState(int vk) { return key_state(vk); }
