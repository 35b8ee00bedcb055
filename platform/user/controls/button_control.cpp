// The "button" control (placeholder until the control is written).
#include "platform/user/window_manager.h"

namespace user {
void register_button_class() { register_system_class("button", DefWindowProc, 0, 0, 0); }
}  // namespace user
