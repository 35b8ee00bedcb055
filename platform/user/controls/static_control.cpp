// The "static" control: text aligned left, centred or right, plain frames
// and filled rectangles. It takes no input; its text comes from the window
// text and its colours from the parent (WM_CTLCOLOR, CTLCOLOR_STATIC).
#include "platform/user/controls/control_common.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/win16/gdi.h"

namespace user {
namespace {

struct StaticState : ExtraState {
    HFONT font = 0;
};

StaticState& state_of(Window& w) { return control_state<StaticState>(w); }

DWORD kind_of(const Window& w) { return w.style & 0x0F; }

// Frames and rectangles in the colours Windows 3.1 uses for them: the
// window frame, the desktop and the window background.
int colour_index_of(DWORD kind) {
    switch (kind) {
        case SS_BLACKRECT:
        case SS_BLACKFRAME: return COLOR_WINDOWFRAME;
        case SS_GRAYRECT:
        case SS_GRAYFRAME: return COLOR_BACKGROUND;
        default: return COLOR_WINDOW;
    }
}

UINT text_format(const Window& w) {
    UINT format = (w.style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    switch (kind_of(w)) {
        case SS_CENTER: return format | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
        case SS_RIGHT: return format | DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
        case SS_SIMPLE: return format | DT_LEFT | DT_SINGLELINE;
        case SS_LEFTNOWORDWRAP: return format | DT_LEFT | DT_EXPANDTABS;
        default: return format | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
    }
}

void paint(Window& w, HDC hdc) {
    RECT client;
    GetClientRect(w.hwnd, &client);
    DWORD kind = kind_of(w);
    switch (kind) {
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME:
            // Only the edge: whatever lies inside (another control, often)
            // stays as it is, and a frame never shows its text.
            FrameRect(hdc, &client, GetSysColorBrush(colour_index_of(kind)));
            return;
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT:
            FillRect(hdc, &client, GetSysColorBrush(colour_index_of(kind)));
            return;
        case SS_ICON:
            return;
    }
    HBRUSH background = control_colors(w.hwnd, hdc, CTLCOLOR_STATIC);
    if (background) FillRect(hdc, &client, background);
    if (w.text.empty()) return;
    HGDIOBJ old_font = SelectObject(hdc, font_or_system(state_of(w).font));
    if (w.style & WS_DISABLED) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &client, text_format(w));
    SelectObject(hdc, old_font);
}

LRESULT CALLBACK static_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    switch (message) {
        case WM_NCCREATE:
            state_of(*w);
            return TRUE;
        case WM_PAINT:
            paint_control(hwnd, paint);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT draws the whole control
        case WM_SETTEXT: {
            LRESULT r = DefWindowProc(hwnd, message, wparam, lparam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return r;
        }
        case WM_SETFONT:
            state_of(*w).font = static_cast<HFONT>(wparam);
            if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return state_of(*w).font;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace

void register_static_class() { register_system_class("static", static_proc, 0, 0, 0); }

}  // namespace user
