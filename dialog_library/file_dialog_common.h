// What the File Open and File Save as dialogs share: one dialog procedure
// skeleton that hands each control to the dialog's own steps, and the small
// steps both take, each dialog calling them in its own order.
#pragma once

#include "dialog_library/dialog_helpers.h"
#include "platform/win16.h"

// One file dialog's own handling; a null list handler leaves that list's
// notifications unhandled (FALSE), as for a control the template lacks.
struct FILE_DIALOG_STEPS {
    void (*init_dialog)(DIALOG_CLASS& dlg, CENTER_CLASS& center);
    void (*ok_command)(DIALOG_CLASS& dlg);
    BOOL (*file_list_command)(DIALOG_CLASS& dlg, WORD code);
    BOOL (*directory_list_command)(DIALOG_CLASS& dlg, WORD code);
};

// The dialog procedure both file dialogs run: WM_INITDIALOG and WM_COMMAND
// go to `steps`; the name edit enables OK exactly while it holds text, and
// Cancel ends the dialog.
BOOL run_file_dialog_message(const FILE_DIALOG_STEPS& steps, HWND dialog, UINT message, WPARAM wparam,
                             LPARAM lparam);

// Centres the dialog over its parent when it was launched so, and shows the
// program's caption when there is one.
void place_and_title(DIALOG_CLASS& dlg, CENTER_CLASS& center);
// The file specification, lower-cased, into the name edit.
void show_file_spec(DIALOG_CLASS& dlg);
// Whether a list notification is one the dialogs act on.
BOOL is_list_pick(WORD code);
// The directory list's selection followed by the file specification into
// g_filedb.path; FALSE when nothing usable is selected.
BOOL take_directory_selection(DIALOG_CLASS& dlg);

// The full path that OpenFile left in the reopen buffer becomes
// g_filedb.path; FALSE, the path untouched, when it does not fit.
BOOL take_full_path();
// OpenFile on g_filedb.path with `mode`, whose full path then replaces it;
// a failure of either gives FALSE after a beep, or, the first time in a
// dialog that the full name is too long to be taken, after a message box
// that says so and names the limit.
BOOL open_to_full_path(DIALOG_CLASS& dlg, UINT mode);
// Appends `extension` to g_filedb.path when its name has none; beeps and
// gives FALSE when that does not fit.
BOOL add_missing_extension(LPCSTR extension);
// The same for a name as the user typed it, where a trailing dot (an
// empty extension to DOS) gives way to `extension` as well.
BOOL add_default_extension(LPCSTR extension);
