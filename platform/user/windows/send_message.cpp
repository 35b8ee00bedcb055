// A message sent is the window procedure called at once, no queue between:
// the window tree's own, so that creating, showing and destroying windows
// need nothing of the queue. Those who follow the tree from outside (the
// accessibility bridge) hear of it after the procedure returned.
#include "platform/kernel/journal.h"
#include "platform/user/message_observer.h"
#include "platform/user/windows/window_tree.h"

namespace user {
namespace {

MessageObserver* g_observer = nullptr;

}  // namespace

void set_message_observer(MessageObserver* observer) { g_observer = observer; }

LRESULT send_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(hwnd);
    if (!w || !w->proc) return 0;
    LRESULT result = w->proc(hwnd, message, wparam, lparam);
    if (g_observer) g_observer->handled(hwnd, message, wparam, lparam);
    return result;
}

}  // namespace user

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    JOURNAL("SendMessage", hwnd, message, wparam, static_cast<long>(lparam));
    return user::send_message(hwnd, message, wparam, lparam);
}
