// DIALOG_CLASS: one Windows call per operation, always on the dialog's own
// handle, so that the dialog procedures read as what they do.
#include "dialog_library/dialog_helpers.h"

// Wraps a borrowed window handle: nothing here creates or destroys the dialog, so objects can be
// made afresh for each message. Control operations address a control by its id, mostly through
// send_item_message, and results come back as Windows gives them except where the list helpers
// narrow or check them.
DIALOG_CLASS::DIALOG_CLASS(HWND dialog) : dialog(dialog) {}

void DIALOG_CLASS::set_caption(LPCSTR text)
{
    SetWindowText(dialog, text);
}

LRESULT DIALOG_CLASS::send_command(WORD id, WORD low, WORD high)
{
    // The low word carries the control's handle and the high word the notification code, the
    // layout run_file_dialog_message unpacks.
    return SendMessage(dialog, WM_COMMAND, id, MAKELONG(low, high));
}

void DIALOG_CLASS::press_button(WORD id)
{
    // SendMessage returns only after the dialog procedure has handled the command, so a
    // double-click in the file list runs the whole OK step before this returns.
    send_command(id, 0, 0);
}

HWND DIALOG_CLASS::get_item(int16_t id)
{
    return GetDlgItem(dialog, id);
}

void DIALOG_CLASS::enable_item(int16_t id, BOOL enable)
{
    EnableWindow(get_item(id), enable ? TRUE : FALSE);
}

void DIALOG_CLASS::enable_ok(BOOL enable)
{
    enable_item(IDOK, enable);
}

void DIALOG_CLASS::set_item_text(int16_t id, LPCSTR text)
{
    SetDlgItemText(dialog, id, text);
}

int DIALOG_CLASS::get_item_text(int16_t id, LPSTR buffer, int count)
{
    return GetDlgItemText(dialog, id, buffer, count);
}

LRESULT DIALOG_CLASS::send_item_message(int16_t id, UINT message, WPARAM wparam, LPARAM lparam)
{
    return SendDlgItemMessage(dialog, id, message, wparam, lparam);
}

void DIALOG_CLASS::limit_text(int16_t id, WORD count)
{
    send_item_message(id, EM_LIMITTEXT, count, 0);
}

int16_t DIALOG_CLASS::list_count(int16_t id)
{
    // LB_ERR stays -1 after narrowing, so a loop counting up to it runs zero times.
    return static_cast<int16_t>(send_item_message(id, LB_GETCOUNT));
}

void DIALOG_CLASS::list_get_text(int16_t id, int16_t index, LPSTR buffer, UINT capacity)
{
    if (capacity == 0) return;
    buffer[0] = 0;
    // LB_GETTEXT knows no buffer size: the length is asked first.
    LRESULT length = send_item_message(id, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    // Equality is refused too, to keep a byte for the NUL: with capacity 82, length 81 is copied
    // and 82 leaves the text empty.
    if (length < 0 || static_cast<UINT>(length) >= capacity) return;
    LRESULT copied = send_item_message(id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    buffer[copied >= 0 && copied <= length ? copied : 0] = 0;
}

void DIALOG_CLASS::list_delete(int16_t id, int16_t index)
{
    send_item_message(id, LB_DELETESTRING, static_cast<WPARAM>(index));
}

void DIALOG_CLASS::list_insert(int16_t id, int16_t index, LPCSTR text)
{
    send_item_message(id, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
}

void DIALOG_CLASS::list_select(int16_t id, int16_t index)
{
    send_item_message(id, LB_SETCURSEL, static_cast<WPARAM>(index));
}

void DIALOG_CLASS::list_set_tab_stops(int16_t id, WORD count, const int16_t* stops)
{
    send_item_message(id, LB_SETTABSTOPS, count, reinterpret_cast<LPARAM>(stops));
}

void DIALOG_CLASS::list_set_tab_stop(int16_t id, int16_t stop)
{
    // The address of the parameter suffices because the message is handled before this returns. A
    // single stop sets the spacing: 60 gives stops at 60, 120 and so on.
    list_set_tab_stops(id, 1, &stop);
}

int DIALOG_CLASS::list_directories(int16_t list, int16_t path_control, LPSTR path_and_pattern)
{
    // DDL_EXCLUSIVE keeps ordinary files out of the list.
    return DlgDirList(dialog, path_and_pattern, list, path_control, DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY);
}

int DIALOG_CLASS::list_files(int16_t list, int16_t path_control, LPSTR path_and_pattern)
{
    return DlgDirList(dialog, path_and_pattern, list, path_control, DDL_READWRITE);
}

BOOL DIALOG_CLASS::select_from_list(int16_t list, LPSTR buffer, UINT capacity)
{
    return DlgDirSelectEx(dialog, buffer, static_cast<int>(capacity), list);
}

void DIALOG_CLASS::end_dialog(int16_t result)
{
    // EndDialog only marks the dialog for closing; the calling procedure still runs to its return.
    EndDialog(dialog, result);
}

void DIALOG_CLASS::cancel_dialog()
{
    end_dialog(0);
}
