// MessageBeep on a real desktop. SDL has no bell, so on X11 we ring the X
// server's (which desktops turn into their alert sound) through the libX11
// that SDL already loaded; elsewhere BEL goes to the terminal, if there is one.
#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/display/sdl_backend.h"

namespace display {

namespace {

bool ring_x11_bell(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // RTLD_NOLOAD: only the library SDL uses, never a second copy.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return false;
    using BellFn = int (*)(Display*, int);
    using FlushFn = int (*)(Display*);
    auto bell = reinterpret_cast<BellFn>(dlsym(x11, "XBell"));
    auto flush = reinterpret_cast<FlushFn>(dlsym(x11, "XFlush"));
    bool rung = bell && flush;
    if (rung) {
        bell(info.info.x11.display, 0);  // 0: the desktop's own volume
        flush(info.info.x11.display);
    }
    dlclose(x11);
    return rung;
#else
    return false;
#endif
}

}  // namespace

void ring_bell(SDL_Window* any_window) {
    if (ring_x11_bell(any_window)) return;
    int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return;
    ssize_t written = write(tty, "\a", 1);
    (void)written;
    close(tty);
}

}  // namespace display
