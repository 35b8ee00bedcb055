// The task's message queue: posted and input messages in order, then the
// quit message, then synthesized WM_PAINT for windows with an update
// region. SendMessage, which calls the window procedure directly, is the
// window tree's (send_message.cpp).
#include <deque>
#include <string>

#include "platform/codepages/ansi.h"
#include "platform/kernel/journal.h"
#include "platform/user/input/caret.h"
#include "platform/user/input/input.h"
#include "platform/user/input/message_queue.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/window_surfaces.h"
#include "platform/win16/kernel.h"

namespace user {
namespace {

// A key press carries the characters the desktop typed with it; they
// become WM_CHAR only if the program hands the message to TranslateMessage.
struct Posted {
    MSG msg;
    std::string chars;  // UTF-8, key presses only
};

struct Queue {
    std::deque<Posted> posted;
    Posted last_key{};  // the key message read last, as TranslateMessage needs it
    int syschar_vk = 0;  // the key of the WM_SYSCHAR that TranslateMessage made last
    bool quit = false;
    int16_t quit_code = 0;
    DWORD last_time = 0;
    DWORD last_pos = 0;
};

Queue& queue() {
    static Queue q;
    return q;
}

bool matches(const MSG& m, HWND filter, UINT first, UINT last) {
    if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

bool take_posted(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    auto& q = queue().posted;
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!matches(it->msg, filter, first, last)) continue;
        *out = it->msg;
        if (out->message == WM_KEYDOWN || out->message == WM_SYSKEYDOWN) {
            queue().last_key = *it;
            queue().syschar_vk = 0;  // a new key: the last one's letter is stale
        }
        if (remove) q.erase(it);
        queue().last_time = out->time;
        return true;
    }
    return false;
}

bool take_paint(MSG* out, HWND filter) {
    Window* w = next_window_to_paint();
    if (!w) return false;
    if (filter && w->hwnd != filter && !IsChild(filter, w->hwnd)) return false;
    *out = MSG{w->hwnd, WM_PAINT, 0, 0, GetTickCount(), POINT{0, 0}};
    return true;
}

// One look at everything that could produce a message, without waiting.
// Input is taken from the backend one event at a time, only while nothing
// is queued: what the program has not asked for yet stays with the backend,
// in the order it came, until a GetMessage (the program's or a menu loop's)
// asks, as Windows' input queue does.
bool peek_queue(MSG* msg, HWND filter, UINT first, UINT last, bool remove, bool paint = true) {
    caret_blink_if_due();
    for (;;) {
        if (take_posted(msg, filter, first, last, remove)) return true;
        // One event at a time, what settle_screen held back first: each key
        // goes to the focus that the messages before it left.
        display::Event event;
        if (!take_held_event(event) && (!display::has_backend() || !display::backend().next_event(event, false)))
            break;
        handle_event(event);
    }
    // The backend's look without waiting also lets the accessibility
    // bridge answer its requests, and an action it ran posts its input.
    if (take_posted(msg, filter, first, last, remove)) return true;
    if (queue().quit && (first == 0 || (WM_QUIT >= first && WM_QUIT <= last))) {
        *msg = MSG{0, WM_QUIT, static_cast<WPARAM>(queue().quit_code), 0, GetTickCount(), POINT{0, 0}};
        if (remove) queue().quit = false;
        return true;
    }
    if (paint && ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last)))
        if (take_paint(msg, filter)) return true;
    return false;
}

}  // namespace

void post_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    queue().posted.push_back(Posted{MSG{hwnd, message, wparam, lparam, GetTickCount(), POINT{0, 0}}, {}});
}

void post_key(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, const std::string& chars) {
    queue().posted.push_back(Posted{MSG{hwnd, message, wparam, lparam, GetTickCount(), POINT{0, 0}}, chars});
}

void post_message_first(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    queue().posted.push_front(Posted{MSG{hwnd, message, wparam, lparam, GetTickCount(), POINT{0, 0}}, {}});
}

bool has_posted_messages() { return !queue().posted.empty(); }

// Milliseconds until the next thing USER itself must do on time, or -1
// when nothing is due: the caret's next blink while one is shown. Without
// one the wait for input lasts until input comes, and an idle program
// never wakes.
int next_wake_timeout_ms() { return caret_ms_until_next_blink(); }

void pump_backend(bool wait) {
    if (!display::has_backend()) return;
    display::Event event;
    // What settle_screen held back comes first, one event at a pump.
    if (take_held_event(event)) return handle_event(event);
    if (wait) {
        present_all();
        if (display::backend().next_event(event, true, next_wake_timeout_ms())) handle_event(event);
        return;
    }
    while (display::backend().next_event(event, false)) handle_event(event);
}

bool take_menu_message(MSG* msg) {
    if (peek_queue(msg, 0, 0, 0, true, false)) return true;
    pump_backend(true);
    return peek_queue(msg, 0, 0, 0, true, false);
}

void reset_queue() { queue() = Queue{}; }

void set_message_pos(DWORD pos) { queue().last_pos = pos; }

}  // namespace user

using namespace user;

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    if (!msg) return FALSE;
    for (;;) {
        if (peek_queue(msg, hwnd, first, last, true)) return msg->message != WM_QUIT;
        pump_backend(true);
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    if (!msg) return FALSE;
    if (peek_queue(msg, hwnd, first, last, (remove & PM_REMOVE) != 0)) return TRUE;
    present_all();
    return FALSE;
}

BOOL WaitMessage() {
    MSG m;
    if (!peek_queue(&m, 0, 0, 0, false)) pump_backend(true);
    return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    JOURNAL("PostMessage", hwnd, message, wparam, static_cast<long>(lparam));
    if (hwnd && !find_window(hwnd)) return FALSE;
    post_message(hwnd, message, wparam, lparam);
    return TRUE;
}

void PostQuitMessage(int16_t code) {
    JOURNAL("PostQuitMessage", code);
    queue().quit = true;
    queue().quit_code = code;
}

LONG DispatchMessage(const MSG* msg) {
    if (!msg || !find_window(msg->hwnd) || show_again_if_asked(*msg)) return 0;
    return send_message(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProc(WNDPROC_FN proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return proc ? proc(hwnd, message, wparam, lparam) : 0;
}

namespace {

bool same_message(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time;
}

// The control characters of keys that type none on the desktop: Enter,
// Esc, Backspace, Tab and Ctrl+letter; for Alt+key the key's own letter.
int control_character(UINT message, int vk) {
    if (message == WM_KEYDOWN) {
        bool ctrl = key_state(VK_CONTROL) < 0;
        if (vk == VK_RETURN) return ctrl ? 10 : 13;
        if (vk == VK_ESCAPE) return 27;
        if (vk == VK_BACK) return ctrl ? 127 : 8;
        if (vk == VK_TAB && !ctrl) return 9;
        if (ctrl && vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
        return 0;
    }
    if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 'a';
    if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) return vk;
    return 0;
}

}  // namespace

// As in Windows, characters exist only where the program asks for them:
// the key message read last is turned into the characters the desktop
// typed with it, WM_SYSCHAR while Alt is held. A key the program handled
// itself (a menu's letter, a dialog's mnemonic) types nothing.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    UINT char_message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    const int vk = static_cast<int>(msg->wParam);
    queue().syschar_vk = char_message == WM_SYSCHAR ? vk : 0;
    // Ctrl+letter is that letter's control character whatever the layout
    // types on the key (Ctrl+Ч on a Russian keyboard is Ctrl+X, 24): Windows
    // makes it from the virtual key, so accelerators and Ctrl+C work.
    bool control_letter =
        char_message == WM_CHAR && vk >= 'A' && vk <= 'Z' && key_state(VK_CONTROL) < 0 && key_state(VK_MENU) >= 0;
    const Posted& key = queue().last_key;
    if (!control_letter && same_message(key.msg, *msg) && !key.chars.empty()) {
        std::string ansi = codepages::utf8_to_ansi(key.chars, true);
        if (!ansi.empty()) {
            for (auto c = ansi.rbegin(); c != ansi.rend(); ++c)
                post_message_first(msg->hwnd, char_message, static_cast<unsigned char>(*c), msg->lParam);
            return TRUE;
        }
        // A character the code page has no place for cannot be typed; with
        // Alt it is no typing but a menu's or a control's letter, and the
        // key's own Latin letter stands for it (Alt+Ф is Alt+F).
        if (char_message == WM_CHAR) {
            MessageBeep(0);
            return TRUE;
        }
    }
    int ch = control_character(msg->message, vk);
    if (!ch) return FALSE;
    post_message_first(msg->hwnd, char_message, static_cast<WPARAM>(ch), msg->lParam);
    return TRUE;
}

namespace user {

char syschar_key_letter() {
    int vk = queue().syschar_vk;
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9') return static_cast<char>(vk);
    return 0;
}

}  // namespace user

DWORD GetMessageTime() { return queue().last_time; }
DWORD GetMessagePos() { return queue().last_pos; }
