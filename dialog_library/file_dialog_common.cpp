// The shared part of the File Open and File Save as dialogs: the message
// skeleton and the steps both take on g_filedb.
#include "dialog_library/file_dialog_common.h"

#include "dialog_library/file_object.h"
#include "dialog_library/path_helpers.h"
#include "resources/pelldlg_ids.h"

namespace {

// OpenFile's limit on a full name (its szPathName holds 127 characters).
constexpr int OPENFILE_NAME_LIMIT = sizeof(OFSTRUCT{}.szPathName) - 1;
// The longest 8.3 name: a name typed here ends up at most this long.
constexpr int LONGEST_DOS_NAME = 12;

// Whether the user was told in this dialog why names are refused here.
BOOL g_told_about_length = FALSE;

// Whether a plain name typed is refused because its full name would be
// longer than OpenFile takes: the current directory's full name with the
// 8.3 form of the name, which is no longer than the name or 12. A name
// with a directory of its own is not judged.
BOOL too_long_for_open_file(LPCSTR typed)
{
    OFSTRUCT probe;
    if (OpenFile("X", &probe, OF_PARSE) != 0) return TRUE;
    int directory = lstrlen(probe.szPathName) - 1;
    LPCSTR name = find_last_char(const_cast<LPSTR>(typed), '\\');
    name = name ? name + 1 : typed;
    if (name != typed || find_char(const_cast<LPSTR>(typed), ':')) return FALSE;  // not the directory probed
    int length = lstrlen(name);
    return directory + (length < LONGEST_DOS_NAME ? length : LONGEST_DOS_NAME) > OPENFILE_NAME_LIMIT;
}

void refuse_for_length(DIALOG_CLASS& dlg, int limit)
{
    if (g_told_about_length) {
        MessageBeep(0);
        return;
    }
    g_told_about_length = TRUE;
    char text[160];
    wsprintf(text, sizeof text,
             "The full names of files in this directory are too long: a file's full name may have at most %d "
             "characters. Choose a directory nearer the root.",
             limit);
    MessageBox(dlg.dialog, text, g_filedb.message_caption ? g_filedb.message_caption : "",
               MB_OK | MB_ICONEXCLAMATION);
}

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
    g_told_about_length = FALSE;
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

BOOL open_to_full_path(DIALOG_CLASS& dlg, UINT mode)
{
    if (g_filedb.open(g_filedb.path, mode) == HFILE_ERROR) {
        if (too_long_for_open_file(g_filedb.path))
            refuse_for_length(dlg, OPENFILE_NAME_LIMIT);
        else
            MessageBeep(0);
        return FALSE;
    }
    if (!take_full_path()) {
        refuse_for_length(dlg, FILE_PATH_SIZE - 1);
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
