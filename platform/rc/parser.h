// The statements of resource scripts: MENU, ACCELERATORS, ICON, BITMAP and
// DIALOG, each named by an identifier, a number or a string.
#pragma once

#include <vector>

#include "platform/rc/cursor.h"
#include "platform/rc/script.h"

namespace rc {

Script parse_script(TokenSource& tokens);

// The bodies, one per statement, after the name, type and memory options.
std::vector<MenuItemDef> parse_menu(Cursor& cursor);
std::vector<AcceleratorDef> parse_accelerators(Cursor& cursor);
DialogDef parse_dialog(Cursor& cursor);

}  // namespace rc
