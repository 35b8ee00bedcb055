// The windows room: the window tree. Window classes and the windows
// themselves, found by handle (windows.cpp), the classes registered and
// looked up (class_registration.cpp), and SendMessage's call of a window
// procedure (send_message.cpp). The lowest of USER's rooms: it calls only
// USER's own folder and the modules below; what the rooms above do for it
// goes through room_hooks.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/gdi/surface.h"
#include "platform/win16/user.h"

namespace user {

struct WindowClass {
    std::string name;
    WNDCLASS record{};
    std::string menu_name;  // lpszMenuName, copied
    bool system = false;    // the platform's own classes: never unregistered
};

// State that a system class keeps per window (a control's text buffer, a
// dialog's default button); owned by the window, freed with it.
struct ExtraState {
    virtual ~ExtraState() = default;
};

struct Window {
    HWND hwnd = 0;
    std::shared_ptr<WindowClass> cls;
    WNDPROC_FN proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent = 0;  // child windows: the window they live in
    HWND owner = 0;   // top-level windows: the window they belong to
    HINSTANCE instance = 0;
    WORD id = 0;      // child windows: the control id
    HMENU menu = 0;   // top-level windows: the menu bar
    std::string text;

    // Top-level: the outer frame in screen coordinates. Child: in the
    // parent's client coordinates.
    RECT rect{};
    RECT normal_rect{};  // the rectangle to restore after minimise/maximise
    bool minimized = false;
    bool maximized = false;
    bool restore_maximized = false;  // minimised from maximised: SW_RESTORE maximises again
    bool hidden_with_owner = false;  // an owned window put away while its owner is minimised
    POINT min_track{};               // top-level: the smallest a person may size it to
    bool frame_seen = false;         // top-level: `frame` is what rect was last grown by
    display::FrameMetrics frame;

    bool has_update = false;
    RECT update{};  // client coordinates
    bool erase_pending = false;
    bool painting = false;

    std::vector<HWND> children;  // creation order; later ones lie on top

    // Top-level windows only.
    std::shared_ptr<gdi::Surface> surface;
    display::NativeId native = 0;
    bool has_dirty = false;
    RECT dirty{};  // surface coordinates, waiting to be presented

    std::vector<uint8_t> extra_bytes;
    LONG msg_result = 0;  // DWL_MSGRESULT of dialogs
    std::unique_ptr<ExtraState> state;
    bool destroying = false;
};

bool is_top_level(const Window& w);
Window* find_window(HWND hwnd);  // null for no window
Window& known_window(HWND hwnd);  // for handles known to be valid
std::vector<HWND> top_levels();  // z-order, topmost first
void bring_to_top(HWND hwnd);
Window* top_level_of(Window& w);

// SendMessage without its journal entry.
LRESULT send_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Classes. The platform's own register theirs with register_system_class
// (each control's file, the menus' and the dialogs'); the first lookup of
// any class registers them all (ensure_system_classes).
std::shared_ptr<WindowClass> find_class(const char* name);
void register_system_class(const char* name, WNDPROC_FN proc, UINT style, HBRUSH background, int16_t extra);
void ensure_system_classes();

}  // namespace user
