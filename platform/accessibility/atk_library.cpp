// Loads atk-bridge, which brings ATK, GLib, GObject and the AT-SPI client
// with it, and binds the functions the bridge calls.
#include "platform/accessibility/atk_library.h"

#include <dlfcn.h>

namespace accessibility::atk {

namespace {

Library load()
{
    Library table;
    void* handle = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return table;
    bool complete = true;
    // dlsym on the handle looks through the libraries it brought too.
#define PELLIX_ATK_BIND(name)                                                     \
    table.name = reinterpret_cast<decltype(table.name)>(dlsym(handle, #name)); \
    complete = complete && table.name;
    PELLIX_ATK_CALLS(PELLIX_ATK_BIND)
#undef PELLIX_ATK_BIND
    if (!complete) {
        dlclose(handle);
        return Library{};
    }
    return table;  // the handle stays open: the pointers must outlive this call
}

}  // namespace

const Library* library()
{
    static const Library table = load();
    return table.atk_bridge_adaptor_init ? &table : nullptr;
}

}  // namespace accessibility::atk
