// The per-message helpers of the library's dialog procedures: DIALOG_CLASS
// forwards each thing a dialog does to itself or to a control to one
// Windows call; CENTER_CLASS places a dialog over its parent window.
#pragma once

#include "platform/win16.h"

class DIALOG_CLASS {
public:
    explicit DIALOG_CLASS(HWND dialog);

    void set_caption(LPCSTR text);
    LRESULT send_command(WORD id, WORD low, WORD high);
    // The dialog procedure gets WM_COMMAND for `id` as if it was pressed.
    void press_button(WORD id);
    HWND get_item(int16_t id);
    void enable_item(int16_t id, BOOL enable);
    void enable_ok(BOOL enable);
    void set_item_text(int16_t id, LPCSTR text);
    int get_item_text(int16_t id, LPSTR buffer, int count);
    LRESULT send_item_message(int16_t id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
    void limit_text(int16_t id, WORD count);

    int16_t list_count(int16_t id);
    // The entry at `index`, terminated at the length the list box reports;
    // an entry that does not fit into `capacity` bytes gives an empty text.
    void list_get_text(int16_t id, int16_t index, LPSTR buffer, UINT capacity);
    void list_delete(int16_t id, int16_t index);
    // Inserts at `index` without sorting.
    void list_insert(int16_t id, int16_t index, LPCSTR text);
    // Index -1 removes the selection.
    void list_select(int16_t id, int16_t index);
    void list_set_tab_stops(int16_t id, WORD count, const int16_t* stops);
    void list_set_tab_stop(int16_t id, int16_t stop);

    // Subdirectories and drives, or read-write files, matching the pattern
    // of `path_and_pattern` into `list`; a drive or directory in it becomes
    // current, and it keeps only the pattern. `path_control` 0 shows no path.
    int list_directories(int16_t list, int16_t path_control, LPSTR path_and_pattern);
    int list_files(int16_t list, int16_t path_control, LPSTR path_and_pattern);
    // The list's selection into `buffer` ('name\' for a directory, 'x:' for a
    // drive), cut to `capacity`; non-zero for a directory or drive.
    BOOL select_from_list(int16_t list, LPSTR buffer, UINT capacity);

    void end_dialog(int16_t result);
    void cancel_dialog();

    HWND dialog;
};

class CENTER_CLASS {
public:
    CENTER_CLASS();

    // Remembers the window's rectangle the first time, moves it back there
    // on later calls.
    void remember_or_restore(HWND window);
    // For a dialog, the parent is its owner window.
    void center_over_parent();
    void center_over(HWND other);
    void move_by(int16_t dx, int16_t dy);

    HWND window;
    RECT window_rect;
    RECT other_rect;
    BYTE remembered;
};
