// The four pictures a message box shows beside its text (MB_ICONHAND,
// MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK), 32 x 32 pixels.
#pragma once

#include "platform/win16/user.h"

namespace user {

constexpr int message_box_icon_size = 32;

// Draws the picture for the MB_ICONMASK bits of `style` with its top left
// corner at (x, y); draws nothing for a style without an icon.
void draw_message_box_icon(HDC hdc, int x, int y, UINT style);

}  // namespace user
