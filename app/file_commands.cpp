// The File menu's Open, Save and Save as commands: they set up g_filedb,
// run the file dialogs and move the results state. A dialog that cannot be
// created (-1) counts as a cancel: g_filedb still names an earlier file.
#include "app/file_commands.h"

#include "app/dice.h"
#include "app/main_window.h"
#include "app/results_file.h"
#include "dialog_library/file_object.h"
#include "dialog_library/path_helpers.h"

namespace {

const char FILE_PATTERN[] = "*.vrl";

void prepare_dialog(LPCSTR caption)
{
    copy_text(g_filedb.caption, sizeof g_filedb.caption, caption);
    copy_text(g_filedb.pattern, sizeof g_filedb.pattern, FILE_PATTERN);
}

}  // namespace

void file_open_command(HWND hwnd)
{
    prepare_dialog("File Open");
    if (g_filedb.run_file_open_dialog(hwnd, DLG_CENTER) <= 0) return;
    // Unsaved results are replaced without a question.
    g_results_state = read_results(hwnd) ? RESULTS_SAVED : RESULTS_NONE;
    repaint_main_window(hwnd);
}

// Save always asks for the name: it never writes silently to the file
// last used.
void file_save_command(HWND hwnd)
{
    if (g_results_state == RESULTS_UNSAVED) file_save_as_command(hwnd);
}

void file_save_as_command(HWND hwnd)
{
    if (g_results_state == RESULTS_NONE) return;
    prepare_dialog("File Save as");
    g_filedb.file_spec[0] = 0;
    int16_t chosen = g_filedb.run_file_saveas_dialog(hwnd, DLG_CENTER);
    if (chosen <= 0) return;
    // 2: the file exists, and the writer asks before replacing it.
    if (write_results(hwnd, chosen == 2 ? 2 : 0)) g_results_state = RESULTS_SAVED;
    // No repaint: the picture does not change.
}
