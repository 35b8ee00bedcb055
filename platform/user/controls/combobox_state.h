// The combo box's inside, shared by its files: the per-window state, the
// geometry of the face and the button, the dropped list, and the input
// helpers that the window procedure calls.
#pragma once

#include <vector>

#include "platform/user/controls/control_common.h"

namespace user::combo {

// The ids Windows gives the combo box's own list and edit.
constexpr WORD list_id = 1000;
constexpr WORD edit_id = 1001;

enum class Kind { simple, dropdown, dropdown_list };

struct ComboState : ExtraState {
    Kind kind = Kind::dropdown_list;
    HWND edit = 0;   // CBS_SIMPLE and CBS_DROPDOWN
    HWND list = 0;   // holds the items: a child of the combo box for CBS_SIMPLE, else inside `popup`
    HWND popup = 0;  // the frame of the dropped list, a top-level popup window
    WNDPROC_FN edit_proc = nullptr;  // the edit's own procedure, called under the combo box's
    WNDPROC_FN list_proc = nullptr;  // the simple list's own procedure
    HFONT font = 0;
    int face_height = 0;  // the edit field or the face of a drop-down list
    int full_height = 0;  // the height the box was given, its list included
    int laid_out_height = 0;  // the height lay_out gave it
    bool dropped = false;
    bool focused = false;    // the focus is on the box or its edit
    bool pressed = false;    // the button is drawn pushed in
    bool tracking = false;   // the button went down on the box and is still held
    bool scrolling = false;  // the button went down on the dropped list's scroll bar
    bool extended_ui = false;
    bool resizing = false;   // inside its own SetWindowPos
    bool setting_text = false;  // the edit shows a picked item: not the user's typing
    std::vector<DWORD> item_data;  // CB_SETITEMDATA, one per item
};

inline ComboState* state_of(HWND hwnd) { return find_control_state<ComboState>(hwnd); }

LRESULT list_send(const ComboState& s, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
int current(const ComboState& s);  // the list's selection, or -1
std::string item_text(const ComboState& s, int index);

// The face (edit field) and the button, in the box's client coordinates;
// the button is empty for CBS_SIMPLE.
RECT face_rect(HWND hwnd, const ComboState& s);
RECT button_rect(HWND hwnd, const ComboState& s);
// Puts the edit, the button and the list where the box's size and font
// say, and cuts a drop-down box to its face.
void lay_out(HWND hwnd, ComboState& s);

// The selection as the list reports it: the face or the edit shows the
// item, and the parent hears CBN_SELCHANGE when the user made it.
void show_selection(HWND hwnd, ComboState& s);
void selection_changed_by_user(HWND hwnd, ComboState& s);

// The dropped list.
void make_dropped_list(HWND hwnd, ComboState& s, DWORD list_style);
RECT dropped_rect(HWND hwnd, const ComboState& s);  // screen coordinates
// The list takes its dropped size at once, so that paging knows its rows.
void size_dropped_list(HWND hwnd, const ComboState& s);
void open_list(HWND hwnd, ComboState& s);
enum class Close { accept, cancel, quiet };
void close_list(HWND hwnd, ComboState& s, Close how);
void register_drop_class();

// The user's input; each may send notifications that run the parent.
bool key_down(HWND hwnd, ComboState& s, WPARAM vk);
bool sys_key_down(HWND hwnd, ComboState& s, WPARAM vk);
void char_typed(HWND hwnd, ComboState& s, unsigned char ch);
void button_down(HWND hwnd, ComboState& s, POINT p);
void mouse_move(HWND hwnd, ComboState& s, POINT p);
void button_up(HWND hwnd, ComboState& s, POINT p);
LRESULT CALLBACK edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK simple_list_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

void paint(HWND hwnd, ComboState& s);

}  // namespace user::combo
