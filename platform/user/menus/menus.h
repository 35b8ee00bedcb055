// The menus room: the menu objects that the menu calls, the menu bar, menu
// tracking and the accelerators share, and the drawing of the bar and its
// popups for the menu loop (it decides which item is lit and where a popup
// goes; these draw and measure).
#pragma once

#include <string>
#include <vector>

#include "platform/user/windows/window_tree.h"
#include "platform/win16/user.h"

namespace user {

void draw_menu_bar(Window& top);
// Runs the menu loop for a top-level window: `item` is the bar item to
// start on (-1 for none), `open` opens its popup at once, `mnemonic`
// (nonzero) picks the bar item by its underlined letter.
void track_menu(Window& top, int item, bool open, char mnemonic);
int menu_bar_item_at(Window& top, int x, int y);
// The desktop took the input away (focus lost, the window closed or
// minimised, the session ending): a menu loop that runs ends.
void cancel_menu_loop();
// Posted to the window whose menu loop runs, to end it (Windows' number).
constexpr UINT WM_CANCELMODE = 0x001F;
void destroy_menu_tree(HMENU menu);
// The menus' part of the windows room's hooks (room_hooks.h), and the
// class of the popup menus' windows.
void install_menu_hooks();
void register_popup_menu_class();

struct MenuItem {
    UINT flags = 0;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HELP
    UINT id = 0;
    HMENU popup = 0;
    std::string text;
};

struct Menu {
    std::vector<MenuItem> items;
};

Menu* find_menu(HMENU menu);
// The underlined letter of an item text ("E&xit" -> 'x'), lower case, or 0.
char mnemonic_of(const std::string& text);
int menu_count();

// The bar with item `hot` lit (-1 for none).
void draw_menu_bar_lit(Window& top, int hot);
// The bar items' rectangles in the top-level window's surface coordinates.
std::vector<RECT> menu_bar_item_rects(Window& top);

struct PopupLayout {
    std::vector<RECT> rects;  // one per item, in the popup window's coordinates
    int width = 0;
    int height = 0;
};
// The size of a popup of `m` and where its items lie, measured with the
// font of `top`'s menu bar.
PopupLayout layout_popup(Window& top, const Menu& m);
void draw_popup_menu(HWND popup, HMENU menu, const std::vector<RECT>& rects, int hot);


}  // namespace user
