// The input room: the desktop's events turned into messages, focus,
// activation, mouse capture and the key state (input.cpp), and the
// desktop's reports on a top-level window (desktop_reports.cpp). Above the
// windows room; what the menus do for it goes through room_hooks.h.
#pragma once

#include "platform/user/windows/window_tree.h"

namespace user {

void handle_event(const display::Event& event);
// The desktop's reports on a top-level window but the mouse's (close,
// resize, move, minimise, maximise, restore, focus, expose).
void handle_desktop_report(Window& top, const display::Event& event);
// True for the message that follows the close of a window whose native
// window another program destroyed: DispatchMessage hands it here, and
// the window is shown again if the close left it.
bool show_again_if_asked(const MSG& msg);
// While a modal dialog runs its owner is disabled: input that reaches it
// activates the dialog instead (and beeps, unless told not to).
void refuse_input(Window& top, bool beep = true);
// The desktop took the keyboard away: no key is held any more.
void forget_held_keys();
// The desktop gave `window` the keyboard, or took it away.
void keyboard_given(display::NativeId window);
void keyboard_taken(display::NativeId window);
// Input's hold on a destroyed window let go (focus, capture, the active
// window passed on).
void on_window_destroyed(HWND hwnd);
// Input's part of the windows room's hooks (room_hooks.h).
void install_input_hooks();

void set_key_state(int vk, bool down);
int16_t key_state(int vk);
// Alt pressed and released with no other key between: it opens the menu
// bar (DefWindowProc); any other key or a move of the window forgets it.
bool alt_alone();
void set_alt_alone(bool alone);

}  // namespace user
