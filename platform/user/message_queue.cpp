// The task's message queue: posted and input messages in order, then the
// quit message, then synthesized WM_PAINT for windows with an update
// region; SendMessage calls the window procedure directly.
#include <deque>

#include "platform/kernel/journal.h"
#include "platform/user/window_manager.h"

namespace user {
namespace {

struct Queue {
    std::deque<MSG> posted;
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
        if (!matches(*it, filter, first, last)) continue;
        *out = *it;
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
// where a menu loop reads it directly, as Windows' input queue does.
bool look(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    for (;;) {
        if (take_posted(msg, filter, first, last, remove)) return true;
        display::Event event;
        if (!display::has_backend() || !display::backend().next_event(event, false)) break;
        handle_event(event);
    }
    if (queue().quit && (first == 0 || (WM_QUIT >= first && WM_QUIT <= last))) {
        *msg = MSG{0, WM_QUIT, static_cast<WPARAM>(queue().quit_code), 0, GetTickCount(), POINT{0, 0}};
        if (remove) queue().quit = false;
        return true;
    }
    if ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last))
        if (take_paint(msg, filter)) return true;
    return false;
}

}  // namespace

LRESULT send(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, message, wparam, lparam);
}

void post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    queue().posted.push_back(MSG{hwnd, message, wparam, lparam, GetTickCount(), POINT{0, 0}});
}

void post_front(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    queue().posted.push_front(MSG{hwnd, message, wparam, lparam, GetTickCount(), POINT{0, 0}});
}

bool has_posted_messages() { return !queue().posted.empty(); }

void pump_backend(bool wait) {
    if (!display::has_backend()) return;
    display::Event event;
    if (wait) {
        present_all();
        if (display::backend().next_event(event, true)) handle_event(event);
        return;
    }
    while (display::backend().next_event(event, false)) handle_event(event);
}

void reset_queue() { queue() = Queue{}; }

void set_message_pos(DWORD pos) { queue().last_pos = pos; }

}  // namespace user

using namespace user;

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    if (!msg) return FALSE;
    for (;;) {
        if (look(msg, hwnd, first, last, true)) return msg->message != WM_QUIT;
        pump_backend(true);
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    if (!msg) return FALSE;
    if (look(msg, hwnd, first, last, (remove & PM_REMOVE) != 0)) return TRUE;
    present_all();
    return FALSE;
}

BOOL WaitMessage() {
    MSG m;
    if (!look(&m, 0, 0, 0, false)) pump_backend(true);
    return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    JOURNAL("PostMessage", hwnd, message, wparam, static_cast<long>(lparam));
    if (hwnd && !find(hwnd)) return FALSE;
    post(hwnd, message, wparam, lparam);
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    JOURNAL("SendMessage", hwnd, message, wparam, static_cast<long>(lparam));
    return send(hwnd, message, wparam, lparam);
}

void PostQuitMessage(int16_t code) {
    JOURNAL("PostQuitMessage", code);
    queue().quit = true;
    queue().quit_code = code;
}

LONG DispatchMessage(const MSG* msg) {
    if (!msg || !find(msg->hwnd)) return 0;
    return send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProc(WNDPROC_FN proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return proc ? proc(hwnd, message, wparam, lparam) : 0;
}

// Characters come from the desktop's text input as WM_CHAR already; what
// TranslateMessage adds are the control characters that no text event
// carries (Enter, Esc, Backspace, Tab, Ctrl+letter) and WM_SYSCHAR for
// Alt+key.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    int vk = msg->wParam;
    if (msg->message == WM_KEYDOWN) {
        int ch = 0;
        bool ctrl = key_state(VK_CONTROL) < 0;
        if (vk == VK_RETURN) ch = ctrl ? 10 : 13;
        else if (vk == VK_ESCAPE) ch = 27;
        else if (vk == VK_BACK) ch = ctrl ? 127 : 8;
        else if (vk == VK_TAB && !ctrl) ch = 9;
        else if (ctrl && vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 1;
        if (!ch) return FALSE;
        post_front(msg->hwnd, WM_CHAR, static_cast<WPARAM>(ch), msg->lParam);
        return TRUE;
    }
    if (msg->message == WM_SYSKEYDOWN) {
        int ch = 0;
        if (vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 'a';
        else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) ch = vk;
        if (!ch) return FALSE;
        post_front(msg->hwnd, WM_SYSCHAR, static_cast<WPARAM>(ch), msg->lParam);
        return TRUE;
    }
    return FALSE;
}

DWORD GetMessageTime() { return queue().last_time; }
DWORD GetMessagePos() { return queue().last_pos; }
