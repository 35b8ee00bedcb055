// Accelerator tables: LoadAccelerators from resources and
// TranslateAccelerator. An entry without FVIRTKEY is a character (Ctrl+X
// is the character 24 that TranslateMessage makes of it); an FVIRTKEY
// entry matches a key press with its Shift, Ctrl and Alt state.
#include <vector>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/journal.h"
#include "platform/kernel/resources.h"
#include "platform/user/windows/window_tree.h"

namespace user {
namespace {
struct Table {
    std::vector<resources::Accelerator> entries;
};
platform::HandleTable<Table>& tables() {
    static platform::HandleTable<Table> t(0x7000);
    return t;
}
}  // namespace
void reset_accelerators() { tables().clear(); }
}  // namespace user

using namespace user;

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    JOURNAL("LoadAccelerators", instance);
    const resources::Entry* e = resources::find(resources::Type::accelerators, name);
    if (!e) return 0;
    auto table = std::make_unique<Table>();
    auto* first = static_cast<const resources::Accelerator*>(e->data);
    table->entries.assign(first, first + e->count);
    return tables().add(std::move(table));
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg) {
    Table* t = tables().get(accel);
    if (!t || !msg || !find_window(hwnd)) return 0;
    bool is_char = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    bool is_key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    if (!is_char && !is_key) return 0;
    for (const resources::Accelerator& a : t->entries) {
        bool virt = (a.flags & FVIRTKEY) != 0;
        if (virt != is_key || a.key != msg->wParam) continue;
        if (virt) {
            bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
            if (shift != ((a.flags & FSHIFT) != 0) || ctrl != ((a.flags & FCONTROL) != 0) ||
                alt != ((a.flags & FALT) != 0))
                continue;
        } else if ((msg->message == WM_SYSCHAR) != ((a.flags & FALT) != 0)) {
            continue;
        }
        // A disabled or minimised window takes no accelerator commands.
        if (!IsWindowEnabled(hwnd)) return 0;
        send_message(hwnd, WM_COMMAND, a.command, MAKELONG(0, 1));
        return 1;
    }
    return 0;
}
