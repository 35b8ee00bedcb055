// The print service's two exported callbacks. Neither knows which object
// started the job: both always work on g_printdb.
#include "dialog_library/dialog_helpers.h"
#include "dialog_library/print_db.h"
#include "resources/pelldlg_ids.h"

namespace {

const char NOW_PRINTING_FORMAT[] = "Now printing: %s";

}  // namespace

// GDI calls this while the job spools. It lets the program run meanwhile:
// every waiting message is dispatched (the Printing dialog's through
// IsDialogMessage, so its keyboard works) until the user asks to abort.
BOOL ABORTPROC(HDC hdc, int16_t code)
{
    MSG msg;
    while (!g_printdb.abort_requested() && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessage(g_printdb.get_dialog(), &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return !g_printdb.abort_requested();
}

// The Printing dialog. The Abort button, Esc and the system menu's Close
// all arrive as IDCANCEL; the dialog stays up until end_job destroys it.
BOOL PRINTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_INITDIALOG: {
            if (g_printdb.get_flags() & PRN_CENTER_DIALOG) {
                CENTER_CLASS center;
                center.remember_or_restore(dialog);
                center.center_over_parent();
            }
            // The whole name: STARTDOC cuts it only later.
            char text[sizeof NOW_PRINTING_FORMAT + PRINT_DOC_NAME_SIZE];
            wsprintf(text, sizeof text, NOW_PRINTING_FORMAT, g_printdb.get_doc_name());
            DIALOG_CLASS(dialog).set_item_text(ID_PRINTING_TEXT, text);
            return TRUE;
        }
        case WM_COMMAND:
            if (wParam == IDCANCEL) {
                g_printdb.request_abort();
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}
