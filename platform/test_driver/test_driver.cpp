// The headless test driver (platform/test_driver.h): input is queued on the
// headless backend as the desktop would send it, so hit testing, focus and
// the message loop handle it exactly as they handle real input.
#include "platform/codepages/ansi.h"
#include "platform/display/headless_backend.h"
#include "platform/gdi/display_dc.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/dos_handles.h"
#include "platform/kernel/global_memory.h"
#include "platform/printers/printer_driver.h"
#include "platform/printers/test_printer.h"
#include "platform/test_driver.h"
#include "platform/test_driver/user_hooks.h"
#include "platform/user/input/caret.h"
#include "platform/user/input/clipboard.h"
#include "platform/user/windows/window_geometry.h"

namespace user {

// Windows go first, while the classes and menus they refer to still exist; GDI and global memory
// follow once USER has let go of its own state. The clipboard must be reset before global memory,
// because it only forgets its handles and the memory reset frees what they named.
void reset_all() {
    reset_windows();
    reset_surfaces();
    reset_queue();
    reset_input();
    reset_classes();
    reset_accelerators();
    reset_icons();
    reset_menus();
    reset_beeps();
    reset_caret();
    reset_clipboard();
    gdi::reset();
    global_memory::reset();
    dos::close_all_files();
    printers::remove_test_printer();
}

}  // namespace user

namespace test_driver {
namespace {

// Each helper that queues input or reads the backend comes through here, so a test that forgot
// reset() gets a logic_error and not a null dereference.
display::HeadlessBackend& screen() {
    display::HeadlessBackend* b = display::headless_backend();
    if (!b) throw std::logic_error("the headless test driver needs the headless backend: call test_driver::reset()");
    return *b;
}

// Surface coordinates of a point given in a window's client coordinates.
bool to_surface(HWND hwnd, int x, int y, display::Event& e) {
    // On failure `e` is left untouched and the caller must not queue it. On success the client
    // origin is added: with a child's client area starting at (30, 50) in the surface, the point
    // (5, 5) becomes (35, 55). The event names the top-level native window, even for a child.
    user::Window* w = user::find_window(hwnd);
    if (!w) return false;
    user::Window* top = user::top_level_of(*w);
    if (!top) return false;
    POINT o = user::client_origin_in_surface(*w);
    e.window = top->native;
    e.x = o.x + x;
    e.y = o.y + y;
    return true;
}

// Only queues the event; the program sees it when it next reads messages. An unknown window handle
// drops the event silently.
void mouse(display::EventType type, HWND hwnd, int x, int y, int button, int clicks = 1) {
    display::Event e;
    e.type = type;
    e.button = button;
    e.clicks = clicks;
    if (to_surface(hwnd, x, y, e)) screen().push_event(e);
}

// Modifier bits of the Shift, Ctrl and Alt keys that are down between key_down() and key_up(), so
// that key_down(VK_CONTROL) followed by key('C') delivers the C with MOD_CTRL.
uint16_t held_mods = 0;

}  // namespace

// The first reset_all() tears the old windows down while the backend they were made on is still
// installed; the second starts USER and GDI clean on the new one. The printer driver is installed
// last because reset_all() removes the test printer.
void reset(int width, int height) {
    if (display::has_backend()) user::reset_all();
    display::set_backend(display::make_headless_backend(width, height));
    user::reset_all();
    printers::install_driver();
    // The caret blinks only when a test moves its clock on, so that what a
    // test sees does not hang on how fast it runs.
    user::set_caret_clock(0);
    // A modifier that an earlier test left down would otherwise mark this test's keys.
    held_mods = 0;
}

void set_desktop_clipboard(const std::string& text) { screen().copy_elsewhere(text); }
std::string desktop_clipboard() { return screen().clipboard(); }
void advance_caret_clock(DWORD milliseconds) { user::set_caret_clock(user::caret_clock() + milliseconds); }

void when_idle(std::function<void()> work) { screen().push_idle(std::move(work)); }

// Dispatches as the innermost loop would: a dialog that is active gets its
// messages through IsDialogMessage, as in DialogBox's own loop.
void drain() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessage has already removed the quit message, so it is posted again for the
            // program's own loop to find. Draining stops here, since going on would fetch the same
            // message for ever. The cast keeps the sign of the exit code: 0xFFFF goes back as -1.
            PostQuitMessage(static_cast<int16_t>(msg.wParam));
            return;
        }
        // Looked up again for each message, because the one before may have opened, closed or
        // activated a dialog.
        HWND active = GetActiveWindow();
        user::Window* a = user::find_window(active);
        // "#32770" is the class name Windows gives to dialogs.
        bool dialog = a && a->cls && a->cls->name == "#32770";
        // A true result means the message has been handled; dispatching it as well would process
        // it twice.
        if (dialog && IsDialogMessage(active, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void mouse_move(HWND hwnd, int x, int y) { mouse(display::EventType::mouse_move, hwnd, x, y, 0); }
void mouse_down(HWND hwnd, int x, int y, int button) { mouse(display::EventType::mouse_down, hwnd, x, y, button); }
void mouse_up(HWND hwnd, int x, int y, int button) { mouse(display::EventType::mouse_up, hwnd, x, y, button); }

void click(HWND hwnd, int x, int y) {
    mouse_down(hwnd, x, y);
    mouse_up(hwnd, x, y);
}

// Four events: a full single click, then a press marked as the second click and its release. The
// program therefore sees an ordinary click before the double one.
void double_click(HWND hwnd, int x, int y) {
    click(hwnd, x, y);
    mouse(display::EventType::mouse_down, hwnd, x, y, 1, 2);
    mouse_up(hwnd, x, y);
}

void click_center(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    click(hwnd, r.right / 2, r.bottom / 2);
}

// The point is passed on without adding the client origin, because the menu bar lies above the
// client area and client coordinates would miss it. Press and release share one event object, so
// both land on the same spot.
void click_menu_bar(HWND hwnd, int x, int y) {
    user::Window* w = user::find_window(hwnd);
    if (!w) return;
    display::Event e;
    e.window = w->native;
    e.x = x;
    e.y = y;
    e.button = 1;
    e.type = display::EventType::mouse_down;
    screen().push_event(e);
    e.type = display::EventType::mouse_up;
    screen().push_event(e);
}

void key_down(int vk, uint16_t mods, const char* typed) {
    display::Event e;
    e.type = display::EventType::key_down;
    e.vk = vk;
    // Taken before the held bits change below, so the press of Ctrl does not itself carry
    // MOD_CTRL, but the keys after it do.
    e.mods = mods | held_mods;
    if (typed) e.text = typed;
    if (vk == VK_SHIFT) held_mods |= display::MOD_SHIFT;
    if (vk == VK_CONTROL) held_mods |= display::MOD_CTRL;
    if (vk == VK_MENU) held_mods |= display::MOD_ALT;
    screen().push_event(e);
}

// The held bit is cleared before the event is built, so the release of a modifier no longer
// carries its own bit unless `mods` names it.
void key_up(int vk, uint16_t mods) {
    if (vk == VK_SHIFT) held_mods &= ~display::MOD_SHIFT;
    if (vk == VK_CONTROL) held_mods &= ~display::MOD_CTRL;
    if (vk == VK_MENU) held_mods &= ~display::MOD_ALT;
    display::Event e;
    e.type = display::EventType::key_up;
    e.vk = vk;
    e.mods = mods | held_mods;
    screen().push_event(e);
}

void key(int vk, uint16_t mods, const char* typed) {
    key_down(vk, mods, typed);
    key_up(vk, mods);
}

// As the SDL backend reports it: each key press carries what it typed; a
// character with no key of its own comes as text alone.
void type(const char* text) {
    for (const char* p = text; p && *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        int vk = 0;
        // Virtual key codes of letters and digits equal their upper-case ASCII codes: 'a' is 97,
        // less 32 gives 65, the code of 'A'. Other characters, such as '!', keep 0 and are sent as
        // text alone.
        if (c >= 'a' && c <= 'z') vk = c - 32;
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') vk = c;
        // A capital carries the Shift bit only; no separate press of VK_SHIFT is queued.
        bool shift = c >= 'A' && c <= 'Z';
        display::Event e;
        e.type = vk ? display::EventType::key_down : display::EventType::text;
        e.vk = vk;
        e.mods = static_cast<uint16_t>((shift ? display::MOD_SHIFT : 0) | held_mods);
        // The desktop's text is UTF-8; the driver types ANSI.
        e.text = codepages::ansi_to_utf8(std::string(1, static_cast<char>(c)));
        screen().push_event(e);
        // Text events have no key to release. So "A!" queues three events: key 65 down with Shift
        // and the text "A", key 65 up, then the text "!".
        if (vk) key_up(vk, shift ? display::MOD_SHIFT : 0);
    }
}

namespace {
// Needs a window with a native window of its own, so callers pass top-level handles. An unknown
// handle is ignored.
void window_event(HWND top, display::EventType type, int width = 0, int height = 0) {
    user::Window* w = user::find_window(top);
    if (!w) return;
    display::Event e;
    e.type = type;
    e.window = w->native;
    e.width = width;
    e.height = height;
    screen().push_event(e);
}
}  // namespace

void resize(HWND top, int client_width, int client_height) {
    user::Window* w = user::find_window(top);
    if (!w) return;
    // The event carries the size of the whole surface, which includes the menu bar: a client
    // height of 300 under a 20-pixel bar is sent as 320.
    window_event(top, display::EventType::resized, client_width, client_height + user::menu_bar_height(*w));
}

void minimize(HWND top) { window_event(top, display::EventType::minimized); }
void restore(HWND top) { window_event(top, display::EventType::restored); }
void close_box(HWND top) { window_event(top, display::EventType::close_requested); }

void destroy_native_window(HWND top) {
    user::Window* w = user::find_window(top);
    if (!w || !w->native) return;
    // The native window is hidden at once, while the news of its loss waits in the queue until the
    // program reads it.
    screen().show(w->native, display::ShowState::hidden);
    window_event(top, display::EventType::lost);
}

// Reads what has been painted so far and triggers no painting, so call drain() first if a repaint
// is pending. An unknown window or one without a surface gives 0, which is also black.
COLORREF pixel(HWND hwnd, int x, int y) {
    user::Window* w = user::find_window(hwnd);
    if (!w) return 0;
    user::Window* top = user::top_level_of(*w);
    if (!top || !top->surface) return 0;
    POINT o = user::client_origin_in_surface(*w);
    return gdi::colorref_from_pixel(top->surface->pixel(o.x + x, o.y + y));
}

bool save_png(HWND hwnd, const std::string& path) {
    // No window given: the screen is composed here from the surfaces of the top-level windows.
    if (!hwnd) {
        int sw, sh;
        screen().screen_size(sw, sh);
        auto all = std::make_shared<gdi::Surface>(sw, sh, 0x008080);
        HDC hdc = gdi::create_display_dc(all, POINT{0, 0}, RECT{0, 0, static_cast<int16_t>(sw), static_cast<int16_t>(sh)});
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(255, 255, 255));
        auto tops = user::top_levels();
        // Drawn from the end of the list to its start, so that windows earlier in the list cover
        // later ones.
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
            user::Window* w = user::find_window(*it);
            if (!w || !w->surface || !user::is_really_visible(*w)) continue;
            // A plain grey frame and a navy caption with the title stand in
            // for the desktop's decorations.
            int b = user::border_of(*w), c = user::caption_of(*w);
            RECT frame = w->rect;
            FillRect(hdc, &frame, GetSysColorBrush(COLOR_BTNFACE));
            FrameRect(hdc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
            if (c) {
                // The caption sits inside the border: with the frame's corner at (100, 50), a
                // border of 4 and a caption height of 20, it runs from y 54 to y 74.
                RECT caption{static_cast<int16_t>(frame.left + b), static_cast<int16_t>(frame.top + b),
                             static_cast<int16_t>(frame.right - b), static_cast<int16_t>(frame.top + b + c)};
                FillRect(hdc, &caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
                DrawText(hdc, w->text.c_str(), -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
            POINT o = user::client_origin_on_screen(*w);
            // The surface begins at the menu bar, above the client area. With the client at y 120
            // and a 20-pixel bar, row 0 of the surface lands on y 100.
            int oy = o.y - user::menu_bar_height(*w);
            for (int y = 0; y < w->surface->height(); ++y)
                for (int x = 0; x < w->surface->width(); ++x) {
                    int sx = o.x + x, sy = oy + y;
                    // A window may hang over the edge of the screen; only the pixels on it are
                    // copied.
                    if (sx >= 0 && sy >= 0 && sx < sw && sy < sh) all->set_pixel(sx, sy, w->surface->pixel(x, y));
                }
        }
        gdi::delete_display_dc(hdc);
        return all->write_png(path);
    }
    user::Window* w = user::find_window(hwnd);
    if (!w) return false;
    user::Window* top = user::top_level_of(*w);
    if (!top || !top->surface) return false;
    if (w == top) return top->surface->write_png(path);
    // A child has no surface of its own, so its visible client part is copied out of the top-level
    // window's.
    RECT r = user::visible_client_in_surface(*w);
    gdi::Surface part(r.right - r.left, r.bottom - r.top);
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) part.set_pixel(x, y, top->surface->pixel(r.left + x, r.top + y));
    return part.write_png(path);
}

void set_calendar_seconds(long long seconds) { kernel::set_fixed_calendar_seconds(seconds); }

int beep_count() { return user::beep_count(); }
HWND find_top_level(const char* title) { return FindWindow(nullptr, title); }
HWND active_window() { return GetActiveWindow(); }

// Returns null for an unknown window. The old procedure is kept nowhere else, so the caller must
// hold on to it to pass messages on or to put it back.
WNDPROC_FN subclass(HWND hwnd, WNDPROC_FN proc) {
    user::Window* w = user::find_window(hwnd);
    if (!w) return nullptr;
    WNDPROC_FN old = w->proc;
    w->proc = proc;
    return old;
}

// Changes nothing, so a test can call it before and after an action and compare.
Counts counts() {
    gdi::Counts g = gdi::counts();
    return Counts{user::window_count(), g.dcs, g.objects};
}

}  // namespace test_driver
