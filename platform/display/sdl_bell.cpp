// MessageBeep on a real desktop. SDL has no bell, so on X11 we ring the X
// server's (which desktops turn into their alert sound); elsewhere BEL goes
// to the terminal, if there is one.
#include <fcntl.h>
#include <unistd.h>

#include "platform/display/sdl_backend.h"
#include "platform/display/sdl_x11.h"

namespace display {

void ring_bell(SDL_Window* any_window) {
    if (x11::ring_bell(any_window)) return;
    int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return;
    ssize_t written = write(tty, "\a", 1);
    (void)written;
    close(tty);
}

}  // namespace display
