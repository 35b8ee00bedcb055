// FILEOPENPROC, the File Open dialog: the user types a name or a pattern,
// walks drives and directories, or picks from the file list; the dialog
// ends only with an existing file, whose full path it leaves in g_filedb.
#include "dialog_library/dialog_helpers.h"
#include "dialog_library/file_dialogs.h"
#include "dialog_library/file_object.h"
#include "dialog_library/path_helpers.h"
#include "resources/pelldlg_ids.h"

namespace {

// The edit takes 80 characters; the OK command reads at most 79 of them,
// so that a backslash and a file specification still fit into `path`.
constexpr WORD NAME_LIMIT = 80;
constexpr int16_t DESCRIPTION_TAB_STOP = 60;

void list_descriptions_if_wanted(HWND dialog)
{
    if (g_filedb.description_type) g_filedb.list_descriptions(dialog);
}

void init_dialog(DIALOG_CLASS& dlg, CENTER_CLASS& center)
{
    if (g_filedb.launch_flags & DLG_CENTER) {
        center.remember_or_restore(dlg.dialog);
        center.center_over_parent();
    }
    if (g_filedb.caption[0]) dlg.set_caption(g_filedb.caption);
    copy_text(g_filedb.file_spec, sizeof g_filedb.file_spec, g_filedb.pattern);
    dlg.limit_text(ID_FILE_NAME, NAME_LIMIT);
    dlg.list_directories(ID_DIRECTORY_LIST, ID_DIRECTORY_TEXT, g_filedb.file_spec);
    // The directory text that this puts into the edit is replaced below.
    dlg.list_files(ID_FILE_LIST, ID_FILE_NAME, g_filedb.file_spec);
    if (g_filedb.description_type) {
        g_filedb.list_descriptions(dlg.dialog);
        dlg.list_set_tab_stop(ID_FILE_LIST, DESCRIPTION_TAB_STOP);
    }
    dlg.set_item_text(ID_FILE_NAME, lower_ascii(g_filedb.file_spec));
}

// Lists the drive, directory and pattern in `path`, which then holds only
// the pattern; it becomes the file specification and is shown in the edit.
// FALSE when the drive or directory does not exist.
BOOL list_place(DIALOG_CLASS& dlg)
{
    if (!dlg.list_directories(ID_DIRECTORY_LIST, ID_DIRECTORY_TEXT, g_filedb.path)) return FALSE;
    dlg.list_files(ID_FILE_LIST, 0, g_filedb.path);
    list_descriptions_if_wanted(dlg.dialog);
    copy_text(g_filedb.file_spec, sizeof g_filedb.file_spec, g_filedb.path);
    dlg.set_item_text(ID_FILE_NAME, lower_ascii(g_filedb.file_spec));
    return TRUE;
}

// The full path that OpenFile left in the reopen buffer becomes `path`.
BOOL take_full_path()
{
    return oem_path_to_ansi(g_filedb.reopen_buffer.szPathName, g_filedb.path, sizeof g_filedb.path);
}

void ok_command(DIALOG_CLASS& dlg)
{
    LPSTR path = g_filedb.path;
    dlg.get_item_text(ID_FILE_NAME, path, NAME_LIMIT);
    cut_at_blank(path);
    int typed_length = lstrlen(path);

    // 'c:' and 'sub\' name a place: the pattern in use goes with them.
    LPSTR last = AnsiPrev(path, path + typed_length);
    if (*last == '\\' || *last == ':') append_text(path, FILE_PATH_SIZE, g_filedb.file_spec);

    if (find_char(path, '*') || find_char(path, '?')) {
        if (!list_place(dlg)) MessageBeep(0);
        return;
    }

    // A plain name is tried as a directory first.
    char typed[FILE_PATH_SIZE];
    copy_text(typed, sizeof typed, path);
    if (append_text(path, FILE_PATH_SIZE, "\\") && append_text(path, FILE_PATH_SIZE, g_filedb.file_spec) &&
        list_place(dlg))
        return;
    copy_text(path, FILE_PATH_SIZE, typed);
    path[typed_length] = 0;

    if (g_filedb.open(path, OF_PARSE) == HFILE_ERROR || !take_full_path()) {
        MessageBeep(0);
        return;
    }
    // A name without extension is looked up with an empty one; no default
    // extension is added.
    if (!has_extension(path) && !append_text(path, FILE_PATH_SIZE, ".")) {
        MessageBeep(0);
        return;
    }
    if (g_filedb.open(path, OF_EXIST) == HFILE_ERROR || !take_full_path()) {
        MessageBeep(0);
        return;
    }
    dlg.end_dialog(1);
}

BOOL file_list_command(DIALOG_CLASS& dlg, WORD code)
{
    if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return FALSE;
    // A described entry is cut to the file specification's size here, and
    // to its name just below.
    dlg.select_from_list(ID_FILE_LIST, g_filedb.file_spec, sizeof g_filedb.file_spec);
    dlg.set_item_text(ID_FILE_NAME, cut_at_blank(g_filedb.file_spec));
    if (code == LBN_SELCHANGE)
        dlg.list_select(ID_DIRECTORY_LIST, -1);
    else
        dlg.press_button(IDOK);
    return TRUE;
}

BOOL directory_list_command(DIALOG_CLASS& dlg, WORD code)
{
    if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return FALSE;
    LPSTR path = g_filedb.path;
    if (!dlg.select_from_list(ID_DIRECTORY_LIST, path, FILE_PATH_SIZE)) return TRUE;
    append_text(path, FILE_PATH_SIZE, g_filedb.file_spec);
    if (code == LBN_SELCHANGE) {
        dlg.set_item_text(ID_FILE_NAME, path);
        dlg.list_select(ID_FILE_LIST, -1);
        return TRUE;
    }
    dlg.list_directories(ID_DIRECTORY_LIST, 0, path);
    dlg.list_files(ID_FILE_LIST, ID_DIRECTORY_TEXT, path);
    list_descriptions_if_wanted(dlg.dialog);
    dlg.set_item_text(ID_FILE_NAME, lower_ascii(g_filedb.file_spec));
    return TRUE;
}

BOOL command(DIALOG_CLASS& dlg, WORD id, WORD code, HWND control)
{
    switch (id) {
    case ID_FILE_NAME:
        // OK is enabled exactly while the edit holds text.
        if (code == EN_CHANGE) dlg.enable_ok(SendMessage(control, WM_GETTEXTLENGTH, 0, 0) != 0);
        return TRUE;
    case ID_FILE_LIST:
        return file_list_command(dlg, code);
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

BOOL FILEOPENPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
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
