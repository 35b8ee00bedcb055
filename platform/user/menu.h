// Menu objects shared by the menu calls, the menu bar and menu tracking.
#pragma once

#include <string>
#include <vector>

#include "platform/win16/user.h"

namespace user {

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

}  // namespace user
