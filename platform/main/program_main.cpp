// The process entry point: sets up the process, opens the display chosen by
// PELLIX_DISPLAY, checks the fonts, and runs the program's WinMain as the
// one task.
#include <cstdio>
#include <string>

#include <cstring>

#include "platform/accessibility/atk_bridge.h"
#include "platform/display/backend.h"
#include "platform/display/headless_backend.h"
#include "platform/gdi/fonts.h"
#include "platform/kernel/process_start.h"
#include "platform/printers/printer_driver.h"
#include "platform/win16.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

int main(int, char**) {
    kernel::start_process();
    printers::install_driver();
    std::string error;
    if (!gdi::fonts_available(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (!display::open_backend_from_environment(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // Screen readers reach the program's windows through the desktop's
    // accessibility bus; the headless display has no desktop to offer them.
    if (std::strcmp(display::backend().name(), "headless") != 0) accessibility::start_bridge();
    static char command_line[] = "";
    // There is never a previous instance: a second copy is another process.
    try {
        return WinMain(1, 0, command_line, SW_SHOWNORMAL);
    } catch (const display::Stuck&) {
        // The headless display only has the input a test gives it; run on
        // its own, the program would wait for ever.
        std::fprintf(stderr,
                     "vorle: the headless display has no keyboard or mouse and nothing drove the program; "
                     "it is for tests: unset PELLIX_DISPLAY to use your desktop\n");
        return 3;
    }
}
