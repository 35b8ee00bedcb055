// The caret's side of USER: what the queue, painting and the window tree
// tell it, and how long the queue may wait before it next blinks.
#pragma once

#include "platform/win16/user.h"

namespace user {

// Milliseconds until the caret next blinks (0: it is due), or -1 when no
// caret is shown: the longest the queue may wait without it stopping.
int caret_ms_until_next_blink();
// Blinks the caret when its time has come; the queue calls it each time
// it looks for messages.
void caret_blink_if_due();

// BeginPaint hides the caret of the window it paints and EndPaint shows it
// again, so that the paint neither draws over it nor is spoilt by it.
void caret_hide_for_paint(HWND hwnd);
void caret_show_after_paint(HWND hwnd);
// A window going away takes its caret with it.
void caret_window_destroyed(HWND hwnd);
// The desktop gave the keyboard to another program (false) or back to one
// of ours (true). Meanwhile the caret neither shows nor blinks, as a
// Windows caret went with the focus, and the queue need not wake for it.
void caret_desktop_keyboard(bool ours);

// Tests: from `milliseconds` on the caret's clock stands still and moves
// only when the test moves it; a negative value gives the real clock back.
void set_caret_clock(long long milliseconds);
long long caret_clock();

}  // namespace user
