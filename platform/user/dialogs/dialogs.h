// The dialogs room: what the dialog manager keeps per dialog window, the
// dialog keyboard's focus moves, and the four pictures a message box shows
// beside its text (MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION,
// MB_ICONASTERISK), 32 x 32 pixels.
#pragma once

#include "platform/user/windows/window_tree.h"

namespace user {

void register_dialog_class();

struct DialogState : ExtraState {
    DLGPROC proc = nullptr;
    HFONT font = 0;
    bool owns_font = false;
    bool ended = false;
    int result = 0;
    WORD default_id = IDOK;
    HWND saved_focus = 0;
    HWND seen_focus = 0;  // the focus when the default button was last matched to it
    LPARAM param = 0;
};

DialogState* dialog_state(HWND dialog);
UINT dialog_code(HWND control, const MSG* msg);
// Gives a control the focus as the dialog manager does: an edit's whole
// text is selected; a radio button group hands the focus to its checked one.
void focus_control(HWND dialog, HWND control);
// Makes the push button with the focus the default one, or gives the
// default back to the dialog's default id when the focus is elsewhere.
void sync_default_button(HWND dialog);

constexpr int message_box_icon_size = 32;

// Draws the picture for the MB_ICONMASK bits of `style` with its top left
// corner at (x, y); draws nothing for a style without an icon.
void draw_message_box_icon(HDC hdc, int x, int y, UINT style);


}  // namespace user
