// Where the user is in the menus while the menu loop runs, learnt from the
// messages the loop sends the window (WM_INITMENU, WM_INITMENUPOPUP,
// WM_MENUSELECT) and from its popup window coming and going. The menu loop
// keeps the keyboard focus where it was, so this is the only way to know
// which item a person is on: the tree reads it for the items' states and
// the events tell its changes as the focus moving.
#pragma once

#include <optional>
#include <vector>

#include "platform/accessibility/accessible.h"

namespace accessibility {

struct MenuWalk {
    HWND window = 0;                 // whose menu loop runs; 0 while none does
    std::optional<NodeId> lit;       // the item lit now
    std::optional<NodeId> open;      // the bar item whose popup is on the screen
    std::optional<NodeId> opening;   // told by WM_INITMENUPOPUP, open once its window exists
    std::optional<NodeId> lit_in;    // the bar item whose popup holds the lit item
};
// The items selected in a walk: the lit one, and the bar item of its popup
// or of the popup on the screen, once each.
std::vector<NodeId> selected_in(const MenuWalk& walk);

// The walk as last told; an empty one while no loop runs or nothing
// follows the messages.
const MenuWalk& menu_walk();

// What a message changes of the walk. Returns true when it was one of the
// menu loop's (so the caller need not look further).
bool follow_menu_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// Forgets the walk: the messages are no longer followed.
void forget_menu_walk();

// The states (showing, selected, focused) a menu item has from the walk.
uint32_t walk_states(const NodeId& id);
// A popup menu's window or a combo box's dropped list: no objects of their
// own, the menus' and the combo box's objects stand for them.
bool is_stand_in_popup(HWND hwnd);

}  // namespace accessibility
