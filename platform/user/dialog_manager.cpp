// The dialog class (placeholder until the dialog manager is written).
#include "platform/user/window_manager.h"

namespace user {
void register_dialog_class() { register_system_class("#32770", DefWindowProc, 0, 0, 0); }
}  // namespace user
