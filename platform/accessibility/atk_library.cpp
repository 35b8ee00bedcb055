// Loads atk-bridge, which brings ATK, GLib, GObject and the AT-SPI client
// with it (looking a name up in it looks through those too), and binds the
// functions the bridge calls.
#include "platform/accessibility/atk_library.h"

#include <memory>

#include "platform/kernel/library_loader.h"

namespace accessibility::atk {

const Library* library()
{
    static const std::unique_ptr<Library> table = kernel::load_library<Library>(
        "libatk-bridge-2.0.so.0", "screen readers cannot read the windows", "libatk-bridge2.0-0",
        [](kernel::LibraryLoader& loader, Library& lib) {
#define PELLIX_ATK_BIND(name) loader.bind(#name, lib.name);
            PELLIX_ATK_CALLS(PELLIX_ATK_BIND)
#undef PELLIX_ATK_BIND
            loader.bind("atk_focus_tracker_notify", lib.atk_focus_tracker_notify);
        });
    return table.get();
}

}  // namespace accessibility::atk
