// What the dialog manager keeps per dialog window.
#pragma once

#include "platform/user/window_manager.h"

namespace user {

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

}  // namespace user
