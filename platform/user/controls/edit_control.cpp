// The "edit" control (placeholder until the control is written).
#include "platform/user/window_manager.h"

namespace user {
void register_edit_class() { register_system_class("edit", DefWindowProc, 0, 0, 0); }
}  // namespace user
