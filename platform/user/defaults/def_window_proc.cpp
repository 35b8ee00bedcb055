// DefWindowProc: what Windows does with the messages a window procedure
// passes on: closing, the system commands, erasing with the class brush,
// painting nothing, the window text, and the keys that open menus.
#include <algorithm>
#include <cstring>

#include "platform/codepages/ansi.h"
#include "platform/kernel/journal.h"
#include "platform/user/input/input.h"
#include "platform/user/input/message_queue.h"
#include "platform/user/menus/menus.h"
#include "platform/user/sys_colors.h"
#include "platform/user/windows/painting.h"
#include "platform/win16/gdi.h"

using namespace user;

namespace {

LRESULT system_command(Window& w, WPARAM command, LPARAM lparam) {
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing: 0xF063 still counts as SC_CLOSE, 0xF060.
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            send_message(w.hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(w.hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(w.hwnd, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(w.hwnd, SW_RESTORE);
            return 0;
        case SC_KEYMENU: {
            // The menu bar belongs to the top-level window, so a command that reaches a child
            // still opens it.
            Window* top = top_level_of(w);
            if (!top) return 0;
            if (!top->menu) {
                // A nonzero lparam is a typed letter, which beeps when there is no menu to search;
                // Alt or F10 alone passes 0 and stays silent.
                if (lparam) MessageBeep(0);
                return 0;
            }
            char mnemonic = static_cast<char>(lparam & 0xFF);
            track_menu(*top, mnemonic ? -1 : 0, mnemonic != 0, mnemonic);
            return 0;
        }
    }
    return 0;
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    JOURNAL("DefWindowProc", hwnd, message, wparam, static_cast<long>(lparam));
    Window* w = find_window(hwnd);
    if (!w) return 0;
    switch (message) {
        case WM_NCCREATE:
            return TRUE;
        case WM_GETMINMAXINFO:
            return 0;  // the record comes filled with the defaults; they stand
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            return system_command(*w, wparam, lparam);
        case WM_ERASEBKGND: {
            HBRUSH value = w->cls ? w->cls->record.hbrBackground : 0;
            // Returning 0 reports the background as not erased, which BeginPaint passes on to the
            // painter in fErase.
            if (!value) return 0;
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(static_cast<HDC>(wparam), &r, user::brush_from_class_value(value));
            return 1;
        }
        case WM_PAINT: {
            // The empty BeginPaint and EndPaint pair validates the update region; without it
            // WM_PAINT would keep coming.
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_NCPAINT:
            // The desktop draws the frame of a top-level window, so only children get a border
            // here.
            if (!is_top_level(*w)) draw_child_border(*w);
            return 0;
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(static_cast<intptr_t>(lparam));
            // A null pointer clears the text. It is kept in the ANSI code page and converted to
            // UTF-8 just for the desktop's title.
            w->text = text ? text : "";
            if (is_top_level(*w) && w->native) display::backend().set_title(w->native, codepages::ansi_to_utf8(w->text));
            return TRUE;
        }
        case WM_GETTEXT: {
            char* buffer = reinterpret_cast<char*>(static_cast<intptr_t>(lparam));
            // A size of 0 must leave here, as wparam - 1 below would wrap to a huge count.
            if (!buffer || wparam == 0) return 0;
            // The size in wparam includes the terminating zero: with 5, the text "Options" is
            // copied as "Opti" and 4 is returned.
            size_t n = std::min<size_t>(wparam - 1, w->text.size());
            std::memcpy(buffer, w->text.data(), n);
            buffer[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_ACTIVATE:
            // A minimised window is activated without taking the keyboard focus.
            if (wparam != WA_INACTIVE && !w->minimized) SetFocus(hwnd);
            return 0;
        case WM_SYSKEYDOWN:
            // Pressing Alt sets the flag and another key clears it, so that releasing Alt opens
            // the menu only if nothing was pressed in between.
            set_alt_alone(wparam == VK_MENU);
            // Bit 29 of lparam is set while Alt is held down.
            if (wparam == VK_F4 && (lparam & (1L << 29))) {
                Window* top = top_level_of(*w);
                // Posted rather than sent, so the close starts only after this key message has
                // been handled.
                if (top) post_message(top->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            } else if (wparam == VK_F10) {
                Window* top = top_level_of(*w);
                if (top) send_message(top->hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
            }
            return 0;
        case WM_KEYDOWN:
            set_alt_alone(false);
            return 0;
        case WM_SYSKEYUP:
            if (wparam == VK_MENU && alt_alone()) {
                // The flag is spent before the send, which can run menu tracking and further
                // messages before it returns.
                set_alt_alone(false);
                Window* top = top_level_of(*w);
                if (top) send_message(top->hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
            }
            return 0;
        case WM_SYSCHAR: {
            Window* top = top_level_of(*w);
            // The typed character travels in lparam, where system_command reads it as the
            // mnemonic.
            if (top) send_message(top->hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wparam & 0xFF));
            return 0;
        }
        case WM_CTLCOLOR:
            SetTextColor(static_cast<HDC>(wparam), GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(static_cast<HDC>(wparam), GetSysColor(COLOR_WINDOW));
            // The caller paints the background with the returned brush, which matches the
            // background colour just set for the text.
            return GetSysColorBrush(COLOR_WINDOW);
        case WM_QUERYDRAGICON:
            return w->cls ? w->cls->record.hIcon : 0;
    }
    return 0;
}
