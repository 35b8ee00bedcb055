// The parts of USER above the window tree join it here, on the first
// lookup of a class, before any window exists: what they keep of a window
// is let go as it is destroyed, input follows a window shown, hidden or
// disabled, the caret keeps out of a window's painting,
// the menus draw, measure and free the bars, and the platform's system
// classes are registered.
#include "platform/user/controls/control_common.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/input/caret.h"
#include "platform/user/input/clipboard.h"
#include "platform/user/input/input.h"
#include "platform/user/menus/menus.h"
#include "platform/user/windows/room_hooks.h"

namespace user {

// Called by the first class lookup (windows/class_registration.cpp).
void register_all_system_classes();

void register_all_system_classes() {
    add_window_destroyed_hook(on_window_destroyed);
    add_window_destroyed_hook(caret_window_destroyed);
    add_window_destroyed_hook(clipboard_window_destroyed);
    paint_hooks().begin = caret_hide_for_paint;
    paint_hooks().end = caret_show_after_paint;
    install_input_hooks();
    install_menu_hooks();
    register_popup_menu_class();
    register_dialog_class();
    register_static_class();
    register_button_class();
    register_edit_class();
    register_listbox_class();
    register_combobox_class();
}

}  // namespace user
