// FILEOPENPROC, the File Open dialog: the user types a name or a pattern,
// walks drives and directories, or picks from the file list; the dialog
// ends only with an existing file, whose full path it leaves in g_filedb.
#include "dialog_library/dialog_helpers.h"
#include "dialog_library/file_dialog_common.h"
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
    place_and_title(dlg, center);
    copy_text(g_filedb.file_spec, sizeof g_filedb.file_spec, g_filedb.pattern);
    dlg.limit_text(ID_FILE_NAME, NAME_LIMIT);
    dlg.list_directories(ID_DIRECTORY_LIST, ID_DIRECTORY_TEXT, g_filedb.file_spec);
    // The directory text that this puts into the edit is replaced below.
    dlg.list_files(ID_FILE_LIST, ID_FILE_NAME, g_filedb.file_spec);
    if (g_filedb.description_type) {
        g_filedb.list_descriptions(dlg.dialog);
        dlg.list_set_tab_stop(ID_FILE_LIST, DESCRIPTION_TAB_STOP);
    }
    show_file_spec(dlg);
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
    show_file_spec(dlg);
    return TRUE;
}

void ok_command(DIALOG_CLASS& dlg)
{
    LPSTR path = g_filedb.path;
    dlg.get_item_text(ID_FILE_NAME, path, NAME_LIMIT);
    // Kept in the case it was typed in: of Linux names that differ only in
    // case, the one typed is the one opened.
    end_at_blank(path);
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

    // A name without extension is looked up with an empty one; no default
    // extension is added.
    if (open_to_full_path(dlg, OF_PARSE) && add_missing_extension(".") && open_to_full_path(dlg, OF_EXIST))
        dlg.end_dialog(1);
}

BOOL file_list_command(DIALOG_CLASS& dlg, WORD code)
{
    if (!is_list_pick(code)) return FALSE;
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
    if (!is_list_pick(code)) return FALSE;
    if (!take_directory_selection(dlg)) return TRUE;
    LPSTR path = g_filedb.path;
    if (code == LBN_SELCHANGE) {
        dlg.set_item_text(ID_FILE_NAME, path);
        dlg.list_select(ID_FILE_LIST, -1);
        return TRUE;
    }
    dlg.list_directories(ID_DIRECTORY_LIST, 0, path);
    dlg.list_files(ID_FILE_LIST, ID_DIRECTORY_TEXT, path);
    list_descriptions_if_wanted(dlg.dialog);
    show_file_spec(dlg);
    return TRUE;
}

const FILE_DIALOG_STEPS OPEN_STEPS = {init_dialog, ok_command, file_list_command, directory_list_command};

}  // namespace

BOOL FILEOPENPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    return run_file_dialog_message(OPEN_STEPS, dialog, message, wparam, lparam);
}
