// The list box's inside, shared by its two files: the per-window state,
// and the selection, scrolling and input helpers that the window
// procedure calls.
#pragma once

#include <string>
#include <vector>

#include "platform/user/controls/control_common.h"
#include "platform/user/controls/scroll_bar.h"

namespace user::listbox {

enum class Tracking { none, items, scroll_part, thumb };

struct ListState : ExtraState {
    std::vector<std::string> items;
    int selection = -1;  // LB_GETCURSEL
    int caret = 0;       // the item with the focus rectangle
    int top = 0;         // first visible item
    HFONT font = 0;
    int item_height = 16;
    bool focused = false;
    bool redraw = true;
    std::vector<int> tab_units;  // LB_SETTABSTOPS, dialog units
    Tracking tracking = Tracking::none;
    ScrollPart pressed = ScrollPart::none;
    int thumb_grab = 0;  // where in the thumb the mouse took it
    bool wants_scroll_bar = false;  // created with WS_VSCROLL
    int asked_height = 0;  // the window height last set from outside
    bool fitting = false;  // inside its own integral-height resize
    bool in_combo = false;  // a combo box's list: a click leaves the focus where it is
};

inline ListState* state_of(HWND hwnd) { return find_control_state<ListState>(hwnd); }
int font_height(HFONT font);
inline int count_of(const ListState& s) { return static_cast<int>(s.items.size()); }
inline bool valid(const ListState& s, int index) { return index >= 0 && index < count_of(s); }
int visible_rows(HWND hwnd, const ListState& s);
int max_top(HWND hwnd, const ListState& s);
void refresh(HWND hwnd, const ListState& s);
void set_top(HWND hwnd, ListState& s, int top);  // clamped; redraws when it moved
void scroll_into_view(HWND hwnd, ListState& s, int index);
int find_prefix(const ListState& s, int start, const char* prefix);
RECT item_rect(HWND hwnd, const ListState& s, int index);
VerticalScrollBar scroll_bar_of(HWND hwnd, const ListState& s);
// Shows or hides the scroll bar as the entries stop or start fitting.
void fit_scroll_bar(HWND hwnd, const ListState& s);
// Without LBS_NOINTEGRALHEIGHT, shrinks the window so that its client area
// holds whole items, from the height it was last given.
void fit_integral_height(HWND hwnd, ListState& s);

// The user's input; each may send notifications that run the parent.
void scroll(HWND hwnd, ListState& s, WORD code, int position);
void button_down(HWND hwnd, ListState& s, POINT p, bool double_click);
void mouse_move(HWND hwnd, ListState& s, POINT p);
void button_up(HWND hwnd, ListState& s, POINT p);
void key_down(HWND hwnd, ListState& s, WPARAM vk);
void char_typed(HWND hwnd, ListState& s, unsigned char ch);

}  // namespace user::listbox
