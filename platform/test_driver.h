// Driving the window system from tests on the headless backend: a fresh
// platform per test, input injected into windows as a person would give it,
// work run when the program waits for input, and pixels read back.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/display/headless_backend.h"
#include "platform/win16.h"

namespace test_driver {

// Thrown when the program waits for input and neither queued input nor
// idle work is left: a test that would hang fails instead.
using display::Stuck;

// Destroys every window, empties the queues and the object tables, and
// installs a fresh headless screen of the given size.
void reset(int screen_width = 1024, int screen_height = 768);

// Runs `work` the next time the program waits for input (in order of
// calls); inside a modal loop this drives the dialog from within.
void when_idle(std::function<void()> work);
// Processes pending messages of every window until the queue is empty
// and nothing needs painting, dispatching as the innermost loop would:
// through IsDialogMessage while a dialog is the active window.
void drain();

// Mouse input at client coordinates of `hwnd` (a top-level window or a
// child); the event goes to the top-level window's screen as a real
// click would, so hit testing decides who gets it.
void mouse_move(HWND hwnd, int x, int y);
void mouse_down(HWND hwnd, int x, int y, int button = 1);
void mouse_up(HWND hwnd, int x, int y, int button = 1);
void click(HWND hwnd, int x, int y);
void double_click(HWND hwnd, int x, int y);
// Clicks the centre of a window (a control, usually).
void click_center(HWND hwnd);
// Clicks into the menu bar of a top-level window at surface coordinates.
void click_menu_bar(HWND hwnd, int x, int y);

// Keyboard input to whatever window has the focus. `mods` is a mix of
// MOD_SHIFT, MOD_CTRL, MOD_ALT and MOD_ALTGR (the backend's modifier bits);
// `typed` is what the desktop says the press typed (UTF-8), as a real
// keyboard's letters do.
using display::MOD_ALT;
using display::MOD_ALTGR;
using display::MOD_CTRL;
using display::MOD_SHIFT;
void key_down(int vk, uint16_t mods = 0, const char* typed = nullptr);
void key_up(int vk, uint16_t mods = 0);
void key(int vk, uint16_t mods = 0, const char* typed = nullptr);  // down and up
// Types ANSI text character by character (key down, character, key up).
void type(const char* text);

// Window events as the desktop would send them.
void resize(HWND top, int client_width, int client_height);
void minimize(HWND top);
void restore(HWND top);
void close_box(HWND top);
// Another program destroys the window's native window: the backend puts a
// hidden one in its place and tells USER.
void destroy_native_window(HWND top);

// Pixels, as COLORREF, at client coordinates of any window.
COLORREF pixel(HWND hwnd, int x, int y);
// Writes the window (its whole surface for a top-level window, its client
// area for a child) or, for hwnd 0, the whole screen to PNG.
bool save_png(HWND hwnd, const std::string& path);

int beep_count();

// The desktop's clipboard, the headless backend's: another program copies
// `text` (UTF-8), which the program sees the next time it looks; and the
// text the program last gave the desktop to paste elsewhere.
void set_desktop_clipboard(const std::string& text);
std::string desktop_clipboard();
// The caret's clock stands still from reset() on; the test moves it.
void advance_caret_clock(DWORD milliseconds);

// Top-level window whose caption is `title`, or 0.
HWND find_top_level(const char* title);
HWND active_window();

// Gives a window a new procedure, as a program subclasses a window, and
// returns the one it had, for the new one to pass messages on with
// CallWindowProc. A procedure does not fit in SetWindowLong's LONG here.
WNDPROC_FN subclass(HWND hwnd, WNDPROC_FN proc);

// Counts of live windows and GDI handles, for leak checks.
struct Counts {
    int windows = 0;
    int dcs = 0;
    int gdi_objects = 0;
};
Counts counts();

}  // namespace test_driver

namespace test_driver {
// Makes pellix_calendar_seconds() return `seconds` from now on; a negative
// value goes back to the real clock.
void set_calendar_seconds(long long seconds);
}  // namespace test_driver
