// FILESAVEASPROC, the File Save as dialog: the typed name is completed with
// the pattern's extension; an existing writable file ends the dialog with
// 2, a new one is created empty and ends it with 1. The description variant
// also takes a description of up to 40 characters.
#include "dialog_library/dialog_helpers.h"
#include "dialog_library/file_dialogs.h"
#include "dialog_library/file_object.h"
#include "dialog_library/path_helpers.h"
#include "resources/pelldlg_ids.h"

namespace {

constexpr WORD NAME_LIMIT = 80;
constexpr WORD DESCRIPTION_LIMIT = FILE_DESCRIPTION_SIZE - 1;

enum : int16_t {
    NEW_FILE = 1,
    EXISTING_FILE = 2,
};

void init_dialog(DIALOG_CLASS& dlg, CENTER_CLASS& center)
{
    if (g_filedb.launch_flags & DLG_CENTER) {
        center.remember_or_restore(dlg.dialog);
        center.center_over_parent();
    }
    if (g_filedb.caption[0]) dlg.set_caption(g_filedb.caption);
    // A name left by an earlier dialog is proposed, else the pattern.
    if (!g_filedb.file_spec[0]) copy_text(g_filedb.file_spec, sizeof g_filedb.file_spec, g_filedb.pattern);
    dlg.set_item_text(ID_FILE_NAME, lower_ascii(g_filedb.file_spec));
    copy_text(g_filedb.file_spec, sizeof g_filedb.file_spec, g_filedb.pattern);
    dlg.list_directories(ID_DIRECTORY_LIST, ID_DIRECTORY_TEXT, g_filedb.file_spec);
    dlg.limit_text(ID_FILE_NAME, NAME_LIMIT);
    if (g_filedb.description_type) {
        dlg.limit_text(ID_DESCRIPTION, DESCRIPTION_LIMIT);
        if (g_filedb.description[0]) dlg.set_item_text(ID_DESCRIPTION, g_filedb.description);
    }
}

BOOL take_full_path()
{
    return oem_path_to_ansi(g_filedb.reopen_buffer.szPathName, g_filedb.path, sizeof g_filedb.path);
}

// The typed text is used as it stands: not cut at a blank, and patterns or
// directory names get no special treatment.
void ok_command(DIALOG_CLASS& dlg)
{
    LPSTR path = g_filedb.path;
    dlg.get_item_text(ID_FILE_NAME, path, NAME_LIMIT);
    if (g_filedb.open(path, OF_PARSE) == HFILE_ERROR || !take_full_path()) {
        MessageBeep(0);
        return;
    }
    // The default extension is the pattern after its first character.
    if (!has_extension(path) && g_filedb.pattern[0] && !append_text(path, FILE_PATH_SIZE, g_filedb.pattern + 1)) {
        MessageBeep(0);
        return;
    }

    int16_t result;
    if (g_filedb.open(path, OF_EXIST | OF_WRITE) != HFILE_ERROR)
        result = EXISTING_FILE;
    else if (g_filedb.open(path, OF_EXIST | OF_CREATE) != HFILE_ERROR)
        result = NEW_FILE;
    else {
        // An existing read-only file, or a missing directory.
        MessageBeep(0);
        return;
    }
    if (!take_full_path()) {
        MessageBeep(0);
        return;
    }
    // The plain template has no description edit; the description is then
    // left as it was.
    if (g_filedb.description_type)
        dlg.get_item_text(ID_DESCRIPTION, g_filedb.description, sizeof g_filedb.description);
    dlg.end_dialog(result);
}

BOOL directory_list_command(DIALOG_CLASS& dlg, WORD code)
{
    if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return FALSE;
    LPSTR path = g_filedb.path;
    if (!dlg.select_from_list(ID_DIRECTORY_LIST, path, FILE_PATH_SIZE)) return TRUE;
    append_text(path, FILE_PATH_SIZE, g_filedb.file_spec);
    if (code == LBN_SELCHANGE) {
        dlg.set_item_text(ID_FILE_NAME, lower_ascii(path));
        return TRUE;
    }
    dlg.list_directories(ID_DIRECTORY_LIST, ID_DIRECTORY_TEXT, path);
    dlg.set_item_text(ID_FILE_NAME, lower_ascii(g_filedb.file_spec));
    return TRUE;
}

BOOL command(DIALOG_CLASS& dlg, WORD id, WORD code, HWND control)
{
    switch (id) {
    case ID_FILE_NAME:
        if (code == EN_CHANGE) dlg.enable_ok(SendMessage(control, WM_GETTEXTLENGTH, 0, 0) != 0);
        return TRUE;
    case ID_DIRECTORY_LIST:
        return directory_list_command(dlg, code);
    case IDOK:
        ok_command(dlg);
        return TRUE;
    case IDCANCEL:
        dlg.cancel_dialog();
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

BOOL FILESAVEASPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    DIALOG_CLASS dlg(dialog);
    CENTER_CLASS center;
    switch (message) {
    case WM_INITDIALOG:
        init_dialog(dlg, center);
        return TRUE;
    case WM_COMMAND:
        return command(dlg, wparam, HIWORD(lparam), static_cast<HWND>(LOWORD(lparam)));
    default:
        return FALSE;
    }
}
