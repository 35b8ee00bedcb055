// The accessible tree read off the window tree: which object a window is,
// what it is called and what state it is in, all through the Windows API.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/accessibility/accessible.h"
#include "platform/accessibility/menu_walk.h"
#include "platform/accessibility/window_facts.h"
#include "platform/codepages/ansi.h"
#include "platform/user/windows/window_tree.h"

namespace accessibility {

const char* role_name(Role role)
{
    switch (role) {
    case Role::application: return "application";
    case Role::frame: return "frame";
    case Role::dialog: return "dialog";
    case Role::menu_bar: return "menu bar";
    case Role::menu: return "menu";
    case Role::menu_item: return "menu item";
    case Role::separator: return "separator";
    case Role::push_button: return "push button";
    case Role::check_box: return "check box";
    case Role::radio_button: return "radio button";
    case Role::panel: return "panel";
    case Role::label: return "label";
    case Role::text: return "text";
    case Role::password_text: return "password text";
    case Role::list: return "list";
    case Role::list_item: return "list item";
    case Role::combo_box: return "combo box";
    case Role::image: return "image";
    case Role::filler: return "filler";
    }
    return "unknown";
}

// Each name's place in the table is its bit number in accessible.h, so a new state needs its name
// at the matching place. For example, enabled | focused is 1 + 16 = 17, bits 0 and 4, and gives
// "enabled focused". Bits past the end of the table are left out, and no states give an empty
// string.
std::string state_names(uint32_t states)
{
    static const char* const names[] = {"enabled",  "visible",  "showing",    "focusable", "focused",
                                        "checkable", "checked",  "selectable", "selected",  "modal",
                                        "default",   "editable", "read-only",  "active",    "single-line"};
    std::string out;
    for (size_t bit = 0; bit < sizeof names / sizeof names[0]; ++bit) {
        if (!(states & (1u << bit))) continue;
        if (!out.empty()) out += ' ';
        out += names[bit];
    }
    return out;
}

NodeId application() { return NodeId{}; }

// The menu and index keep their defaults (0 and -1). NodeId's operator== compares all four fields,
// so every id for the same window has to be built this way to compare equal.
NodeId window_node(HWND hwnd)
{
    NodeId id;
    id.kind = NodeId::Kind::window;
    id.hwnd = hwnd;
    return id;
}

namespace {

NodeId part(NodeId::Kind kind, HWND hwnd, HMENU menu = 0, int index = -1)
{
    NodeId id;
    id.kind = kind;
    id.hwnd = hwnd;
    id.menu = menu;
    id.index = index;
    return id;
}

// Top-level windows a person can meet: not the popup menus, which the menu
// bar's objects stand for. In the order they were made (handle order), so
// that an object's place among its siblings does not move as the windows'
// stacking does.
std::vector<HWND> shown_top_levels()
{
    std::vector<HWND> tops;
    for (HWND hwnd : user::top_levels())
        if (window_class(hwnd) != "#32768" && window_class(hwnd) != "combo_drop") tops.push_back(hwnd);
    std::sort(tops.begin(), tops.end());
    return tops;
}

// A menu item's text split into its name (no '&') and accelerator text.
void split_menu_text(const std::string& text, std::string& name, std::string& accelerator)
{
    // "&Open\tCtrl+O" gives the name "Open" and the accelerator "Ctrl+O". Without a tab, find
    // returns npos, substr(0, npos) takes the whole text, and the accelerator is empty.
    size_t tab = text.find('\t');
    name = without_mnemonic(text.substr(0, tab));
    accelerator = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

std::string menu_text(HMENU menu, int index)
{
    // Zeroed first, so an item for which nothing is copied reads as an empty string.
    char buffer[128] = {};
    GetMenuString(menu, static_cast<UINT>(index), buffer, sizeof buffer, MF_BYPOSITION);
    return buffer;
}

Node describe_menu_part(const NodeId& id)
{
    Node node;
    node.id = id;
    // The bar has no position of its own (its index is -1), so it is answered before the item's
    // state is asked for.
    if (id.kind == NodeId::Kind::menu_bar) {
        node.role = Role::menu_bar;
        node.states = enabled | visible | showing;
        return node;
    }
    UINT state = GetMenuState(id.menu, static_cast<UINT>(id.index), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
        node.role = Role::separator;
        // A separator takes nothing but showing from the walk: it is neither enabled nor
        // selectable, and never reported as lit.
        node.states = visible | (walk_states(id) & showing);
        return node;
    }
    node.role = (state & MF_POPUP) ? Role::menu : Role::menu_item;
    std::string text = menu_text(id.menu, id.index);
    std::string ansi_name, ansi_accelerator;
    split_menu_text(text, ansi_name, ansi_accelerator);
    // The underlined letter: with Alt on the bar, alone in an open popup.
    if (char letter = mnemonic_of(text.substr(0, text.find('\t'))))
        node.shortcut = id.menu == GetMenu(id.hwnd) ? std::string("Alt+") + letter : std::string(1, letter);
    node.name = codepages::ansi_to_utf8(ansi_name);
    node.accelerator = codepages::ansi_to_utf8(ansi_accelerator);
    // Visible is set even while the popup is closed; whether the item is on the screen is the
    // separate showing state, which comes from walk_states below.
    node.states = visible | selectable;
    if (!(state & (MF_GRAYED | MF_DISABLED))) node.states |= enabled;
    // The menu's flags reveal a check mark only while it is there, so an unchecked item is not
    // reported as checkable.
    if (state & MF_CHECKED) node.states |= checkable | checked;
    // On the screen with the bar or with its popup, and lit in the menu loop.
    node.states |= walk_states(id);
    return node;
}

// Enabled and showing are those of the list's window, since an item has no window of its own. An
// item scrolled out of sight therefore still counts as showing.
Node describe_list_item(const NodeId& id)
{
    Node node;
    node.id = id;
    node.role = Role::list_item;
    node.name = codepages::ansi_to_utf8(list_item_text(id.hwnd, id.index));
    node.states = visible | selectable;
    if (is_really_enabled(id.hwnd)) node.states |= enabled;
    if (IsWindowVisible(id.hwnd)) node.states |= showing;
    if (list_item_selected(id.hwnd, id.index)) node.states |= selected;
    return node;
}

}  // namespace

// Has to agree with children_of: the ids built here are compared field by field with the ones made
// there, so kind, menu and index must be filled in the same way.
std::optional<NodeId> parent_of(const NodeId& id)
{
    switch (id.kind) {
    case NodeId::Kind::application: return std::nullopt;
    case NodeId::Kind::window: {
        HWND parent = container_of(id.hwnd);
        return parent ? window_node(parent) : application();
    }
    case NodeId::Kind::client_area:
    case NodeId::Kind::menu_bar:
    case NodeId::Kind::list_item: return window_node(id.hwnd);
    case NodeId::Kind::menu_item:
        // An item that sits directly in the bar has the bar as its parent; one in a popup falls
        // through to the search below.
        if (id.menu == GetMenu(id.hwnd)) return part(NodeId::Kind::menu_bar, id.hwnd);
        [[fallthrough]];
    case NodeId::Kind::menu: {
        // The item whose popup this menu is, found by walking down from the bar.
        HMENU bar = GetMenu(id.hwnd);
        // Menus still to be searched, each with the node that opens it. A popup's handle does not
        // tell which item it hangs from, so the search starts at the bar and goes down.
        std::vector<std::pair<HMENU, NodeId>> pending{{bar, part(NodeId::Kind::menu_bar, id.hwnd)}};
        while (!pending.empty()) {
            auto [menu, owner] = pending.back();
            pending.pop_back();
            int count = GetMenuItemCount(menu);
            for (int i = 0; i < count; ++i) {
                HMENU sub = GetSubMenu(menu, i);
                if (!sub) continue;
                NodeId item = part(NodeId::Kind::menu, id.hwnd, menu, i);
                // The two kinds match at different levels. Say File is item 0 of the bar and
                // Recent is item 3 of File. For a menu item inside Recent, the search meets Recent
                // as a submenu at File's position 3 and returns that item. For the Recent menu
                // itself, the id already names File and position 3, so the answer is the owner of
                // File, item 0 of the bar.
                if (id.kind == NodeId::Kind::menu_item && sub == id.menu) return item;
                if (id.kind == NodeId::Kind::menu && id.menu == menu && id.index == i) return owner;
                pending.push_back({sub, item});
            }
        }
        // Reached when the menu no longer hangs from the window's bar, for instance after the
        // program replaced it.
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// The order of the children is part of the contract: menu bar, client area, child windows, then
// list items. The index functions below count in the same order.
std::vector<NodeId> children_of(const NodeId& id)
{
    std::vector<NodeId> out;
    switch (id.kind) {
    case NodeId::Kind::application:
        for (HWND hwnd : shown_top_levels()) out.push_back(window_node(hwnd));
        break;
    case NodeId::Kind::window: {
        HWND hwnd = id.hwnd;
        // A child window keeps its control id where other windows keep their menu, so GetMenu is
        // asked only of windows that are not children.
        if (!is_child(hwnd) && GetMenu(hwnd)) out.push_back(part(NodeId::Kind::menu_bar, hwnd));
        if (painted_by_program(hwnd)) out.push_back(part(NodeId::Kind::client_area, hwnd));
        bool combo = is_combo(hwnd);
        // A combo box's own list is its items; its edit, if it has one,
        // stays a child of its own.
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (!combo || window_class(child) == "edit") out.push_back(window_node(child));
        if (is_list(hwnd) || combo)
            for (int i = 0, n = list_count(hwnd); i < n; ++i) out.push_back(part(NodeId::Kind::list_item, hwnd, 0, i));
        break;
    }
    case NodeId::Kind::menu_bar:
    case NodeId::Kind::menu: {
        // A menu node names the item that opens the popup (its menu and position), not the popup
        // itself, so the popup is fetched with GetSubMenu before its items are listed.
        HMENU menu = id.kind == NodeId::Kind::menu_bar ? GetMenu(id.hwnd) : GetSubMenu(id.menu, id.index);
        for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
            bool popup = GetSubMenu(menu, i) != 0;
            out.push_back(part(popup ? NodeId::Kind::menu : NodeId::Kind::menu_item, id.hwnd, menu, i));
        }
        break;
    }
    default: break;
    }
    return out;
}

namespace {

// A list or combo box: the children before its items (its windows, a
// combo box's edit), and then how many items follow them.
bool has_items(const NodeId& id)
{
    return id.kind == NodeId::Kind::window && (is_list(id.hwnd) || is_combo(id.hwnd));
}

// Must give the same windows in the same order as children_of puts before the items, or child_at
// and index_in_parent would disagree with it. It counts no menu bar or client area, which holds as
// long as a list or combo box has neither.
std::vector<NodeId> children_before_items(const NodeId& id)
{
    std::vector<NodeId> out;
    bool combo = is_combo(id.hwnd);
    for (HWND child = GetWindow(id.hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (!combo || window_class(child) == "edit") out.push_back(window_node(child));
    return out;
}

}  // namespace

// For a list this adds two counts instead of building a node for each item.
int child_count(const NodeId& id)
{
    if (has_items(id)) return static_cast<int>(children_before_items(id).size()) + list_count(id.hwnd);
    return static_cast<int>(children_of(id).size());
}

std::optional<NodeId> child_at(const NodeId& id, int index)
{
    if (index < 0) return std::nullopt;
    if (has_items(id)) {
        std::vector<NodeId> before = children_before_items(id);
        if (index < static_cast<int>(before.size())) return before[static_cast<size_t>(index)];
        // With one edit before three items, index 0 is the edit, 1 to 3 are items 0 to 2, and 4
        // becomes item 3, which is past the end and gives nullopt.
        int item = index - static_cast<int>(before.size());
        if (item >= list_count(id.hwnd)) return std::nullopt;
        return part(NodeId::Kind::list_item, id.hwnd, 0, item);
    }
    std::vector<NodeId> children = children_of(id);
    if (index >= static_cast<int>(children.size())) return std::nullopt;
    return children[static_cast<size_t>(index)];
}

std::vector<NodeId> selected_items(const NodeId& list)
{
    std::vector<NodeId> out;
    if (!has_items(list)) return out;
    HWND hwnd = list.hwnd;
    // In a list with multiple selection LB_GETCURSEL tells the item with the focus, not what is
    // selected, so those lists are asked item by item below.
    bool several = !is_combo(hwnd) && (GetWindowLong(hwnd, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
    if (!several) {
        LRESULT at = SendMessage(hwnd, is_combo(hwnd) ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
        // With nothing selected the answer is negative (LB_ERR or CB_ERR), and the result stays
        // empty.
        if (at >= 0 && at < list_count(hwnd)) out.push_back(part(NodeId::Kind::list_item, hwnd, 0, static_cast<int>(at)));
        return out;
    }
    for (int i = 0, n = list_count(hwnd); i < n; ++i)
        if (list_item_selected(hwnd, i)) out.push_back(part(NodeId::Kind::list_item, hwnd, 0, i));
    return out;
}

int index_in_parent(const NodeId& id)
{
    auto parent = parent_of(id);
    if (!parent) return -1;
    // The reverse of child_at: item 2 after one edit is at 1 + 2 = 3. The item's position is not
    // checked against the list's count.
    if (id.kind == NodeId::Kind::list_item && has_items(*parent))
        return static_cast<int>(children_before_items(*parent).size()) + id.index;
    std::vector<NodeId> siblings = children_of(*parent);
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == id) return static_cast<int>(i);
    // A window that children_of leaves out, such as a combo box's own list, has a parent but no
    // place in it, and gets -1 like the application.
    return -1;
}

Node describe(const NodeId& id)
{
    switch (id.kind) {
    case NodeId::Kind::application: {
        Node node;
        node.id = id;
        node.role = Role::application;
        // Stands only while there is no top-level window to take a title from. Otherwise the name
        // is the title of the window with the lowest handle, even if that title is empty.
        node.name = "Vorle";
        if (HWND first = shown_top_levels().empty() ? 0 : shown_top_levels().front())
            node.name = codepages::ansi_to_utf8(window_text(first));
        return node;
    }
    case NodeId::Kind::client_area: {
        Node node;
        node.id = id;
        node.role = Role::image;
        node.description = codepages::ansi_to_utf8(client_description(id.hwnd));
        node.states = visible | (IsWindowVisible(id.hwnd) ? showing : 0) | (is_really_enabled(id.hwnd) ? enabled : 0);
        return node;
    }
    case NodeId::Kind::menu_bar:
    case NodeId::Kind::menu:
    case NodeId::Kind::menu_item: return describe_menu_part(id);
    case NodeId::Kind::list_item: return describe_list_item(id);
    case NodeId::Kind::window: break;
    }
    // Only windows get here; every other kind has returned from the switch.
    return describe_window(id.hwnd);
}

}  // namespace accessibility
