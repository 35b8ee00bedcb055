// Menus as objects: LoadMenu from resources, and the calls that build and
// read them. Drawing and tracking live in menu_bar.cpp.
#include <cctype>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/journal.h"
#include "platform/kernel/resources.h"
#include "platform/user/menus/menus.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/window_geometry.h"

namespace user {
namespace {

platform::HandleTable<Menu>& menus() {
    static platform::HandleTable<Menu> t(0x6000);
    return t;
}

// Builds one level from the flat resource list; returns the index after it.
size_t build_level(HMENU into, const resources::MenuItem* items, size_t count, size_t at) {
    while (at < count) {
        const resources::MenuItem& r = items[at++];
        MenuItem item;
        item.flags = r.flags & ~MF_END;
        item.id = r.id;
        item.text = r.text ? r.text : "";
        if (r.flags & MF_POPUP) {
            item.popup = CreatePopupMenu();
            at = build_level(item.popup, items, count, at);
        }
        if (Menu* m = find_menu(into)) m->items.push_back(item);
        if (r.flags & MF_END) break;
    }
    return at;
}

MenuItem* item_of(HMENU menu, UINT item, UINT flags) {
    Menu* m = find_menu(menu);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
    for (MenuItem& i : m->items) {
        if (!(i.flags & MF_POPUP) && i.id == item) return &i;
        if (i.popup)
            if (MenuItem* found = item_of(i.popup, item, flags)) return found;
    }
    return nullptr;
}

}  // namespace

Menu* find_menu(HMENU menu) { return menus().get(menu); }

char mnemonic_of(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

void destroy_menu_tree(HMENU menu) {
    Menu* m = find_menu(menu);
    if (!m) return;
    for (MenuItem& i : m->items)
        if (i.popup) destroy_menu_tree(i.popup);
    menus().remove(menu);
}

void reset_menus() { menus().clear(); }
int menu_count() { return static_cast<int>(menus().size()); }

}  // namespace user

using namespace user;

HMENU CreateMenu() { return menus().add(std::make_unique<Menu>()); }
HMENU CreatePopupMenu() { return menus().add(std::make_unique<Menu>()); }

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    JOURNAL("LoadMenu", instance);
    const resources::Entry* e = resources::find(resources::Type::menu, name);
    if (!e) return 0;
    HMENU menu = CreateMenu();
    build_level(menu, static_cast<const resources::MenuItem*>(e->data), e->count, 0);
    return menu;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id_or_popup, LPCSTR text) {
    Menu* m = find_menu(menu);
    if (!m) return FALSE;
    MenuItem item;
    item.flags = flags & (MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HELP);
    if (flags & MF_POPUP) item.popup = id_or_popup;
    else item.id = id_or_popup;
    item.text = (text && !(flags & MF_SEPARATOR)) ? text : "";
    m->items.push_back(item);
    return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
    if (!find_menu(menu)) return FALSE;
    destroy_menu_tree(menu);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && is_top_level(*w) ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = find_window(hwnd);
    if (!w || !is_top_level(*w)) return FALSE;
    int old_w = client_width(*w), old_h = client_height(*w);
    w->menu = menu;
    if (client_width(*w) != old_w || client_height(*w) != old_h) {
        send_message(hwnd, WM_SIZE, SIZE_RESTORED, MAKELONG(client_width(*w), client_height(*w)));
        if (find_window(hwnd)) expose(*w);
    } else {
        DrawMenuBar(hwnd);
    }
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = find_menu(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0;
    return m->items[position].popup;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = find_menu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = find_menu(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0xFFFF;
    const MenuItem& i = m->items[position];
    return i.popup ? 0xFFFF : i.id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int count, UINT flags) {
    MenuItem* i = item_of(menu, item, flags);
    if (!i || !buffer || count <= 0) return 0;
    int n = std::min<int>(count - 1, static_cast<int>(i->text.size()));
    i->text.copy(buffer, n);
    buffer[n] = 0;
    return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* i = item_of(menu, item, flags);
    if (!i) return 0xFFFF;
    UINT state = i->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_HELP);
    if (i->popup)
        if (Menu* m = find_menu(i->popup)) state |= static_cast<UINT>(m->items.size()) << 8;
    return state;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* i = item_of(menu, item, flags);
    if (!i) return -1;
    UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(old);
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) { return 0; }
