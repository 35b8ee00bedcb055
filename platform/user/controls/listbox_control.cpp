// The "listbox" control (placeholder until the control is written).
#include "platform/user/window_manager.h"

namespace user {
void register_listbox_class() { register_system_class("listbox", DefWindowProc, 0, 0, 0); }
}  // namespace user
