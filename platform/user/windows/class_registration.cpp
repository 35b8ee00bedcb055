// Class registration: RegisterClass, the class records and the platform's
// system classes. Class names compare without regard to case, as on Windows.
#include <algorithm>

#include "platform/kernel/journal.h"
#include "platform/user/windows/window_tree.h"
#include "platform/win16/kernel.h"

namespace user {
namespace {

std::vector<std::shared_ptr<WindowClass>>& classes() {
    static std::vector<std::shared_ptr<WindowClass>> list;
    return list;
}

struct SystemClass {
    std::string name;
    WNDPROC_FN proc;
    UINT style;
    HBRUSH background;
    int16_t extra;
};

}  // namespace

// USER's start, above every room (defaults/system_classes.cpp): the rooms
// above this one install their hooks and register their classes. The one
// call from the window tree upwards, made once, before any window exists;
// declared here alone so that nothing else in the room can reach up.
void register_all_system_classes();

namespace {

std::vector<SystemClass>& pending_system_classes() {
    static std::vector<SystemClass> list;
    return list;
}

}  // namespace

std::shared_ptr<WindowClass> find_class(const char* name) {
    ensure_system_classes();
    if (!name) return nullptr;
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : name;
    for (auto& c : classes())
        if (lstrcmpi(c->name.c_str(), key.c_str()) == 0) return c;
    return nullptr;
}

// Controls register their classes from static initialisers in their own
// files; the registration takes effect on first use, after a reset too.
void register_system_class(const char* name, WNDPROC_FN proc, UINT style, HBRUSH background, int16_t extra) {
    pending_system_classes().push_back({name, proc, style, background, extra});
}

void ensure_system_classes() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        register_all_system_classes();
    }
    for (const SystemClass& s : pending_system_classes()) {
        bool present = std::any_of(classes().begin(), classes().end(),
                                   [&](auto& c) { return lstrcmpi(c->name.c_str(), s.name.c_str()) == 0; });
        if (present) continue;
        auto c = std::make_shared<WindowClass>();
        c->name = s.name;
        c->system = true;
        c->record.style = s.style;
        c->record.lpfnWndProc = s.proc;
        c->record.cbWndExtra = s.extra;
        c->record.hbrBackground = s.background;
        c->record.hCursor = LoadCursor(0, IDC_ARROW);
        classes().push_back(c);
    }
}

void reset_classes() {
    auto& list = classes();
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& c) { return !c->system; }), list.end());
}

}  // namespace user

ATOM RegisterClass(const WNDCLASS* record) {
    JOURNAL("RegisterClass", record ? static_cast<long>(record->style) : 0);
    if (!record || !record->lpszClassName || !record->lpfnWndProc) return 0;
    if (user::find_class(record->lpszClassName)) return 0;  // already registered
    auto c = std::make_shared<user::WindowClass>();
    c->name = record->lpszClassName;
    c->record = *record;
    if (record->lpszMenuName) {
        c->menu_name = IS_INTRESOURCE(record->lpszMenuName)
                           ? "#" + std::to_string(reinterpret_cast<uintptr_t>(record->lpszMenuName))
                           : record->lpszMenuName;
    }
    user::classes().push_back(c);
    return static_cast<ATOM>(0xC000 + user::classes().size());
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE instance) {
    auto c = user::find_class(name);
    if (!c || c->system) return FALSE;
    auto& list = user::classes();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR name, WNDCLASS* out) {
    auto c = user::find_class(name);
    if (!c || !out) return FALSE;
    *out = c->record;
    return TRUE;
}
