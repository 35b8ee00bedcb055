// The list of the platform's system classes, registered on first use.
#include "platform/user/window_manager.h"

namespace user {

void register_all_system_classes() {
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
