// Loads libfontconfig and binds the few calls that find a face's file.
#include "platform/gdi/fontconfig_library.h"

#include <cstdlib>
#include <memory>

#include "platform/kernel/library_loader.h"

namespace gdi {

namespace {

std::unique_ptr<Fontconfig> load()
{
    auto table = kernel::load_library<Fontconfig>(
        "libfontconfig.so.1", "fonts outside Debian's font folders are not found", "libfontconfig1",
        [](kernel::LibraryLoader& loader, Fontconfig& fc) {
#define PELLIX_FONTCONFIG_BIND(name) loader.bind(#name, fc.name);
            PELLIX_FONTCONFIG_CALLS(PELLIX_FONTCONFIG_BIND)
#undef PELLIX_FONTCONFIG_BIND
        });
    if (table && !table->FcInit()) return nullptr;
    return table;
}

// The table stays for the run, as the library does; fontconfig's caches
// are given back at exit, after which nothing asks for a face any more.
const Fontconfig* loaded()
{
    static const Fontconfig* const table = load().release();
    return table;
}

void give_back() { loaded()->FcFini(); }

}  // namespace

const Fontconfig* fontconfig()
{
    static const bool ready = [] {
        if (!loaded()) return false;
        std::atexit(give_back);
        return true;
    }();
    return ready ? loaded() : nullptr;
}

}  // namespace gdi
