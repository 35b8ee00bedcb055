// The clipboard's side of USER: what the window tree tells it.
#pragma once

#include "platform/win16/user.h"

namespace user {

// A window going away owns the clipboard no longer, and a clipboard it
// left open is closed.
void clipboard_window_destroyed(HWND hwnd);

}  // namespace user
