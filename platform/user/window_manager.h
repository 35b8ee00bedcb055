// USER's inside: window classes, the window tree and the state that the
// window, message, painting, input and menu files share. Nothing above the
// platform line sees this header.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/handle_table.h"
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
std::shared_ptr<WindowClass> find_class(const char* name);
std::vector<HWND> top_levels();  // z-order, topmost first
void bring_to_top(HWND hwnd);
Window* top_level_of(Window& w);

// Geometry. Surfaces hold the menu bar and the client area of top-level
// windows; children draw into their top-level window's surface.
// The frame the desktop draws around a top-level window, as it tells it
// now; the window's rectangles follow a change (desktop_reports.cpp).
display::FrameMetrics frame_metrics(const Window& top);
// A frame a person can drag: sizable and no dialog, as the desktop is told.
bool sizable_frame(DWORD style);
bool dialog_frame(DWORD style);  // a dialog or message box, to the desktop
// The frame around a top-level window's surface, side by side; `rect` is
// the surface grown by these, as GetWindowRect gives it.
struct FrameSides {
    int left = 0, top = 0, right = 0, bottom = 0;
};
FrameSides frame_sides(const Window& top);
FrameSides frame_sides_for(DWORD style, const display::FrameMetrics& frame);
int border_of(const Window& top);   // the left side
int caption_of(const Window& top);
int menu_bar_height(const Window& top);  // 0 without a bar; the menus measure it
// The defaults of a top-level window's MINMAXINFO, changed by what its
// window procedure makes of WM_GETMINMAXINFO. The window may be gone after.
MINMAXINFO min_max_info(HWND top);
RECT client_rect_in_parent(const Window& w);  // child: its client area in parent's client coords
int client_width(const Window& w);
int client_height(const Window& w);
POINT client_origin_in_surface(const Window& w);
POINT client_origin_on_screen(const Window& w);
RECT visible_client_in_surface(const Window& w);  // clipped by every ancestor; may be empty
bool is_really_visible(const Window& w);          // itself and every ancestor visible, not minimised
bool is_really_enabled(const Window& w);

// Top-level surface management.
void surface_size(const Window& top, int& width, int& height);  // menu bar plus client area
void resize_surface(Window& top);
void mark_dirty(Window& top, const RECT& surface_rect);
void present_all();
// A top-level window's native window is gone: what it covered is the
// desktop's to uncover, in its own time.
void note_native_window_gone();
// After such a window went: presents what the desktop uncovered before
// returning, waiting briefly for a window manager to take the window
// away; for a program that reads no message for a while after
// UpdateWindow (a print job before its first page).
void settle_screen();

// Messages.
// SendMessage and PostMessage without their journal entries; post_message_first
// puts the message before every other posted one.
LRESULT send_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void post_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void post_message_first(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// A key message with the characters (UTF-8) the desktop typed with it, for
// TranslateMessage.
void post_key(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, const std::string& chars);
void set_message_pos(DWORD pos);
// Pumps the backend until it has no events left, turning them into
// messages; with `wait` it blocks for at least one, or until
// next_wake_timeout_ms() has passed.
void pump_backend(bool wait);
// Milliseconds until USER's next deadline of its own, -1 for none.
int next_wake_timeout_ms();
// The Latin letter or digit (lower case) of the key whose WM_SYSCHAR
// TranslateMessage made last, 0 for none: what Alt+key means where the
// character typed (another alphabet's) matches no mnemonic.
char syschar_key_letter();
bool has_posted_messages();
// The menu loop's look at the queue: a posted or input message or the quit
// message, removed; it waits for the backend if there is none, and may
// still come back with nothing when an event made no message. It makes no
// WM_PAINT: the menu loop asks each waiting window itself.
bool take_menu_message(MSG* msg);

// Painting.
void invalidate(Window& w, const RECT* client_rect, bool erase, bool children);
// The window was shown or uncovered: its background (and its children's)
// is erased now, and it is queued for WM_PAINT without a pending erase.
void expose(Window& w);
Window* next_window_to_paint();
void paint_non_client(Window& top);
void draw_child_border(Window& w);
// A DC on a child's whole window rectangle, border and scroll bar included.
HDC window_dc(Window& w);

// Input and focus.
void handle_event(const display::Event& event);
// The desktop's reports on a top-level window but the mouse's (close,
// resize, move, minimise, maximise, restore, focus, expose); see
// desktop_reports.cpp.
void handle_desktop_report(Window& top, const display::Event& event);
// True for the message that follows the close of a window whose native
// window another program destroyed: DispatchMessage hands it here, and
// the window is shown again if the close left it.
bool show_again_if_asked(const MSG& msg);
// While a modal dialog runs its owner is disabled: input that reaches it
// activates the dialog instead (and beeps, unless told not to).
void refuse_input(Window& top, bool beep = true);
// The desktop took the keyboard away: no key is held any more.
void forget_held_keys();
// The desktop gave `window` the keyboard, or took it away (input.cpp).
void keyboard_given(display::NativeId window);
void keyboard_taken(display::NativeId window);
// While one lives, a change of a window's state or place comes from the
// desktop (its frame, a taskbar): USER follows it and does not tell the
// backend back, which would fight the window manager.
class StateFromDesktop {
public:
    StateFromDesktop();
    ~StateFromDesktop();
    StateFromDesktop(const StateFromDesktop&) = delete;
    StateFromDesktop& operator=(const StateFromDesktop&) = delete;

private:
    bool m_outer;
};
bool state_from_desktop();
// USER's own changes of a top-level window (ShowWindow's), told to the
// desktop unless they came from it (desktop_reports.cpp).
// Sets the window's rectangle, tells the desktop and resizes the surface.
void place_window(Window& top, const RECT& rect);
void show_on_desktop(Window& top, display::ShowState state);
// Maximising: whether USER sizes the window itself, or the desktop does.
bool places_maximized_itself(const Window& top);
// Restoring: the normal rectangle again, unless the desktop restored it.
void restore_placement(Window& top);
// SW_RESTORE of a window minimised from maximised maximises it again.
bool restores_to_maximized(const Window& top);
// Hides or shows again the owned windows of `owner`, as its minimising and
// restoring do.
void show_owned_windows(Window& owner, bool show);
// Sends WM_SHOWWINDOW(FALSE, SW_PARENTCLOSING) to the visible windows `owner`
// owns, and theirs, as it is hidden or minimised.
void tell_owned_windows_owner_goes(Window& owner);
// Greys or enables the Close of a top-level window's system menu, which the
// desktop's frame follows.
void set_close_enabled(HWND hwnd, bool enabled);
// Input's hold on a destroyed window let go (focus, capture, the active
// window passed on).
void on_window_destroyed(HWND hwnd);
void set_key_state(int vk, bool down);
bool alt_alone();
void set_alt_alone(bool alone);
int16_t key_state(int vk);

// What the menus do for the windows' files, which call nothing above them:
// the menus install it as the system classes register, before any window
// exists (register_all_system_classes). Unset, there is no menu to mind.
struct MenuHooks {
    void (*draw_menu_bar)(Window& top) = nullptr;  // as the frame is painted
    void (*destroy_menu)(HMENU menu) = nullptr;    // a destroyed window's bar, its popups with it
    int (*bar_height)(const Window& top) = nullptr;  // a top-level window's bar, as wide as it is now
};
MenuHooks& menu_hooks();
void install_menu_hooks();
// Those above the window tree that keep a window's handle (input, the
// caret, the clipboard) let go of it as the window is destroyed, after
// WM_NCDESTROY and before the handle is freed, in the order they were
// added (register_all_system_classes adds them).
void add_window_destroyed_hook(void (*forget)(HWND hwnd));
// What the caret does as a window paints: it is hidden from BeginPaint to
// EndPaint, so that the picture under it is the window's.
struct PaintHooks {
    void (*begin)(HWND hwnd) = nullptr;
    void (*end)(HWND hwnd) = nullptr;
};
PaintHooks& paint_hooks();
// What input does as ShowWindow and EnableWindow change a window: it takes
// the activation, the focus and the capture along (input.cpp).
struct InputHooks {
    void (*activate)(HWND top) = nullptr;  // a top-level window shown or restored
    void (*hidden)(HWND hwnd) = nullptr;   // after it went from the screen
    void (*disabled)(HWND hwnd) = nullptr; // before it hears WM_ENABLE
};
InputHooks& input_hooks();
void install_input_hooks();

// Menus.
void draw_menu_bar(Window& top);
// Runs the menu loop for a top-level window: `item` is the bar item to
// start on (-1 for none), `open` opens its popup at once, `mnemonic`
// (nonzero) picks the bar item by its underlined letter.
void track_menu(Window& top, int item, bool open, char mnemonic);
int menu_bar_item_at(Window& top, int x, int y);
// The desktop took the input away (focus lost, the window closed or
// minimised, the session ending): a menu loop that runs ends.
void cancel_menu_loop();
// Posted to the window whose menu loop runs, to end it (Windows' number).
constexpr UINT WM_CANCELMODE = 0x001F;
void destroy_menu_tree(HMENU menu);

// The platform's own window classes. Each control's file provides its
// register_*_class function, which calls register_system_class; the first
// lookup of any class runs them all (system_classes.cpp).
void register_system_class(const char* name, WNDPROC_FN proc, UINT style, HBRUSH background, int16_t extra);
void ensure_system_classes();
void register_all_system_classes();
void register_popup_menu_class();
void register_dialog_class();
void register_static_class();
void register_button_class();
void register_edit_class();
void register_listbox_class();
void register_combobox_class();

// The picture of an icon handle, or null.
const gdi::Surface* icon_surface(HICON icon);
// Its mask: non-zero where the icon is transparent.
const gdi::Surface* icon_mask_surface(HICON icon);
// The icon drawn at its other sizes, if its file has them.
std::vector<display::IconImage> icon_other_sizes(HICON icon);

}  // namespace user
