// The shared part of the File Open and File Save as dialogs: the message
// skeleton and the steps both take on g_filedb.
#include "dialog_library/file_dialog_common.h"

#include "dialog_library/file_object.h"
#include "dialog_library/path_helpers.h"
#include "resources/pelldlg_ids.h"

namespace {

BOOL command(const FILE_DIALOG_STEPS& steps, DIALOG_CLASS& dlg, WORD id, WORD code, HWND control)
{
    switch (id) {
    case ID_FILE_NAME:
        // OK is enabled exactly while the edit holds text.
        if (code == EN_CHANGE) dlg.enable_ok(SendMessage(control, WM_GETTEXTLENGTH, 0, 0) != 0);
        return TRUE;
    case ID_FILE_LIST:
        return steps.file_list_command ? steps.file_list_command(dlg, code) : FALSE;
    case ID_DIRECTORY_LIST:
        return steps.directory_list_command ? steps.directory_list_command(dlg, code) : FALSE;
    case IDOK:
        steps.ok_command(dlg);
        return TRUE;
    case IDCANCEL:
        dlg.cancel_dialog();
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

BOOL run_file_dialog_message(const FILE_DIALOG_STEPS& steps, HWND dialog, UINT message, WPARAM wparam,
                             LPARAM lparam)
{
    DIALOG_CLASS dlg(dialog);
    CENTER_CLASS center;
    switch (message) {
    case WM_INITDIALOG:
        steps.init_dialog(dlg, center);
        return TRUE;
    case WM_COMMAND:
        return command(steps, dlg, wparam, HIWORD(lparam), static_cast<HWND>(LOWORD(lparam)));
    default:
        return FALSE;
    }
}

void place_and_title(DIALOG_CLASS& dlg, CENTER_CLASS& center)
{
    if (g_filedb.launch_flags & DLG_CENTER) {
        center.remember_or_restore(dlg.dialog);
        center.center_over_parent();
    }
    if (g_filedb.caption[0]) dlg.set_caption(g_filedb.caption);
}

void show_file_spec(DIALOG_CLASS& dlg)
{
    dlg.set_item_text(ID_FILE_NAME, lower_ascii(g_filedb.file_spec));
}

BOOL is_list_pick(WORD code)
{
    return code == LBN_SELCHANGE || code == LBN_DBLCLK;
}

BOOL take_directory_selection(DIALOG_CLASS& dlg)
{
    if (!dlg.select_from_list(ID_DIRECTORY_LIST, g_filedb.path, FILE_PATH_SIZE)) return FALSE;
    append_text(g_filedb.path, FILE_PATH_SIZE, g_filedb.file_spec);
    return TRUE;
}

BOOL take_full_path()
{
    return oem_path_to_ansi(g_filedb.reopen_buffer.szPathName, g_filedb.path, sizeof g_filedb.path);
}

BOOL open_to_full_path(UINT mode)
{
    if (g_filedb.open(g_filedb.path, mode) == HFILE_ERROR || !take_full_path()) {
        MessageBeep(0);
        return FALSE;
    }
    return TRUE;
}

BOOL add_missing_extension(LPCSTR extension)
{
    if (has_extension(g_filedb.path) || append_text(g_filedb.path, FILE_PATH_SIZE, extension)) return TRUE;
    MessageBeep(0);
    return FALSE;
}

BOOL add_default_extension(LPCSTR extension)
{
    LPSTR path = g_filedb.path;
    int length = lstrlen(path);
    if (length > 0 && *AnsiPrev(path, path + length) == '.') {
        LPSTR name = find_last_char(path, '\\');
        name = name ? AnsiNext(name) : path;
        // Only a dot that ends a name of its own: "." and ".." are places.
        if (find_char(name, '.') == path + length - 1 && name != path + length - 1) path[length - 1] = 0;
    }
    return add_missing_extension(extension);
}
