// The plumbing the system controls share: fonts, notifications and the
// frame of their paint passes.
#include "platform/user/controls/control_common.h"

#include "platform/user/dialogs/dialog_manager.h"
#include "platform/win16/gdi.h"

namespace user {

// Helpers the controls call from their window procedures: a fallback font, mouse points,
// WM_COMMAND to the parent, and two ways to hold drawing between BeginPaint and EndPaint.
// paint_control brackets one callback, while ControlPaint does it by its lifetime and also works
// out the colours.
HFONT font_or_system(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

POINT point_of(LPARAM lparam) {
    // The casts keep the sign: with the mouse captured, a point left of the client area comes as
    // 0xFFFB and must read as -5, not 65531.
    return POINT{static_cast<int16_t>(LOWORD(lparam)), static_cast<int16_t>(HIWORD(lparam))};
}

void notify_parent(HWND control, WORD code) {
    Window* w = find_window(control);
    if (!w || !w->parent) return;
    send_message(w->parent, WM_COMMAND, w->id, MAKELONG(control, code));
}

void paint_control(HWND hwnd, void (*paint)(Window& w, HDC hdc)) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    Window* w;
    if (hdc && (w = find_window(hwnd))) paint(*w, hdc);
    EndPaint(hwnd, &ps);
}

ControlPaint::ControlPaint(HWND hwnd, WORD color_kind) : m_hwnd(hwnd), m_hdc(BeginPaint(hwnd, &m_paint)) {
    if (!m_hdc) return;
    Window* w = find_window(hwnd);
    m_style = w ? w->style : 0;
    // Drawn in its own state: a disabled dialog does not grey its controls.
    m_enabled = w && !(w->style & WS_DISABLED);
    // Must come before GetTextColor, since the parent sets the DC's text colour while answering.
    HBRUSH background = control_colors(hwnd, m_hdc, color_kind);
    m_text_colour = m_enabled ? GetTextColor(m_hdc) : GetSysColor(COLOR_GRAYTEXT);
    GetClientRect(hwnd, &m_client);
    FillRect(m_hdc, &m_client, background);
}

ControlPaint::~ControlPaint() {
    if (!m_hdc) return;
    if (m_font_selected) SelectObject(m_hdc, m_old_font);
    EndPaint(m_hwnd, &m_paint);
}

void ControlPaint::select_font(HFONT font) {
    m_old_font = SelectObject(m_hdc, font);
    m_font_selected = true;
    SetBkMode(m_hdc, TRANSPARENT);
}

}  // namespace user
