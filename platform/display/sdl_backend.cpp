// The SDL2 backend: native windows that show the window manager's surfaces
// and report the desktop's input and window events. It draws nothing of its
// own; coordinates are the program's, multiplied by the zoom on the screen.
#include "platform/display/sdl_backend.h"
#include "platform/display/wait_source.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/display/sdl_keys.h"
#include "platform/display/sdl_x11.h"
#include "platform/win16/virtual_keys.h"

namespace display {

namespace {

// Whole-number division rounding towards minus infinity, so that a mouse
// just left of or above a zoomed window maps to -1, not 0.
int floor_div(int value, int divisor) {
    int q = value / divisor;
    return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

struct NativeWindow {
    SDL_Window* sdl = nullptr;
    int x = 0, y = 0;           // last position and surface size known to
    int width = 0, height = 0;  // USER, so that echoes are not reported back
    NativeId owner = 0;
    bool popup = false;
    x11::FrameHints hints;
    EventType state = EventType::restored;  // the state last reported: minimized, maximized or restored
    uint32_t* lent = nullptr;  // the framebuffer USER draws into, if any
    bool lent_stale = false;   // SDL renewed it: it can no longer be shown
    bool sizable = false;      // a frame a person can drag
    bool frame_known = false;
    FrameMetrics frame;        // this window's frame, once the desktop told it
    SDL_Point frame_corner{0, 0};  // and the frame's left and top edge in screen pixels
    bool modal = false;        // _NET_WM_STATE_MODAL: its owner is disabled
    // What a new native window in its place needs (see renew).
    int min_width = 0, min_height = 0;
    x11::IconPixels icon;
    std::vector<x11::IconPixels> icon_sizes;  // every size, smallest first; empty: only `icon`
    unsigned long x_window = 0;               // sdl's X window, whose DestroyNotify tells it is gone
    SDL_Window* retired = nullptr;            // the destroyed one, kept while USER draws into its framebuffer
};

class SdlBackend : public Backend {
public:
    explicit SdlBackend(int zoom) : m_zoom(zoom) {}
    ~SdlBackend() override {
        for (auto& entry : m_windows) {
            SDL_DestroyWindow(entry.second.sdl);
            if (entry.second.retired) x11::destroy_gone_window(entry.second.retired);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    const char* name() const override { return "sdl"; }

    NativeId create_window(const WindowSpec& spec) override;
    void destroy_window(NativeId id) override {
        auto it = m_windows.find(id);
        if (it == m_windows.end()) return;
        const bool had_keyboard = SDL_GetKeyboardFocus() == it->second.sdl;
        hand_keyboard_to_owner(it->second);
        if (m_focus_reported == id) m_focus_reported = 0;
        m_renewed.erase(SDL_GetWindowID(it->second.sdl));
        // Keys the server gave this window before the keyboard moved on are
        // taken in while SDL still knows it (it drops the events of windows
        // it does not), for USER's focus to get them (see translate).
        if (!it->second.popup) {
            if (had_keyboard) x11::sync(it->second.sdl);
            SDL_PumpEvents();
        }
        SDL_DestroyWindow(it->second.sdl);
        if (it->second.retired) x11::destroy_gone_window(it->second.retired);
        m_windows.erase(it);
    }
    void set_title(NativeId id, const std::string& title) override {
        if (NativeWindow* w = find(id)) SDL_SetWindowTitle(w->sdl, title.c_str());
    }
    void set_geometry(NativeId id, int x, int y, int width, int height) override;
    void show(NativeId id, ShowState state) override;
    void raise(NativeId id) override;
    // The windows it owns are modal for it while it is disabled.
    void set_enabled(NativeId id, bool enabled) override {
        NativeWindow* w = find(id);
        if (!w || w->popup || w->hints.enabled == enabled) return;
        w->hints.enabled = enabled;
        x11::set_frame_hints(w->sdl, w->hints);
        for (auto& entry : m_windows)
            if (entry.second.owner == id) update_modal(entry.second);
    }
    void set_close_enabled(NativeId id, bool enabled) override {
        NativeWindow* w = find(id);
        if (!w || w->popup || w->hints.close == (enabled && w->hints.system_menu)) return;
        w->hints.close = enabled && w->hints.system_menu;
        x11::set_frame_hints(w->sdl, w->hints);
    }
    void present(NativeId id, const gdi::Surface& surface, int x, int y, int width, int height) override;
    uint32_t* framebuffer(NativeId id, int width, int height) override;
    bool framebuffer_current(NativeId id) override {
        NativeWindow* w = find(id);
        return !w || !w->lent || !w->lent_stale;
    }

    // SDL_PollEvent would stop at its own sentinel with events still queued
    // (a "no" with input waiting); taking them from the queue does not.
    // The wait ends only for the X server or the caller's deadline: an idle
    // program does not wake.
    bool next_event(Event& event, bool wait, int timeout_ms = -1) override {
        const Uint64 deadline = timeout_ms >= 0 ? SDL_GetTicks64() + static_cast<Uint64>(timeout_ms) : 0;
        SDL_Event e;
        for (;;) {
            SDL_PumpEvents();
            while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
                if (translate(e, event)) return true;
            if (!wait) {
                serve_source();
                return false;
            }
            int left = -1;
            if (timeout_ms >= 0) {
                Uint64 now = SDL_GetTicks64();
                if (now >= deadline) return false;
                left = static_cast<int>(deadline - now);
            }
            // On X11 the wait is ours (see sdl_x11.cpp); elsewhere SDL's.
            SDL_Window* any = m_windows.empty() ? nullptr : m_windows.begin()->second.sdl;
            unsigned wakeups = source_wakeups();
            if (!x11::wait_for_server(any, left) && !SDL_WaitEventTimeout(nullptr, left)) {
                if (timeout_ms < 0) return false;
            }
            // The accessibility bridge answered a request: it may have
            // posted a message (an action), which USER must see now.
            if (source_wakeups() != wakeups) return false;
        }
    }

    // SDL serves the CLIPBOARD selection from its event loop, which the
    // waits above keep running. What was set or read last tells another
    // program's text from ours.
    void set_clipboard_text(const std::string& text) override {
        m_clipboard = text;
        SDL_SetClipboardText(text.c_str());
    }
    bool clipboard_text(std::string& text) override {
        char* now = SDL_GetClipboardText();
        std::string seen = now ? now : "";
        SDL_free(now);
        if (seen == m_clipboard) return false;
        text = m_clipboard = seen;
        return true;
    }

    void screen_size(int& width, int& height) override {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
            mode.w = 1024 * m_zoom;
            mode.h = 768 * m_zoom;
        }
        width = mode.w / m_zoom;
        height = mode.h / m_zoom;
    }
    FrameMetrics frame_metrics() override;
    FrameMetrics window_frame(NativeId id, bool sizable) override;
    bool window_manager(NativeId id) override {
        NativeWindow* w = find(id);
        return w && wm_running(w->sdl);
    }
    void beep() override { ring_bell(m_windows.empty() ? nullptr : m_windows.begin()->second.sdl); }

private:
    NativeWindow* find(NativeId id) {
        auto it = m_windows.find(id);
        return it == m_windows.end() ? nullptr : &it->second;
    }
    // A native window renewed after its loss keeps its first id.
    NativeId id_of(Uint32 sdl_id) const {
        auto it = m_renewed.find(sdl_id);
        return it == m_renewed.end() ? sdl_id : it->second;
    }
    bool is_popup(SDL_Window* sdl) {
        NativeWindow* w = sdl ? find(id_of(SDL_GetWindowID(sdl))) : nullptr;
        return w && w->popup;
    }
    bool open_native(NativeWindow& w, const char* title, const SDL_Point* at = nullptr);
    bool renew_destroyed(unsigned long x_window, Event& out);
    void hand_keyboard_to_owner(const NativeWindow& going);
    // A window is modal while its owner is disabled, whoever made it so.
    void update_modal(NativeWindow& w) {
        NativeWindow* owner = find(w.owner);
        bool modal = !w.popup && owner && !owner->hints.enabled;
        if (modal == w.modal) return;
        w.modal = modal;
        x11::set_modal(w.sdl, modal);
    }
    bool wm_running(SDL_Window* window);
    // Where to ask SDL to put a window that is not mapped for its surface
    // to be at (x, y): a window manager puts the frame, not the window, at
    // the position a window is mapped with, and SDL takes the frame into
    // account only for windows on the screen. Menu popups have no frame.
    SDL_Point unmapped_position(int x, int y, bool framed, bool sizable) {
        if (!framed || (!m_seen[0].known && !m_seen[1].known) || m_windows.empty() ||
            !wm_running(m_windows.begin()->second.sdl))
            return SDL_Point{x * m_zoom, y * m_zoom};
        FrameMetrics f = guessed_frame(sizable);
        return SDL_Point{(x - f.border) * m_zoom, (y - f.border - f.caption) * m_zoom};
    }
    void read_frame(NativeWindow& w);
    FrameMetrics guessed_frame(bool sizable) const;
    bool translate(const SDL_Event& e, Event& out);

    bool translate_window_event(const SDL_WindowEvent& e, NativeWindow& window, Event& out);

    int m_zoom;
    std::map<NativeId, NativeWindow> m_windows;  // keyed by SDL's id of the window's first native window
    std::map<Uint32, NativeId> m_renewed;        // SDL's id of a renewed native window: the window's id
    std::string m_clipboard;  // UTF-8, as set or read last
    // The frame last seen on a window that is not sizable [0] and one that is [1].
    struct SeenFrame {
        bool known = false;
        FrameMetrics frame;
        SDL_Point corner{0, 0};  // left and top edge in screen pixels
    };
    SeenFrame m_seen[2];
    bool m_wm = false, m_wm_checked = false;  // whether a window manager runs, as last asked
    Uint64 m_wm_checked_at = 0;
    NativeId m_focus_reported = 0;  // the window USER last heard got the keyboard, until it heard it lost it
};

// SDL reports the characters a key press typed as a text event right
// after the press (X11 sends both for one key event). The two are taken
// together, so that whoever consumes the key consumes its characters.
std::string text_of_key(Uint32 window_id) {
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT ||
        next.text.windowID != window_id)
        return {};
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    return next.text.text;
}

// The right Alt key is AltGr when it changed what the key types: on a US
// layout Alt+T types "t" (an Alt+letter for menus), on a German one
// AltGr+Q types "@", a character.
bool typed_with_altgr(const SDL_Keysym& key, const std::string& text) {
    if (!(key.mod & KMOD_RALT) || (key.mod & (KMOD_LALT | KMOD_CTRL))) return false;
    SDL_Keycode plain = SDL_GetKeyFromScancode(key.scancode);
    if (text.size() == 1 && plain >= 0 && plain < 0x80) {
        unsigned char c = static_cast<unsigned char>(text[0]);
        if (c == plain || (c >= 'A' && c <= 'Z' && c - 'A' + 'a' == plain)) return false;
    }
    return true;
}

// The desktop shows the icon where the mask is 0, as DrawIcon paints it, and
// its own background where the mask is set; without a mask all of it.
x11::IconPixels icon_pixels(const gdi::Surface& picture, const gdi::Surface* mask) {
    x11::IconPixels out{picture.width(), picture.height(), {}};
    const bool masked = mask && mask->width() == out.width && mask->height() == out.height;
    out.argb.reserve(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            bool clear = masked && mask->pixel(x, y) != 0;
            out.argb.push_back(clear ? 0 : (0xFF000000u | picture.pixel(x, y)));
        }
    return out;
}

// The icon's pixels, kept with the window: its sizes, smallest first,
// when there are others.
void keep_icon(NativeWindow& w, const WindowSpec& spec) {
    if (!spec.icon || spec.icon->width() <= 0 || spec.icon->height() <= 0) return;
    w.icon = icon_pixels(*spec.icon, spec.icon_mask);
    if (spec.icon_sizes.empty()) return;
    w.icon_sizes.push_back(w.icon);
    for (const IconImage& image : spec.icon_sizes)
        if (image.picture && image.picture->width() > 0 && image.picture->height() > 0)
            w.icon_sizes.push_back(icon_pixels(*image.picture, image.mask));
    std::sort(w.icon_sizes.begin(), w.icon_sizes.end(),
              [](const x11::IconPixels& a, const x11::IconPixels& b) { return a.width < b.width; });
}

// SDL takes one size; on X11 the desktop gets every size there is.
void set_icon(SDL_Window* sdl, NativeWindow& w) {
    if (w.icon.argb.empty()) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(w.icon.argb.data(), w.icon.width, w.icon.height, 32,
                                                           w.icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
        SDL_SetWindowIcon(sdl, icon);
        SDL_FreeSurface(icon);
    }
    if (!w.icon_sizes.empty()) x11::set_icons(sdl, w.icon_sizes);
}

NativeId SdlBackend::create_window(const WindowSpec& spec) {
    NativeWindow w;
    w.x = spec.x;
    w.y = spec.y;
    w.width = std::max(spec.width, 1);
    w.height = std::max(spec.height, 1);
    w.owner = spec.owner;
    w.popup = spec.popup;
    // Dialogs keep their size, as on Windows.
    w.sizable = !spec.popup && spec.resizable && !spec.dialog;
    w.min_width = spec.min_width;
    w.min_height = spec.min_height;
    if (!spec.popup) {
        w.hints.dialog = spec.dialog;
        w.hints.caption = spec.caption;
        w.hints.resizable = w.sizable;
        w.hints.minimize = spec.minimize_box;
        w.hints.maximize = spec.maximize_box;
        w.hints.close = w.hints.system_menu = spec.system_menu;
    }
    keep_icon(w, spec);
    if (!open_native(w, spec.title.c_str())) return 0;
    NativeId id = SDL_GetWindowID(w.sdl);
    m_windows[id] = std::move(w);
    return id;
}

// A hidden native window for `w` as it stands: place (unless `at` gives
// it, in screen pixels), size, frame hints, modality, icon and owner. Popup
// menus are override-redirect windows without a frame that the desktop
// neither lists nor focuses.
bool SdlBackend::open_native(NativeWindow& w, const char* title, const SDL_Point* at) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (w.popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    else if (w.sizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Point place = at ? *at : unmapped_position(w.x, w.y, !w.popup, w.sizable);
    SDL_Window* sdl = SDL_CreateWindow(title, place.x, place.y, w.width * m_zoom, w.height * m_zoom, flags);
    if (!sdl) return false;
    w.sdl = sdl;
    w.x_window = x11::window_id(sdl);
    if (w.sizable && w.min_width > 0 && w.min_height > 0)
        SDL_SetWindowMinimumSize(sdl, w.min_width * m_zoom, w.min_height * m_zoom);
    if (!w.popup) {
        x11::set_frame_hints(sdl, w.hints);
        w.modal = false;
        update_modal(w);
    }
    set_icon(sdl, w);
    // The owner hint keeps a dialog above its owner; modality itself is the
    // window manager's job, since desktops treat the hint loosely.
    if (NativeWindow* owner = find(w.owner); owner && !w.popup) SDL_SetWindowModalFor(sdl, owner->sdl);
    return true;
}

// Another program destroyed one of our native windows (SDL goes on as if
// it were there). A new one takes its place, hidden, for USER to show
// again or to close; the windows it owns stay above the new one. The old
// one's framebuffer stays until USER has taken its picture back.
bool SdlBackend::renew_destroyed(unsigned long x_window, Event& out) {
    if (!x_window) return false;
    auto it = std::find_if(m_windows.begin(), m_windows.end(),
                           [&](const auto& entry) { return entry.second.x_window == x_window; });
    if (it == m_windows.end()) return false;
    const NativeId id = it->first;
    NativeWindow& w = it->second;
    SDL_Window* old = w.sdl;
    const std::string title = SDL_GetWindowTitle(old);
    // Where the old one was to the pixel, its frame's corner under a window
    // manager (SDL knows both without asking the server).
    SDL_Point at{0, 0};
    SDL_GetWindowPosition(old, &at.x, &at.y);
    // SDL hears of the frame a moment after the window manager framed the
    // window; one destroyed before that takes the frame last seen on it or
    // on a window of its kind, or it would come back lower by the caption.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!w.popup && wm_running(old)) {
        if (SDL_GetWindowBordersSize(old, &top, &left, &bottom, &right) != 0 || top <= 0) {
            const SDL_Point seen = w.frame_known          ? w.frame_corner
                                   : m_seen[w.sizable].known ? m_seen[w.sizable].corner
                                                             : m_seen[!w.sizable].corner;
            left = seen.x;
            top = seen.y;
        }
        at.x -= left;
        at.y -= top;
    }
    if (!open_native(w, title.c_str(), &at)) {
        w.x_window = 0;  // nothing left to lose; USER still hears of it
    } else {
        m_renewed.erase(SDL_GetWindowID(old));
        if (SDL_GetWindowID(w.sdl) != id) m_renewed[SDL_GetWindowID(w.sdl)] = id;
        if (w.lent && !w.retired) w.retired = old;
        else x11::destroy_gone_window(old);
        w.lent_stale = w.lent != nullptr;
        for (auto& entry : m_windows)
            if (entry.second.owner == id && !entry.second.popup) SDL_SetWindowModalFor(entry.second.sdl, w.sdl);
    }
    if (m_focus_reported == id) m_focus_reported = 0;
    w.state = EventType::restored;
    w.frame_known = false;
    out.type = EventType::lost;
    out.window = id;
    return true;
}

void SdlBackend::set_geometry(NativeId id, int x, int y, int width, int height) {
    NativeWindow* w = find(id);
    if (!w) return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    const bool sized = width != w->width || height != w->height;
    if (sized) w->lent = nullptr;  // SDL renews the framebuffer
    w->x = x;
    w->y = y;
    w->width = width;
    w->height = height;
    if (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN) {
        // Without a window manager, place and size go to the server in one
        // request, and SDL's resize below finds the size already there.
        if (!sized || wm_running(w->sdl) ||
            !x11::move_and_resize(w->sdl, x * m_zoom, y * m_zoom, width * m_zoom, height * m_zoom))
            SDL_SetWindowPosition(w->sdl, x * m_zoom, y * m_zoom);
    } else {
        SDL_Point at = unmapped_position(x, y, !w->popup, w->sizable);
        SDL_SetWindowPosition(w->sdl, at.x, at.y);
    }
    SDL_SetWindowSize(w->sdl, width * m_zoom, height * m_zoom);
    // SDL waits for the server to have resized the window, and so has its
    // notice of the new size already; taking it now renews the framebuffer
    // before USER draws into it, not after, which would make SDL refuse the
    // frame drawn into the old one and USER draw it again.
    if (sized) SDL_PumpEvents();
}

void SdlBackend::show(NativeId id, ShowState state) {
    NativeWindow* w = find(id);
    if (!w) return;
    if (state == ShowState::hidden) {
        hand_keyboard_to_owner(*w);
        // Shown again, it must ask for the keyboard again.
        if (m_focus_reported == id) m_focus_reported = 0;
        SDL_HideWindow(w->sdl);
        return;
    }
    // USER knows this state already: the desktop's notice of it is no news.
    w->state = state == ShowState::minimized   ? EventType::minimized
               : state == ShowState::maximized ? EventType::maximized
                                               : EventType::restored;
    if (state == ShowState::minimized) {
        // Usually the desktop minimised it already (that is how USER heard
        // of it): showing it again would map it and bring it back.
        if (!(SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MINIMIZED)) {
            SDL_ShowWindow(w->sdl);
            SDL_MinimizeWindow(w->sdl);
        }
        return;
    }
    // A menu popup must not take the keyboard: SDL would focus it on a
    // desktop without a window manager, and on the way report the keys
    // still held as released and pressed again, an Alt press that ends the menu.
    if (w->popup && !(SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN) && x11::show_without_focus(w->sdl)) return;
    // SDL rewrites the state of a window it has not mapped when it changes
    // one of its own (maximised): the window manager must find it modal.
    if (w->modal && !(SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN)) x11::set_modal(w->sdl, true);
    SDL_ShowWindow(w->sdl);
    // Without a window manager USER has sized and placed the window itself,
    // and no one would read SDL's request.
    if (state == ShowState::maximized) {
        if (wm_running(w->sdl)) SDL_MaximizeWindow(w->sdl);
    }
    else if (SDL_GetWindowFlags(w->sdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        SDL_RestoreWindow(w->sdl);
}

// Without a window manager no one hands the keyboard on: SDL gives it to
// each window it maps, and X leaves it with no window at all once that one
// goes. So the backend does what a click-to-focus desktop would do.
//
// A window the desktop itself just gave the keyboard (the focus event USER
// is following) is not asked for it again: on a loaded machine the notice
// of an earlier request can arrive after a later request for another
// window, and answering each such notice with a request of its own would
// pass the keyboard back and forth between the two for ever.
void SdlBackend::raise(NativeId id) {
    NativeWindow* w = find(id);
    if (!w) return;
    const bool manager = wm_running(w->sdl);
    if (id == m_focus_reported) {
        if (!manager) SDL_RaiseWindow(w->sdl);  // above the others; a window manager stacks it itself
        return;
    }
    SDL_RaiseWindow(w->sdl);
    if (!w->popup && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN) && !manager) SDL_SetWindowInputFocus(w->sdl);
    // Asked for by the program: the keyboard is on its way elsewhere, and
    // the window that had it must ask again to get it back.
    if (!w->popup) m_focus_reported = 0;
}

// Asked often (every activation), answered by the server with a round trip:
// the answer is kept for a second, long enough to make the question cheap,
// short enough to notice a window manager that starts later.
bool SdlBackend::wm_running(SDL_Window* window) {
    const Uint64 now = SDL_GetTicks64();
    if (!m_wm_checked || now - m_wm_checked_at >= 1000) {
        m_wm = x11::window_manager_running(window);
        m_wm_checked = true;
        m_wm_checked_at = now;
    }
    return m_wm;
}

// A window that goes with the keyboard hands it to its owner before X
// would drop it, as the owner is what USER activates next. A window
// manager would hand it on too, but only once it has run: on a loaded
// machine the keys typed meanwhile went to no window at all (Enter in a
// dialog, then Ctrl+X at once, lost the Ctrl+X). Moving the keyboard
// between our own windows while one of them has it is ours to do, and
// the window manager follows the focus it sees.
void SdlBackend::hand_keyboard_to_owner(const NativeWindow& going) {
    NativeWindow* owner = find(going.owner);
    if (!owner || !(SDL_GetWindowFlags(owner->sdl) & SDL_WINDOW_SHOWN) ||
        (SDL_GetWindowFlags(owner->sdl) & SDL_WINDOW_MINIMIZED) || SDL_GetKeyboardFocus() != going.sdl)
        return;
    SDL_SetWindowInputFocus(owner->sdl);
}

// Only at the zoom of 1 and in the surface's own layout; SDL_GetWindowSurface
// frees the framebuffer it replaces, which is why USER takes its picture
// back before asking again.
uint32_t* SdlBackend::framebuffer(NativeId id, int width, int height) {
    NativeWindow* w = find(id);
    if (!w || m_zoom != 1) return nullptr;
    w->lent = nullptr;
    w->lent_stale = false;
    // USER has taken its picture out of a destroyed window's framebuffer.
    if (w->retired) {
        x11::destroy_gone_window(w->retired);
        w->retired = nullptr;
    }
    SDL_Surface* target = SDL_GetWindowSurface(w->sdl);
    if (!target || target->w != width || target->h != height || target->pitch != width * 4) return nullptr;
    const SDL_PixelFormat* f = target->format;
    if (f->BytesPerPixel != 4 || f->Rmask != 0xFF0000 || f->Gmask != 0xFF00 || f->Bmask != 0xFF || f->Amask != 0)
        return nullptr;
    if (SDL_MUSTLOCK(target)) return nullptr;
    w->lent = static_cast<uint32_t*>(target->pixels);
    return w->lent;
}

void SdlBackend::present(NativeId id, const gdi::Surface& surface, int x, int y, int width, int height) {
    NativeWindow* w = find(id);
    if (!w) return;
    if (w->lent && surface.data() == w->lent) {
        // The pixels are already there; SDL refuses once it has renewed the
        // framebuffer, which USER hears from framebuffer_current.
        int x0 = std::max(x, 0), y0 = std::max(y, 0);
        int x1 = std::min(x + width, surface.width()), y1 = std::min(y + height, surface.height());
        if (x0 >= x1 || y0 >= y1) return;
        SDL_Rect changed{x0, y0, x1 - x0, y1 - y0};
        if (SDL_UpdateWindowSurfaceRects(w->sdl, &changed, 1) != 0) w->lent_stale = true;
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(w->sdl);  // renewed by SDL after a resize
    if (!target) return;
    const int z = m_zoom;
    // Only what lies in both the surface and the native window.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min({x + width, surface.width(), target->w / z});
    int y1 = std::min({y + height, surface.height(), target->h / z});
    if (x0 >= x1 || y0 >= y1) return;

    SDL_LockSurface(target);
    const SDL_PixelFormat* f = target->format;
    const bool same_layout = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
    for (int sy = y0; sy < y1; ++sy) {
        const uint32_t* src = surface.row(sy);
        for (int rep = 0; rep < z; ++rep) {
            auto* dst = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(sy * z + rep) * target->pitch;
            if (same_layout && z == 1) {
                uint32_t* d = reinterpret_cast<uint32_t*>(dst) + x0;
                for (int sx = x0; sx < x1; ++sx) *d++ = src[sx] | f->Amask;
            } else if (same_layout) {
                uint32_t* d = reinterpret_cast<uint32_t*>(dst) + x0 * z;
                for (int sx = x0; sx < x1; ++sx)
                    for (int k = 0; k < z; ++k) *d++ = src[sx] | f->Amask;
            } else {
                // Any other framebuffer format: one mapped pixel at a time.
                for (int sx = x0; sx < x1; ++sx) {
                    Uint32 p = SDL_MapRGB(f, (src[sx] >> 16) & 0xFF, (src[sx] >> 8) & 0xFF, src[sx] & 0xFF);
                    for (int k = 0; k < z; ++k)
                        std::memcpy(dst + static_cast<size_t>(sx * z + k) * f->BytesPerPixel, &p, f->BytesPerPixel);
                }
            }
        }
    }
    SDL_UnlockSurface(target);
    SDL_Rect changed{x0 * z, y0 * z, (x1 - x0) * z, (y1 - y0) * z};
    SDL_UpdateWindowSurfaceRects(w->sdl, &changed, 1);
}


// SDL keeps each window's _NET_FRAME_EXTENTS as the window manager sets
// and changes them; a window gets them once it is on the screen.
void SdlBackend::read_frame(NativeWindow& w) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (w.popup || !(SDL_GetWindowFlags(w.sdl) & SDL_WINDOW_SHOWN) ||
        SDL_GetWindowBordersSize(w.sdl, &top, &left, &bottom, &right) != 0 || top <= 0)
        return;
    w.frame.border = left / m_zoom;
    w.frame.caption = (top - left) / m_zoom;
    w.frame.bottom = bottom / m_zoom;
    w.frame_corner = SDL_Point{left, top};
    w.frame_known = true;
    m_seen[w.sizable] = SeenFrame{true, w.frame, w.frame_corner};
}

// A window of the same kind is the best guess; then the other kind, less
// the grip a sizable frame may have at its bottom; until the desktop has
// shown a window, the usual Windows sizes.
FrameMetrics SdlBackend::guessed_frame(bool sizable) const {
    if (m_seen[sizable].known) return m_seen[sizable].frame;
    if (!m_seen[!sizable].known) return FrameMetrics{};
    FrameMetrics f = m_seen[!sizable].frame;
    if (!sizable) f.bottom = f.border;
    return f;
}

FrameMetrics SdlBackend::frame_metrics() {
    for (auto& entry : m_windows)
        if (!entry.second.frame_known) read_frame(entry.second);
    return guessed_frame(true);
}

FrameMetrics SdlBackend::window_frame(NativeId id, bool sizable) {
    NativeWindow* w = find(id);
    if (!w) {
        frame_metrics();
        return guessed_frame(sizable);
    }
    read_frame(*w);
    return w->frame_known ? w->frame : guessed_frame(w->sizable);
}

bool SdlBackend::translate_window_event(const SDL_WindowEvent& e, NativeWindow& window, Event& out) {
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: out.type = EventType::close_requested; return true;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
        // What the window manager says the state now is, where it says so;
        // reported once per change.
        EventType state = e.event == SDL_WINDOWEVENT_MINIMIZED   ? EventType::minimized
                          : e.event == SDL_WINDOWEVENT_MAXIMIZED ? EventType::maximized
                                                                 : EventType::restored;
        switch (x11::desktop_state(window.sdl)) {
            case x11::DesktopState::minimized: state = EventType::minimized; break;
            case x11::DesktopState::maximized: state = EventType::maximized; break;
            case x11::DesktopState::normal: state = EventType::restored; break;
            case x11::DesktopState::unknown: break;
            case x11::DesktopState::gone: return false;  // its DestroyNotify follows
        }
        if (state == window.state) return false;
        window.state = out.type = state;
        return true;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A menu popup that SDL focused (there is no window manager to stop
        // it) is no change for the program: the keyboard still serves the
        // owner, whose menu is open.
        if (window.popup || (e.event == SDL_WINDOWEVENT_FOCUS_LOST && is_popup(SDL_GetKeyboardFocus()))) return false;
        out.type = e.event == SDL_WINDOWEVENT_FOCUS_GAINED ? EventType::focus_gained : EventType::focus_lost;
        if (out.type == EventType::focus_gained) m_focus_reported = out.window;
        else if (m_focus_reported == out.window) m_focus_reported = 0;
        return true;
    case SDL_WINDOWEVENT_EXPOSED: out.type = EventType::exposed; return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int width = std::max(e.data1 / m_zoom, 1), height = std::max(e.data2 / m_zoom, 1);
        if (width == window.width && height == window.height) return false;  // our own resize
        window.width = out.width = width;
        window.height = out.height = height;
        out.type = EventType::resized;
        return true;
    }
    case SDL_WINDOWEVENT_MOVED: {
        int x = floor_div(e.data1, m_zoom), y = floor_div(e.data2, m_zoom);
        if (x == window.x && y == window.y) return false;
        window.x = out.x = x;
        window.y = out.y = y;
        out.type = EventType::moved;
        return true;
    }
    default: return false;
    }
}

bool SdlBackend::translate(const SDL_Event& e, Event& out) {
    out = Event{};
    if (e.type == SDL_QUIT) {
        out.type = EventType::quit;
        return true;
    }
    if (e.type == SDL_SYSWMEVENT) return renew_destroyed(x11::destroyed_window(e), out);
    Uint32 window_id = 0;
    switch (e.type) {
    case SDL_WINDOWEVENT: window_id = e.window.windowID; break;
    case SDL_KEYDOWN: case SDL_KEYUP: window_id = e.key.windowID; break;
    case SDL_TEXTINPUT: window_id = e.text.windowID; break;
    case SDL_MOUSEMOTION: window_id = e.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: window_id = e.button.windowID; break;
    default: return false;
    }
    // Events still queued for a window that is gone have no one to go to,
    // nor those of a native window another program destroyed. Keys are the
    // exception: they go to USER's focus, whichever of our windows the
    // server gave them to, and those typed ahead into a dialog that has
    // closed since (Enter, then Ctrl+X at once) are the next window's.
    const bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    NativeWindow* window = find(id_of(window_id));
    if (!window || SDL_GetWindowID(window->sdl) != window_id) {
        if (!keys) return false;
        window = nullptr;
    }
    out.window = window ? id_of(window_id) : 0;

    switch (e.type) {
    case SDL_WINDOWEVENT: return translate_window_event(e.window, *window, out);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.vk = vk_from_sdl(e.key.keysym.sym, e.key.keysym.scancode);
        out.mods = mods_from_sdl(e.key.keysym.mod);
        out.repeat = e.key.repeat != 0;
        out.type = e.type == SDL_KEYDOWN ? EventType::key_down : EventType::key_up;
        if (out.type == EventType::key_down) {
            out.text = text_of_key(e.key.windowID);
            if (!out.text.empty() && typed_with_altgr(e.key.keysym, out.text)) {
                out.mods = static_cast<uint16_t>((out.mods & ~MOD_ALT) | MOD_ALTGR);
            }
        }
        if (out.vk == 0) {
            // A key Windows has no code for still types what it typed.
            if (out.text.empty()) return false;
            out.type = EventType::text;
            return true;
        }
        // Alt+F4 closes the window; most desktops do this themselves, the
        // rest (or none at all) let the key through to us.
        if (out.type == EventType::key_down && out.vk == VK_F4 && (out.mods & MOD_ALT) && !out.repeat)
            out.type = EventType::close_requested;
        return true;
    case SDL_TEXTINPUT:
        out.type = EventType::text;
        out.text = e.text.text;
        return !out.text.empty();
    case SDL_MOUSEMOTION:
        out.type = EventType::mouse_move;
        out.x = floor_div(e.motion.x, m_zoom);
        out.y = floor_div(e.motion.y, m_zoom);
        out.mods = mods_from_sdl(SDL_GetModState());
        return true;
    default:  // mouse buttons
        if (e.button.button == SDL_BUTTON_LEFT) out.button = 1;
        else if (e.button.button == SDL_BUTTON_RIGHT) out.button = 2;
        else return false;  // the program knows two buttons
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::mouse_down : EventType::mouse_up;
        // A press in a window gets the keyboard back when no one holds it,
        // as it would on a click-to-focus desktop.
        if (out.type == EventType::mouse_down && !window->popup && !SDL_GetKeyboardFocus() &&
            !wm_running(window->sdl))
            SDL_SetWindowInputFocus(window->sdl);
        out.x = floor_div(e.button.x, m_zoom);
        out.y = floor_div(e.button.y, m_zoom);
        // SDL counts on (3 for a triple click); Windows pairs them: every
        // second press is a double click, the one after it a single again.
        out.clicks = e.button.clicks % 2 == 0 ? 2 : 1;
        out.mods = mods_from_sdl(SDL_GetModState());
        return true;
    }
}

// The desktop's own setting first (Xft.dpi is how X11 desktops scale),
// then the monitor's size as SDL measures it; SDL cannot on every server.
// The question goes through SDL's connection, by way of a window never
// shown, as no window exists yet.
float desktop_dpi() {
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) != 0) hdpi = 0.0f;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    float dpi = x11::desktop_dpi(probe, hdpi);
    if (probe) SDL_DestroyWindow(probe);
    return dpi > 0 ? dpi : 96.0f;
}

}  // namespace

int zoom_factor(const char* pellix_zoom, float dpi) {
    if (pellix_zoom && *pellix_zoom) {
        char* end = nullptr;
        long value = std::strtol(pellix_zoom, &end, 10);
        if (*end == '\0' && value >= 1 && value <= 16) return static_cast<int>(value);
    }
    return dpi >= 192.0f ? 2 : 1;
}

std::unique_ptr<Backend> make_sdl_backend(std::string& error) {
    // Software framebuffer: our GDI draws in memory anyway, and SDL's GL path
    // would load a GL stack for nothing. Closing the last window is the
    // program's business (WM_CLOSE), not a reason for SDL to quit. A click
    // that activates a window is still a click, as on Windows. Compositors
    // keep compositing our windows, which are ordinary desktop windows.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Desktop drivers only: with none, SDL would fall back to its offscreen
    // driver and run with windows no one can see. Without XDG_RUNTIME_DIR
    // libwayland cannot connect and only complains on stderr.
    if (!std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("XDG_RUNTIME_DIR") ? "x11,wayland" : "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a display (SDL: ") + SDL_GetError() + ")";
        return nullptr;
    }
    x11::handle_server_errors();
    // SDL tells nothing of a native window another program destroyed: the
    // X server's own notice comes through as a system event.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    const char* variable = std::getenv("PELLIX_ZOOM");
    if (zoom_factor(variable, 96.0f) != zoom_factor(variable, 192.0f))
        return std::make_unique<SdlBackend>(zoom_factor(variable, desktop_dpi()));
    return std::make_unique<SdlBackend>(zoom_factor(variable, 96.0f));  // PELLIX_ZOOM decides
}

}  // namespace display
