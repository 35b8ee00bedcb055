// The input room: the task's message queue (message_queue.cpp).
#pragma once

#include <string>

#include "platform/user/windows/window_tree.h"

namespace user {

// PostMessage without its journal entry; post_message_first puts the
// message before every other posted one.
void post_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void post_message_first(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// A key message with the characters (UTF-8) the desktop typed with it, for
// TranslateMessage.
void post_key(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, const std::string& chars);
void set_message_pos(DWORD pos);
bool has_posted_messages();
// Pumps the backend until it has no events left, turning them into
// messages; with `wait` it blocks for at least one, or until
// next_wake_timeout_ms() has passed.
void pump_backend(bool wait);
// Milliseconds until USER's next deadline of its own, -1 for none.
int next_wake_timeout_ms();
// The Latin letter or digit (lower case) of the key whose WM_SYSCHAR
// TranslateMessage made last, 0 for none: what Alt+key means where the
// character typed (another alphabet's) matches no mnemonic.
char syschar_key_letter();
// The menu loop's look at the queue: a posted or input message or the quit
// message, removed; it waits for the backend if there is none, and may
// still come back with nothing when an event made no message. It makes no
// WM_PAINT: the menu loop asks each waiting window itself.
bool take_menu_message(MSG* msg);

}  // namespace user
