// Questions for the X server that SDL does not ask for us (see sdl_x11.h).
// They go through the libX11 that SDL itself loaded, so the program links
// no X library of its own and runs unchanged on other SDL drivers.
#include "platform/display/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace display::x11 {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The few libX11 entry points used here; all null when SDL loaded none.
struct Xlib {
    decltype(&::XOpenDisplay) open_display = nullptr;
    decltype(&::XCloseDisplay) close_display = nullptr;
    decltype(&::XResourceManagerString) resources = nullptr;
    decltype(&::XInternAtom) intern_atom = nullptr;
    decltype(&::XGetWindowProperty) get_property = nullptr;
    decltype(&::XFree) free = nullptr;
    decltype(&::XBell) bell = nullptr;
    decltype(&::XFlush) flush = nullptr;

    bool loaded() const {
        return open_display && close_display && resources && intern_atom && get_property && free && bell && flush;
    }
};

template <typename Fn>
void bind(void* library, Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(dlsym(library, name));
}

// Bound once SDL's X11 driver has started and so loaded libX11; RTLD_NOLOAD
// never loads a second copy of it.
const Xlib* xlib() {
    static Xlib x;
    if (x.loaded()) return &x;
    if (!SDL_GetCurrentVideoDriver() || std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return nullptr;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return nullptr;
    bind(library, x.open_display, "XOpenDisplay");
    bind(library, x.close_display, "XCloseDisplay");
    bind(library, x.resources, "XResourceManagerString");
    bind(library, x.intern_atom, "XInternAtom");
    bind(library, x.get_property, "XGetWindowProperty");
    bind(library, x.free, "XFree");
    bind(library, x.bell, "XBell");
    bind(library, x.flush, "XFlush");
    // The handle stays open: the pointers must outlive this call.
    return x.loaded() ? &x : nullptr;
}

Display* display_of(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

// "Xft.dpi:\t192" in the resource database the desktop loaded into the
// server; 0 when it is not there.
float xft_dpi(const char* database) {
    static const char key[] = "Xft.dpi:";
    for (const char* line = database; line && *line;) {
        if (std::strncmp(line, key, sizeof key - 1) == 0) return std::strtof(line + sizeof key - 1, nullptr);
        line = std::strchr(line, '\n');
        if (line) ++line;
    }
    return 0.0f;
}

}  // namespace

bool window_manager_running(SDL_Window* window) {
    const Xlib* x = xlib();
    Display* d = x ? display_of(window) : nullptr;
    if (!d) return true;
    // A window manager that follows the desktop conventions names its
    // check window on the root; without one, no one else will.
    Atom check = x->intern_atom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = x->get_property(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                 &after, &data) == Success &&
                 type == XA_WINDOW && count == 1;
    if (data) x->free(data);
    return found;
}

float desktop_dpi(float fallback) {
    const Xlib* x = xlib();
    // A connection of our own: no SDL window exists yet when this is asked.
    Display* d = x ? x->open_display(nullptr) : nullptr;
    if (!d) return fallback;
    float dpi = xft_dpi(x->resources(d));
    if (dpi <= 0 && fallback > 0) dpi = fallback;
    if (dpi <= 0 && DisplayWidthMM(d, DefaultScreen(d)) > 0)
        dpi = DisplayWidth(d, DefaultScreen(d)) * 25.4f / DisplayWidthMM(d, DefaultScreen(d));
    x->close_display(d);
    return dpi;
}

bool ring_bell(SDL_Window* window) {
    const Xlib* x = xlib();
    Display* d = x ? display_of(window) : nullptr;
    if (!d) return false;
    x->bell(d, 0);  // 0: the desktop's own volume
    x->flush(d);
    return true;
}

#else

bool window_manager_running(SDL_Window*) { return true; }
float desktop_dpi(float fallback) { return fallback; }
bool ring_bell(SDL_Window*) { return false; }

#endif

}  // namespace display::x11
