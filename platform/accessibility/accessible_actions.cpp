// What a screen reader may do to an object and read of an edit, done as a
// person does it: clicks and double clicks are posted to the control, so an
// action returns before the dialog it closes or the loop it starts has run.
#include <cstring>

#include "platform/accessibility/accessible.h"
#include "platform/accessibility/window_facts.h"
#include "platform/codepages/ansi.h"
#include "platform/win16/user.h"

namespace accessibility {

namespace {

LPARAM point_at(int x, int y) { return MAKELONG(x, y); }

void post_click(HWND hwnd, int x, int y, bool twice)
{
    PostMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, point_at(x, y));
    PostMessage(hwnd, WM_LBUTTONUP, 0, point_at(x, y));
    if (twice) {
        PostMessage(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, point_at(x, y));
        PostMessage(hwnd, WM_LBUTTONUP, 0, point_at(x, y));
    }
}

void post_click_centre(HWND hwnd)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    post_click(hwnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2, false);
}

// A combo box's item chosen as from its dropped list: the selection moves
// and the dialog hears CBN_SELCHANGE, as it does when a person picks it.
bool choose_combo_item(const NodeId& item)
{
    if (SendMessage(item.hwnd, CB_SETCURSEL, static_cast<WPARAM>(item.index), 0) != item.index) return false;
    HWND parent = container_of(item.hwnd);
    if (parent)
        PostMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetWindowWord(item.hwnd, GWW_ID)),
                    MAKELONG(item.hwnd, CBN_SELCHANGE));
    return true;
}

bool click_list_item(const NodeId& item, bool twice)
{
    if (item.kind != NodeId::Kind::list_item || item.index < 0 || item.index >= list_count(item.hwnd)) return false;
    if (!is_really_enabled(item.hwnd)) return false;
    if (is_combo(item.hwnd)) return choose_combo_item(item);
    // Scrolled into sight first, as a person scrolls before clicking.
    SendMessage(item.hwnd, LB_SETTOPINDEX, static_cast<WPARAM>(item.index), 0);
    RECT r{};
    if (SendMessage(item.hwnd, LB_GETITEMRECT, static_cast<WPARAM>(item.index), reinterpret_cast<LPARAM>(&r)) < 0)
        return false;
    post_click(item.hwnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2, twice);
    return true;
}

}  // namespace

std::optional<TextState> text_of(const NodeId& id)
{
    if (id.kind != NodeId::Kind::window || window_class(id.hwnd) != "edit") return std::nullopt;
    TextState state;
    std::string ansi = window_text(id.hwnd);
    state.text = codepages::ansi_to_utf8(ansi);
    DWORD selection = static_cast<DWORD>(SendMessage(id.hwnd, EM_GETSEL, 0, 0));
    // Offsets count characters: one byte each in the ANSI text.
    state.selection_start = LOWORD(selection);
    state.selection_end = HIWORD(selection);
    state.caret = state.selection_end;
    return state;
}

std::vector<NodeId> group_of(const NodeId& id)
{
    std::vector<NodeId> group;
    if (id.kind != NodeId::Kind::window || describe(id).role != Role::radio_button) return group;
    // The group runs from its WS_GROUP item to the next one; walk it in
    // dialog order from the item that starts it.
    HWND start = id.hwnd;
    while (!(GetWindowLong(start, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(start, GW_HWNDPREV);
        if (!previous) break;
        start = previous;
    }
    for (HWND w = start; w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != start && (GetWindowLong(w, GWL_STYLE) & WS_GROUP)) break;
        if (describe(window_node(w)).role == Role::radio_button) group.push_back(window_node(w));
    }
    return group;
}

std::vector<std::string> actions_of(const NodeId& id)
{
    Node node = describe(id);
    switch (node.role) {
    case Role::push_button:
    case Role::menu_item: return {"press"};
    case Role::check_box:
    case Role::radio_button: return {"toggle"};
    case Role::list_item: return {"activate"};
    default: return {};
    }
}

bool do_action(const NodeId& id, int index)
{
    if (index != 0) return false;
    Node node = describe(id);
    if (!(node.states & enabled)) return false;
    switch (node.role) {
    case Role::push_button:
    case Role::check_box:
    case Role::radio_button: post_click_centre(id.hwnd); return true;
    case Role::menu_item: {
        // What choosing the item in the menu ends with: its command.
        UINT command = GetMenuItemID(id.menu, id.index);
        if (command == static_cast<UINT>(-1) || command == 0xFFFF) return false;
        PostMessage(id.hwnd, WM_COMMAND, static_cast<WPARAM>(command), 0);
        return true;
    }
    case Role::list_item: return click_list_item(id, true);
    default: return false;
    }
}

bool select_item(const NodeId& item) { return click_list_item(item, false); }

bool set_text(const NodeId& id, const std::string& utf8)
{
    if (!text_of(id)) return false;
    DWORD style = static_cast<DWORD>(GetWindowLong(id.hwnd, GWL_STYLE));
    if ((style & ES_READONLY) || !is_really_enabled(id.hwnd)) return false;
    std::string ansi = codepages::utf8_to_ansi(utf8);
    // All of it selected and replaced, so the edit's limit and its
    // notifications apply as they do to typing.
    SendMessage(id.hwnd, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
    SendMessage(id.hwnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(ansi.c_str()));
    return true;
}

UINT description_message()
{
    static UINT message = RegisterWindowMessage("PellixAccessibleDescription");
    return message;
}

}  // namespace accessibility
