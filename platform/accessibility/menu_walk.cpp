// The menu loop followed from its messages. WM_INITMENU starts a walk,
// WM_MENUSELECT names the lit item (a command by its id, an item that opens
// a popup by that popup's handle, in the menu that the high word of lParam
// holds) and (0xFFFF, 0) ends it; a popup is open from the creation of its
// window after WM_INITMENUPOPUP to that window's end.
#include "platform/accessibility/menu_walk.h"

#include <algorithm>

#include "platform/accessibility/window_facts.h"
#include "platform/win16/user.h"

namespace accessibility {

namespace {

MenuWalk g_walk;

NodeId item_node(HWND hwnd, HMENU menu, int index)
{
    NodeId id;
    id.kind = GetSubMenu(menu, index) ? NodeId::Kind::menu : NodeId::Kind::menu_item;
    id.hwnd = hwnd;
    id.menu = menu;
    id.index = index;
    return id;
}

// The position in `menu` of the item WM_MENUSELECT names, or -1.
int position_of(HMENU menu, WPARAM which, UINT flags)
{
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        if (flags & MF_POPUP) {
            if (GetSubMenu(menu, i) == which) return i;
        } else if (!GetSubMenu(menu, i) && !(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) &&
                   GetMenuItemID(menu, i) == which) {
            return i;
        }
    }
    return -1;
}

// The item that opens `popup`, found from the window's menu bar down.
std::optional<NodeId> opener_of(HWND hwnd, HMENU popup)
{
    NodeId inside;
    inside.kind = NodeId::Kind::menu_item;
    inside.hwnd = hwnd;
    inside.menu = popup;
    inside.index = 0;
    auto owner = parent_of(inside);
    if (!owner || owner->kind != NodeId::Kind::menu) return std::nullopt;
    return owner;
}

void select(HWND hwnd, WPARAM which, LPARAM lparam)
{
    if (g_walk.window != hwnd) {
        // A loop that began before anyone followed it.
        g_walk = MenuWalk{};
        g_walk.window = hwnd;
    }
    HMENU menu = HIWORD(lparam);
    UINT flags = LOWORD(lparam);
    int at = flags & MF_SEPARATOR ? -1 : position_of(menu, which, flags);
    // A separator, or an item no longer there: nothing in the popup is lit,
    // which is where the popup's own item is.
    if (at < 0) {
        if (g_walk.open) g_walk.lit = g_walk.open;
        g_walk.lit_in.reset();
        return;
    }
    g_walk.lit = item_node(hwnd, menu, at);
    g_walk.lit_in.reset();
    if (menu != GetMenu(hwnd)) g_walk.lit_in = opener_of(hwnd, menu);
}

}  // namespace

const MenuWalk& menu_walk() { return g_walk; }

std::vector<NodeId> selected_in(const MenuWalk& walk)
{
    std::vector<NodeId> out;
    for (const auto& item : {walk.lit, walk.lit_in, walk.open})
        if (item && std::find(out.begin(), out.end(), *item) == out.end()) out.push_back(*item);
    return out;
}

bool is_stand_in_popup(HWND hwnd)
{
    std::string cls = window_class(hwnd);
    return cls == "#32768" || cls == "combo_drop";
}

bool follow_menu_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITMENU:
        g_walk = MenuWalk{};
        g_walk.window = hwnd;
        return true;
    case WM_INITMENUPOPUP:
        if (g_walk.window == hwnd) g_walk.opening = opener_of(hwnd, wparam);
        return true;
    case WM_MENUSELECT:
        if (LOWORD(lparam) == 0xFFFF && HIWORD(lparam) == 0) {
            if (g_walk.window == hwnd) g_walk = MenuWalk{};
        } else {
            select(hwnd, wparam, lparam);
        }
        return true;
    case WM_CREATE:
    case WM_DESTROY:
        if (hwnd == g_walk.window && message == WM_DESTROY) {
            g_walk = MenuWalk{};
            return false;
        }
        if (window_class(hwnd) != "#32768") return false;
        if (message == WM_CREATE && g_walk.window && g_walk.opening) g_walk.open = g_walk.opening;
        if (message == WM_DESTROY) g_walk.open.reset();
        g_walk.opening.reset();
        return true;
    default: return false;
    }
}

void forget_menu_walk() { g_walk = MenuWalk{}; }

uint32_t walk_states(const NodeId& id)
{
    if (id.kind != NodeId::Kind::menu && id.kind != NodeId::Kind::menu_item) return 0;
    uint32_t states = 0;
    if (id.menu == GetMenu(id.hwnd)) {
        if (IsWindowVisible(id.hwnd)) states |= showing;
    } else if (g_walk.open && g_walk.window == id.hwnd && GetSubMenu(g_walk.open->menu, g_walk.open->index) == id.menu) {
        states |= showing;
    }
    std::vector<NodeId> chosen = selected_in(g_walk);
    if (std::find(chosen.begin(), chosen.end(), id) != chosen.end()) states |= selected;
    if (g_walk.lit == id) states |= focused;
    return states;
}

}  // namespace accessibility
