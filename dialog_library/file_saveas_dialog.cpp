// FILESAVEASPROC, the File Save as dialog: the typed name is completed with
// the pattern's extension; an existing writable file ends the dialog with
// 2, a new one is created empty and ends it with 1. The description variant
// also takes a description of up to 40 characters.
#include "dialog_library/dialog_helpers.h"
#include "dialog_library/file_dialog_common.h"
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
    place_and_title(dlg, center);
    // A name left by an earlier dialog is proposed, else the pattern.
    if (!g_filedb.file_spec[0]) copy_text(g_filedb.file_spec, sizeof g_filedb.file_spec, g_filedb.pattern);
    show_file_spec(dlg);
    copy_text(g_filedb.file_spec, sizeof g_filedb.file_spec, g_filedb.pattern);
    dlg.list_directories(ID_DIRECTORY_LIST, ID_DIRECTORY_TEXT, g_filedb.file_spec);
    dlg.limit_text(ID_FILE_NAME, NAME_LIMIT);
    if (g_filedb.description_type) {
        dlg.limit_text(ID_DESCRIPTION, DESCRIPTION_LIMIT);
        if (g_filedb.description[0]) dlg.set_item_text(ID_DESCRIPTION, g_filedb.description);
    }
}

// The typed text is used as it stands: not cut at a blank, and patterns or
// directory names get no special treatment.
void ok_command(DIALOG_CLASS& dlg)
{
    LPSTR path = g_filedb.path;
    dlg.get_item_text(ID_FILE_NAME, path, NAME_LIMIT);
    // The default extension is the pattern after its first character. It
    // goes onto the name as typed, before the name is looked up, so that a
    // long name completed is that long name's file (or a new one), never
    // the alias of the entry the bare name is.
    if (!add_default_extension(g_filedb.pattern[0] ? g_filedb.pattern + 1 : "")) return;
    if (!open_to_full_path(dlg, OF_PARSE)) return;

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
    if (!is_list_pick(code)) return FALSE;
    if (!take_directory_selection(dlg)) return TRUE;
    LPSTR path = g_filedb.path;
    if (code == LBN_SELCHANGE) {
        dlg.set_item_text(ID_FILE_NAME, lower_ascii(path));
        return TRUE;
    }
    dlg.list_directories(ID_DIRECTORY_LIST, ID_DIRECTORY_TEXT, path);
    show_file_spec(dlg);
    return TRUE;
}

// The plain and the description templates have no file list.
const FILE_DIALOG_STEPS SAVEAS_STEPS = {init_dialog, ok_command, nullptr, directory_list_command};

}  // namespace

BOOL FILESAVEASPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    return run_file_dialog_message(SAVEAS_STEPS, dialog, message, wparam, lparam);
}
