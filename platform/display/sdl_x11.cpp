// Questions for the X server that SDL does not ask for us (see sdl_x11.h).
// They go through the libX11 that SDL itself loaded, so the program links
// no X library of its own and runs unchanged on other SDL drivers.
#include "platform/display/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <poll.h>

#include "platform/display/wait_source.h"
#include <unistd.h>
#endif

namespace display::x11 {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The few libX11 entry points used here; all null when SDL loaded none.
struct Xlib {
    decltype(&::XResourceManagerString) resources = nullptr;
    decltype(&::XInternAtom) intern_atom = nullptr;
    decltype(&::XGetWindowProperty) get_property = nullptr;
    decltype(&::XFree) free = nullptr;
    decltype(&::XMapRaised) map_raised = nullptr;
    decltype(&::XPeekIfEvent) peek_if_event = nullptr;
    decltype(&::XEventsQueued) events_queued = nullptr;
    decltype(&::XBell) bell = nullptr;
    decltype(&::XFlush) flush = nullptr;
    decltype(&::XChangeProperty) change_property = nullptr;
    decltype(&::XSetIOErrorHandler) set_io_error_handler = nullptr;
    decltype(&::XSetErrorHandler) set_error_handler = nullptr;
    decltype(&::XSendEvent) send_event = nullptr;
    decltype(&::XMoveResizeWindow) move_resize = nullptr;
    decltype(&::XSync) sync = nullptr;
    decltype(&::XPutBackEvent) put_back_event = nullptr;

    bool loaded() const {
        return resources && intern_atom && get_property && free && map_raised && peek_if_event &&
               events_queued && bell && flush && change_property && set_io_error_handler &&
               set_error_handler && send_event && move_resize && sync && put_back_event;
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
    bind(library, x.resources, "XResourceManagerString");
    bind(library, x.intern_atom, "XInternAtom");
    bind(library, x.get_property, "XGetWindowProperty");
    bind(library, x.free, "XFree");
    bind(library, x.map_raised, "XMapRaised");
    bind(library, x.peek_if_event, "XPeekIfEvent");
    bind(library, x.events_queued, "XEventsQueued");
    bind(library, x.bell, "XBell");
    bind(library, x.flush, "XFlush");
    bind(library, x.change_property, "XChangeProperty");
    bind(library, x.set_io_error_handler, "XSetIOErrorHandler");
    bind(library, x.set_error_handler, "XSetErrorHandler");
    bind(library, x.send_event, "XSendEvent");
    bind(library, x.move_resize, "XMoveResizeWindow");
    bind(library, x.sync, "XSync");
    bind(library, x.put_back_event, "XPutBackEvent");
    // The handle stays open: the pointers must outlive this call.
    return x.loaded() ? &x : nullptr;
}

bool x11_info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

Display* display_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    return x11_info(window, info) ? info.info.x11.display : nullptr;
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

float desktop_dpi(SDL_Window* window, float fallback) {
    const Xlib* x = xlib();
    // SDL's own connection: a window of ours gives it.
    Display* d = x ? display_of(window) : nullptr;
    if (!d) return fallback;
    float dpi = xft_dpi(x->resources(d));
    if (dpi <= 0 && fallback > 0) dpi = fallback;
    // The screen's size is kept in whole millimetres: 2048 pixels set to 192
    // dpi come back as 271 mm, 191.9 dpi, hence the rounding.
    if (dpi <= 0 && DisplayWidthMM(d, DefaultScreen(d)) > 0)
        dpi = std::round(DisplayWidth(d, DefaultScreen(d)) * 25.4f / DisplayWidthMM(d, DefaultScreen(d)));
    return dpi;
}

bool move_and_resize(SDL_Window* window, int x, int y, int width, int height) {
    const Xlib* xl = xlib();
    SDL_SysWMinfo info;
    if (!xl || width <= 0 || height <= 0 || !x11_info(window, info)) return false;
    xl->move_resize(info.info.x11.display, info.info.x11.window, x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
    return true;
}

bool show_without_focus(SDL_Window* window) {
    const Xlib* x = xlib();
    SDL_SysWMinfo info;
    if (!x || !x11_info(window, info)) return false;
    // Waits, as SDL_ShowWindow does, until the server has mapped it, but
    // leaves the notice in the queue: SDL reads it and counts the window shown.
    Display* d = info.info.x11.display;
    ::Window w = info.info.x11.window;
    x->map_raised(d, w);
    XEvent mapped;
    x->peek_if_event(
        d, &mapped,
        [](Display*, XEvent* e, XPointer window) {
            return e->type == MapNotify && e->xmap.window == *reinterpret_cast<::Window*>(window) ? True : False;
        },
        reinterpret_cast<XPointer>(&w));
    SDL_PumpEvents();
    return true;
}

// Xlib's own handler for a lost connection calls exit(), whose handlers
// then ask SDL to close its windows, and SDL waits for the dead server's
// answer for ever, with the whole CPU. Nothing can be shown any more and
// nothing is left to save (a file being replaced keeps its old contents),
// so the program says so in one line and ends at once.
static int connection_lost(Display*) {
    static const char line[] = "vorle: the connection to the display was lost\n";
    ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    (void)written;
    _exit(1);
}

// A window can be gone on the server before its last request arrives: the
// window manager destroys its frame, a popup closes while SDL still asks
// where it is, or another program destroys one of ours (xdotool
// windowclose) while SDL still draws into it. Xlib's default handler ends
// the program on the BadWindow or BadDrawable that comes back; such a
// window has nothing left to show, so the error is dropped. So are the
// BadGC of freeing the graphics context SDL made for a window's new
// framebuffer after the window was gone (the server never made it), and
// the BadMatch of the keyboard handed to a window that the window manager
// unmapped (minimised) in the moment after we looked: the keyboard stays
// where it was. Every other error goes to the handler before ours.
static XErrorHandler previous_error_handler = nullptr;
static int protocol_error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
    if (error->error_code == BadGC && error->request_code == X_FreeGC) return 0;
    if (error->error_code == BadMatch && error->request_code == X_SetInputFocus) return 0;
    return previous_error_handler ? previous_error_handler(display, error) : 0;
}

void handle_server_errors() {
    if (const Xlib* x = xlib()) {
        x->set_io_error_handler(connection_lost);
        // A second backend in one run finds ours already in place.
        XErrorHandler before = x->set_error_handler(protocol_error);
        if (before != protocol_error) previous_error_handler = before;
    }
}

void destroy_gone_window(SDL_Window* window) {
    const Xlib* x = xlib();
    SDL_SysWMinfo info;
    if (!x || !x11_info(window, info)) {
        SDL_DestroyWindow(window);
        return;
    }
    // SDL hides a window it still counts as shown before it destroys it,
    // and waits for the server's UnmapNotify, which never comes for a
    // window that is gone: one waits for it in the queue.
    Display* d = info.info.x11.display;
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = d;
    unmapped.xunmap.event = unmapped.xunmap.window = info.info.x11.window;
    x->put_back_event(d, &unmapped);
    SDL_DestroyWindow(window);
    x->sync(d, False);
}

void sync(SDL_Window* window) {
    const Xlib* x = xlib();
    if (Display* d = x ? display_of(window) : nullptr) x->sync(d, False);
}

unsigned long window_id(SDL_Window* window) {
    SDL_SysWMinfo info;
    return xlib() && x11_info(window, info) ? info.info.x11.window : 0;
}

unsigned long destroyed_window(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == DestroyNotify ? x.xdestroywindow.window : 0;
}

// SDL_WaitEvent would end its wait by sending itself an event, on a second
// connection, addressed to one of our windows. Nothing orders that request
// after the window's destruction on the first connection: the server may
// find the window gone and answer BadWindow, which Xlib's default handler
// makes fatal (exit code 1 as the program closes). Waiting on the connection
// ourselves sends nothing.
bool wait_for_server(SDL_Window* window, int milliseconds) {
    const Xlib* x = xlib();
    Display* d = x ? display_of(window) : nullptr;
    if (!d) return false;
    // Requests still in Xlib's buffer go out first, or the server would
    // never answer them. Events that Xlib read while waiting for a reply
    // (or that are on the connection now) are there to be pumped, not waited for.
    if (x->events_queued(d, QueuedAfterFlush) > 0) return true;
    pollfd server{ConnectionNumber(d), POLLIN, 0};
    poll_with_source(server, milliseconds < 0 ? -1 : milliseconds);
    return true;
}

bool set_frame_hints(SDL_Window* window, const FrameHints& hints) {
    const Xlib* x = xlib();
    SDL_SysWMinfo info;
    if (!x || !x11_info(window, info)) return false;
    Display* d = info.info.x11.display;
    ::Window w = info.info.x11.window;

    Atom type = x->intern_atom(d, hints.dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL", False);
    x->change_property(d, w, x->intern_atom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                       reinterpret_cast<unsigned char*>(&type), 1);

    // The Motif window manager hints, which every X window manager reads:
    // which functions it offers for the window and what its frame shows.
    enum : long { functions_given = 1, decorations_given = 2 };
    enum : long { func_resize = 2, func_move = 4, func_minimize = 8, func_maximize = 16, func_close = 32 };
    enum : long { deco_border = 2, deco_resize = 4, deco_title = 8, deco_menu = 16, deco_minimize = 32, deco_maximize = 64 };
    long functions = 0, decorations = deco_border;
    if (hints.caption) {
        functions |= func_move;
        decorations |= deco_title;
    }
    if (hints.resizable) {
        functions |= func_resize;
        decorations |= deco_resize;
    }
    if (hints.minimize) {
        functions |= func_minimize;
        decorations |= deco_minimize;
    }
    if (hints.maximize) {
        functions |= func_maximize;
        decorations |= deco_maximize;
    }
    if (hints.system_menu) decorations |= deco_menu;
    if (hints.close) functions |= func_close;
    // As on Windows, a disabled window's frame does nothing: no moving,
    // sizing, minimising or closing while its modal dialog is up.
    if (!hints.enabled) functions = 0;
    long motif[5] = {functions_given | decorations_given, functions, decorations, 0, 0};
    Atom motif_atom = x->intern_atom(d, "_MOTIF_WM_HINTS", False);
    x->change_property(d, w, motif_atom, motif_atom, 32, PropModeReplace, reinterpret_cast<unsigned char*>(motif), 5);
    x->flush(d);
    return true;
}

namespace {

// The atoms of a window's _NET_WM_STATE as it stands; false when it has none.
bool net_wm_state(const Xlib& x, Display* d, ::Window w, Atom property, std::vector<Atom>& atoms) {
    atoms.clear();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = x.get_property(d, w, property, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
                     Success &&
                 type == XA_ATOM && format == 32;
    if (found) {
        const long* items = reinterpret_cast<const long*>(data);  // Xlib's 32-bit items are longs
        for (unsigned long i = 0; i < count; ++i) atoms.push_back(static_cast<Atom>(items[i]));
    }
    if (data) x.free(data);
    return found;
}

}  // namespace

bool set_modal(SDL_Window* window, bool modal) {
    const Xlib* x = xlib();
    SDL_SysWMinfo info;
    if (!x || !x11_info(window, info)) return false;
    Display* d = info.info.x11.display;
    ::Window w = info.info.x11.window;
    Atom state = x->intern_atom(d, "_NET_WM_STATE", False);
    Atom modal_atom = x->intern_atom(d, "_NET_WM_STATE_MODAL", False);
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) && window_manager_running(window)) {
        // A mapped window's state is the window manager's to keep: it is asked.
        enum : long { remove = 0, add = 1 };
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = modal ? add : remove;
        e.xclient.data.l[1] = static_cast<long>(modal_atom);
        e.xclient.data.l[2] = 0;
        e.xclient.data.l[3] = 1;  // from an application
        x->send_event(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        // Not mapped (or no one to ask): the property itself, which a window
        // manager reads as it maps the window.
        std::vector<Atom> atoms;
        net_wm_state(*x, d, w, state, atoms);
        bool had = std::find(atoms.begin(), atoms.end(), modal_atom) != atoms.end();
        if (had == modal) return true;
        if (modal) atoms.push_back(modal_atom);
        else atoms.erase(std::remove(atoms.begin(), atoms.end(), modal_atom), atoms.end());
        std::vector<long> items(atoms.begin(), atoms.end());
        x->change_property(d, w, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(items.data()),
                           static_cast<int>(items.size()));
    }
    x->flush(d);
    return true;
}

bool set_icons(SDL_Window* window, const std::vector<IconPixels>& sizes) {
    const Xlib* x = xlib();
    SDL_SysWMinfo info;
    if (!x || !x11_info(window, info) || sizes.empty()) return false;
    // Width, height, then the pixels, for each size; Xlib's 32-bit items are longs.
    std::vector<long> items;
    for (const IconPixels& size : sizes) {
        items.push_back(size.width);
        items.push_back(size.height);
        items.insert(items.end(), size.argb.begin(), size.argb.end());
    }
    Display* d = info.info.x11.display;
    x->change_property(d, info.info.x11.window, x->intern_atom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                       PropModeReplace, reinterpret_cast<unsigned char*>(items.data()), static_cast<int>(items.size()));
    x->flush(d);
    return true;
}

DesktopState desktop_state(SDL_Window* window) {
    const Xlib* x = xlib();
    SDL_SysWMinfo info;
    if (!x || !x11_info(window, info)) return DesktopState::unknown;
    Display* d = info.info.x11.display;
    // Any property will do: asked of a window that is gone, the server
    // answers BadWindow (dropped, see protocol_error) instead.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int asked = x->get_property(d, info.info.x11.window, XA_WM_NAME, 0, 0, False, AnyPropertyType, &type, &format,
                                &count, &after, &data);
    if (data) x->free(data);
    if (asked != Success) return DesktopState::gone;
    if (!window_manager_running(window)) return DesktopState::unknown;
    std::vector<Atom> atoms;
    if (!net_wm_state(*x, d, info.info.x11.window, x->intern_atom(d, "_NET_WM_STATE", False), atoms))
        return DesktopState::unknown;
    Atom hidden = x->intern_atom(d, "_NET_WM_STATE_HIDDEN", False);
    Atom vertical = x->intern_atom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    Atom horizontal = x->intern_atom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    bool is_hidden = false, is_vertical = false, is_horizontal = false;
    for (Atom a : atoms) {
        is_hidden |= a == hidden;
        is_vertical |= a == vertical;
        is_horizontal |= a == horizontal;
    }
    if (is_hidden) return DesktopState::minimized;
    return is_vertical && is_horizontal ? DesktopState::maximized : DesktopState::normal;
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
bool show_without_focus(SDL_Window*) { return false; }
bool move_and_resize(SDL_Window*, int, int, int, int) { return false; }
bool wait_for_server(SDL_Window*, int) { return false; }
void handle_server_errors() {}
void destroy_gone_window(SDL_Window* window) { SDL_DestroyWindow(window); }
void sync(SDL_Window*) {}
unsigned long window_id(SDL_Window*) { return 0; }
unsigned long destroyed_window(const SDL_Event&) { return 0; }
float desktop_dpi(SDL_Window*, float fallback) { return fallback; }
bool ring_bell(SDL_Window*) { return false; }
bool set_frame_hints(SDL_Window*, const FrameHints&) { return false; }
bool set_modal(SDL_Window*, bool) { return false; }
bool set_icons(SDL_Window*, const std::vector<IconPixels>&) { return false; }
DesktopState desktop_state(SDL_Window*) { return DesktopState::unknown; }

#endif

}  // namespace display::x11
