// The display backend: the only part of the window system that knows
// whether there is a real screen. It opens a native window for each
// top-level window's surface, presents changed pixels, reports input and
// window events, and tells the screen size. Headless and SDL2 implement it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"

namespace display {

using NativeId = uint32_t;  // 0 = none

enum class ShowState { hidden, normal, minimized, maximized };

// One size of an icon: its picture and a mask of the same size whose
// non-zero pixels are transparent.
struct IconImage {
    const gdi::Surface* picture = nullptr;
    const gdi::Surface* mask = nullptr;
};

struct WindowSpec {
    std::string title;      // UTF-8
    int x = 0, y = 0;       // screen position of the surface's top-left pixel
    int width = 0, height = 0;  // surface size: menu bar plus client area
    bool resizable = false;
    bool dialog = false;    // a dialog or message box, to the window manager
    bool caption = true;    // a title bar
    bool minimize_box = false;
    bool maximize_box = false;
    bool system_menu = false;  // and so a Close
    int min_width = 0, min_height = 0;  // the smallest surface a person may size a resizable window to
    bool popup = false;     // a menu popup: no frame, no taskbar entry, placed in screen coordinates
    NativeId owner = 0;     // the native window it stays above, if any
    const gdi::Surface* icon = nullptr;
    const gdi::Surface* icon_mask = nullptr;  // same size as icon; non-zero pixels are transparent
    std::vector<IconImage> icon_sizes;  // the same icon drawn at other sizes (16, 48) for the desktop
};

// Frame thickness around a surface, for window rectangles. The desktop
// draws the real frame; these are the sizes USER pretends it has.
struct FrameMetrics {
    int border = 4;   // left, right and top edge
    int caption = 20;
    int bottom = 4;   // desktops often draw a thicker bottom edge (a grip)
    bool operator==(const FrameMetrics& o) const {
        return border == o.border && caption == o.caption && bottom == o.bottom;
    }
    bool operator!=(const FrameMetrics& o) const { return !(*this == o); }
};

enum class EventType {
    none,
    close_requested,  // close box, Alt+F4 handled by the desktop
    resized,          // width/height: new surface size
    moved,            // x/y: new surface position
    minimized,
    restored,
    maximized,
    focus_gained,
    focus_lost,
    exposed,          // the native window lost its pixels: present all again
    mouse_move,
    mouse_down,
    mouse_up,
    key_down,
    key_up,
    text,             // text: characters that came with no key (an input method's), UTF-8
    quit,             // the desktop session asks the program to end
    // Another program destroyed the native window. The backend has made a
    // new one in its place (same title, place, hints and icon), not yet
    // shown; the id stays. The lent framebuffer is stale. USER decides
    // whether the window goes or is shown again.
    lost,
};

// Modifier bits of key and mouse events.
// MOD_ALTGR: the right Alt key chose the character typed (layouts with
// AltGr); the key is then no Alt+key.
enum : uint16_t { MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4, MOD_ALTGR = 8 };

struct Event {
    EventType type = EventType::none;
    NativeId window = 0;
    int x = 0, y = 0;           // surface coordinates, or new position
    int width = 0, height = 0;  // for resized
    int button = 0;             // 1 left, 2 right
    int clicks = 1;             // 2 for the second press of a double click
    int vk = 0;                 // Windows virtual-key code for key events
    uint16_t mods = 0;
    bool repeat = false;
    std::string text;           // text events; for key_down the characters the press typed
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;

    virtual NativeId create_window(const WindowSpec& spec) = 0;
    virtual void destroy_window(NativeId id) = 0;
    virtual void set_title(NativeId id, const std::string& title) = 0;
    virtual void set_geometry(NativeId id, int x, int y, int width, int height) = 0;
    virtual void show(NativeId id, ShowState state) = 0;
    virtual void raise(NativeId id) = 0;
    // A window manager places this window and decides the size of a
    // maximised one: USER asks it and follows what it reports.
    virtual bool window_manager(NativeId) { return false; }
    // A disabled window refuses what the desktop would do with it (move,
    // size, minimise, close), as Windows' frame does.
    // The windows it owns are modal for it meanwhile (_NET_WM_STATE_MODAL).
    virtual void set_enabled(NativeId id, bool enabled) = 0;
    // A window whose Close is grey (a Yes/No message box) offers the desktop
    // no close; only a window with a system menu has one to offer.
    virtual void set_close_enabled(NativeId, bool) {}
    // Pixels of `surface` inside (x, y, width, height) changed.
    virtual void present(NativeId id, const gdi::Surface& surface, int x, int y, int width, int height) = 0;

    // The native window's own framebuffer for USER to draw into, so that
    // the picture is not kept twice: width x height pixels laid out as a
    // surface's, rows one after another; null when the backend has none of
    // that size and layout. It stays valid until the next framebuffer call,
    // a set_geometry with a new size, a resized event or destroy_window for
    // the window; present() then only shows what changed.
    virtual uint32_t* framebuffer(NativeId, int, int) { return nullptr; }
    // False once the framebuffer lent out can no longer be shown (renewed
    // behind USER's back): USER takes its picture back and asks again.
    virtual bool framebuffer_current(NativeId) { return true; }

    // Returns false when no event is waiting; with `wait`, blocks until one
    // arrives or `timeout_ms` pass (-1: no limit, false on a timeout), or,
    // headless, runs the test's idle work (see headless_backend.h). An
    // idle program wakes for nothing else.
    virtual bool next_event(Event& event, bool wait, int timeout_ms = -1) = 0;
    // The desktop's clipboard, as UTF-8 text. set_clipboard_text makes
    // `text` what other programs paste. clipboard_text tells of text that
    // another program put there since this process last set or read it:
    // true and that text (empty when the clipboard holds none), false when
    // nothing changed or there is no desktop to share a clipboard with.
    virtual void set_clipboard_text(const std::string& /*text*/) {}
    virtual bool clipboard_text(std::string& /*text*/) { return false; }

    virtual void screen_size(int& width, int& height) = 0;
    // The frame to assume for windows not yet on the screen.
    virtual FrameMetrics frame_metrics() = 0;
    // The frame the desktop drew around this window, as it reports it for
    // that window (a dialog's is often thinner than a sizable window's).
    // Until it is known, or with no window (id 0), the frame last seen on a
    // window that is `sizable` or not.
    virtual FrameMetrics window_frame(NativeId, bool /*sizable*/) { return frame_metrics(); }
    virtual void beep() = 0;
};

// The backend in use; set once at start-up (or by a test).
Backend& backend();
bool has_backend();
void set_backend(std::unique_ptr<Backend> backend);

// Opens the backend named by PELLIX_DISPLAY ("sdl" or "headless", default
// "sdl"). On failure returns false and puts a one-line reason in `error`.
bool open_backend_from_environment(std::string& error);

}  // namespace display
