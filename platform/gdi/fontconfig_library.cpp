// Loads libfontconfig and binds the few calls that find a face's file.
#include "platform/gdi/fontconfig_library.h"

#include <dlfcn.h>

#include <cstdlib>

namespace gdi {

namespace {

Fontconfig load()
{
    Fontconfig table;
    void* handle = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return table;
    bool complete = true;
#define PELLIX_FONTCONFIG_BIND(name)                                                  \
    table.name = reinterpret_cast<decltype(table.name)>(dlsym(handle, #name)); \
    complete = complete && table.name;
    PELLIX_FONTCONFIG_CALLS(PELLIX_FONTCONFIG_BIND)
#undef PELLIX_FONTCONFIG_BIND
    if (!complete || !table.FcInit()) {
        dlclose(handle);
        return Fontconfig{};
    }
    return table;  // the library stays: the pointers must outlive this call
}

const Fontconfig& loaded()
{
    static const Fontconfig table = load();
    return table;
}

void give_back() { loaded().FcFini(); }

}  // namespace

const Fontconfig* fontconfig()
{
    static const bool ready = [] {
        if (!loaded().FcInit) return false;
        std::atexit(give_back);
        return true;
    }();
    return ready ? &loaded() : nullptr;
}

}  // namespace gdi
