// The dialog manager's inside, for the parts of the platform that build
// dialogs of their own (message boxes, the common print dialogs).
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/resources.h"
#include "platform/win16/user.h"

namespace user {

// What DlgDirList would list for `spec` (a pattern, after a directory or
// in the current one) with `attributes`, in a list box's order; false when
// the directory cannot be read. Changes no current directory (CB_DIR).
bool directory_entries(const char* spec, UINT attributes, std::vector<std::string>& out);

// Creates a dialog from a template in memory: a top-level window of the
// dialog class, its controls, WM_SETFONT to each, WM_INITDIALOG with
// `param`, and the initial focus. Returns 0 when it cannot be made.
HWND create_dialog(const resources::Dialog& tpl, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param);

// Runs a dialog modally: the owner is disabled while it runs; returns the
// value given to EndDialog, or -1 when the dialog cannot be created.
int run_modal_dialog(const resources::Dialog& tpl, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param);

// The font a dialog's controls use, and the dialog base units of a font
// (LOWORD horizontal, HIWORD vertical), as GetDialogBaseUnits gives them
// for the system font.
HFONT dialog_font(HWND dialog);
LONG base_units_of_font(HFONT font);

// WM_CTLCOLOR's lParam high word.
enum : WORD {
    CTLCOLOR_MSGBOX = 0,
    CTLCOLOR_EDIT = 1,
    CTLCOLOR_LISTBOX = 2,
    CTLCOLOR_BTN = 3,
    CTLCOLOR_DLG = 4,
    CTLCOLOR_SCROLLBAR = 5,
    CTLCOLOR_STATIC = 6,
};

// Asks the parent for a control's colours (WM_CTLCOLOR): sets the DC's
// text and background colours and returns the background brush.
HBRUSH control_colors(HWND control, HDC hdc, WORD kind);

}  // namespace user
