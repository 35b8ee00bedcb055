// The "static" control (placeholder until the control is written).
#include "platform/user/window_manager.h"

namespace user {
void register_static_class() { register_system_class("static", DefWindowProc, 0, 0, 0); }
}  // namespace user
