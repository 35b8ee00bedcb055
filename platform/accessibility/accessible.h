// What a screen reader learns of the window tree: one accessible object per
// window (and per menu item and list item), with its role, name, states
// and actions. Everything here is read through the Windows API that any
// program could call (class names, styles, window texts, the controls'
// own messages), never from the controls' private state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win16/types.h"

namespace accessibility {

enum class Role {
    application,
    frame,
    dialog,
    menu_bar,
    menu,
    menu_item,
    separator,
    push_button,
    check_box,
    radio_button,
    panel,
    label,
    text,
    password_text,
    list,
    list_item,
    combo_box,
    image,
    filler,
};
const char* role_name(Role role);

// States, as bits of Node::states.
constexpr uint32_t enabled = 1u << 0;  // sensitive too: a disabled window takes no input
constexpr uint32_t visible = 1u << 1;
constexpr uint32_t showing = 1u << 2;
constexpr uint32_t focusable = 1u << 3;
constexpr uint32_t focused = 1u << 4;
constexpr uint32_t checkable = 1u << 5;
constexpr uint32_t checked = 1u << 6;
constexpr uint32_t selectable = 1u << 7;
constexpr uint32_t selected = 1u << 8;
constexpr uint32_t modal = 1u << 9;
constexpr uint32_t is_default = 1u << 10;
constexpr uint32_t editable = 1u << 11;
constexpr uint32_t read_only = 1u << 12;
constexpr uint32_t active = 1u << 13;
constexpr uint32_t single_line = 1u << 14;
// The state names, in bit order, as the tests print them ("enabled focused").
std::string state_names(uint32_t states);

// Where an object lives. Windows are themselves; the rest are parts of a
// window: the client area that the program paints, the menu bar, one menu
// or menu item (by its menu and position) and one list item (by position).
struct NodeId {
    enum class Kind : uint8_t { application, window, client_area, menu_bar, menu, menu_item, list_item };
    Kind kind = Kind::application;
    HWND hwnd = 0;   // the window, or the one that holds the part
    HMENU menu = 0;  // menus and menu items: the menu the item sits in
    int index = -1;  // menu items and list items: the position
    bool operator==(const NodeId& other) const
    {
        return kind == other.kind && hwnd == other.hwnd && menu == other.menu && index == other.index;
    }
    bool operator!=(const NodeId& other) const { return !(*this == other); }
};

struct Node {
    NodeId id;
    Role role = Role::filler;
    std::string name;         // UTF-8, without the mnemonic's '&'
    std::string description;  // what a message box says, what the client area shows
    std::string shortcut;     // "Alt+T" for a control whose label has &T
    std::string accelerator;  // a menu item's "Ctrl+X"
    uint32_t states = 0;
    std::optional<NodeId> labelled_by;  // the label that names a control
    std::optional<NodeId> label_for;    // a label: the control it names
};

NodeId application();
NodeId window_node(HWND hwnd);
std::optional<NodeId> parent_of(const NodeId& id);
std::vector<NodeId> children_of(const NodeId& id);
// The same one at a time, without making the whole list: a list box of
// thousands of files has as many items.
int child_count(const NodeId& id);
std::optional<NodeId> child_at(const NodeId& id, int index);
int index_in_parent(const NodeId& id);  // -1 for the application
// A list's or combo box's selected items, without reading every item.
std::vector<NodeId> selected_items(const NodeId& list);
Node describe(const NodeId& id);

// An edit's text (UTF-8), with the caret and the selection as character
// offsets into it.
struct TextState {
    std::string text;
    int caret = 0;
    int selection_start = 0;
    int selection_end = 0;
};
std::optional<TextState> text_of(const NodeId& id);

// The buttons of the same group as a radio button, in dialog order.
std::vector<NodeId> group_of(const NodeId& id);

// What can be done to an object ("press", "toggle", "activate"), each as a
// person does it: the input is posted, so the action returns before what it
// starts (a dialog closing, a modal loop) has run.
std::vector<std::string> actions_of(const NodeId& id);
bool do_action(const NodeId& id, int index);
// Selects a list item as a click on it would.
bool select_item(const NodeId& item);
// Replaces an edit's text, as a person's typing over all of it would end.
bool set_text(const NodeId& id, const std::string& utf8);

// The message a window answers with a description of what its client area
// shows: wParam the capacity of the buffer at lParam (ANSI text), the
// result the length written. 0 when the program does not know it.
UINT description_message();

}  // namespace accessibility
