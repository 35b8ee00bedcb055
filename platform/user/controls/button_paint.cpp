// The button's look, as Windows 3.1 draws it: push buttons with a black
// rounded frame and white and grey bevels, check boxes with a cross, radio
// buttons as a circle, and group boxes as a frame with the text in its top
// edge.
#include <algorithm>
#include <string>

#include "platform/user/controls/button_state.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/win16/gdi.h"

namespace user::button {
namespace {

void line(HDC hdc, int x0, int y0, int x1, int y1, HBRUSH brush) {
    RECT r{static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1), static_cast<int16_t>(y1)};
    FillRect(hdc, &r, brush);
}

// The text's box when drawn with `format` inside `area`, for the focus
// rectangle.
RECT text_box(HDC hdc, const std::string& text, RECT area, UINT format) {
    RECT calc = area;
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &calc, DT_CALCRECT | DT_SINGLELINE);
    int width = calc.right - calc.left, height = calc.bottom - calc.top;
    RECT r = area;
    if (format & DT_CENTER) r.left = static_cast<int16_t>(area.left + (area.right - area.left - width) / 2);
    r.right = static_cast<int16_t>(r.left + width);
    r.top = static_cast<int16_t>(area.top + (area.bottom - area.top - height) / 2);
    r.bottom = static_cast<int16_t>(r.top + height);
    return r;
}

// The text centred down `area`, and the focus rectangle a little round
// it but never outside `focus_clip`.
void draw_label(HDC hdc, const Window& w, RECT area, UINT format, bool focus, const RECT& focus_clip) {
    if (w.text.empty()) return;
    SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &area, format | DT_SINGLELINE | DT_VCENTER);
    if (!focus) return;
    RECT f = text_box(hdc, w.text, area, format);
    InflateRect(&f, 2, 1);
    IntersectRect(&f, &f, &focus_clip);
    DrawFocusRect(hdc, &f);
}

// The text's place on a push button's face: centred across, and down with
// the spare pixel of an odd difference below the cell, which balances the
// internal leading above the capitals against the descent below them.
RECT push_label(HDC hdc, RECT face) {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    int spare = (face.bottom - face.top) - tm.tmHeight;
    if (spare <= 0) return face;
    face.top = static_cast<int16_t>(face.top + spare / 2);
    face.bottom = static_cast<int16_t>(face.top + tm.tmHeight);
    return face;
}

void paint_push(Window& w, HDC hdc, const RECT& client, bool is_default) {
    ButtonState& s = state_of(w);
    HBRUSH outside = control_colors(w.hwnd, hdc, CTLCOLOR_BTN);
    if (outside) FillRect(hdc, &client, outside);
    int cx = client.right, cy = client.bottom;
    HBRUSH black = GetSysColorBrush(COLOR_WINDOWFRAME);
    HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    HBRUSH dark = GetSysColorBrush(COLOR_BTNSHADOW);
    // The frame leaves the four corner pixels out: the rounded corners.
    line(hdc, 1, 0, cx - 1, 1, black);
    line(hdc, 1, cy - 1, cx - 1, cy, black);
    line(hdc, 0, 1, 1, cy - 1, black);
    line(hdc, cx - 1, 1, cx, cy - 1, black);
    RECT face{1, 1, static_cast<int16_t>(cx - 1), static_cast<int16_t>(cy - 1)};
    if (is_default) {
        FrameRect(hdc, &face, black);
        InflateRect(&face, -1, -1);
    }
    FillRect(hdc, &face, GetSysColorBrush(COLOR_BTNFACE));
    // The grey inside the bevels, one pixel down and right when pushed.
    RECT inside = face;
    InflateRect(&inside, -2, -2);
    if (s.pushed) {
        line(hdc, face.left, face.top, face.right, face.top + 1, dark);
        line(hdc, face.left, face.top, face.left + 1, face.bottom, dark);
        OffsetRect(&inside, 1, 1);
    } else {
        for (int i = 0; i < 2; ++i) {
            line(hdc, face.left, face.top + i, face.right - 1 - i, face.top + i + 1, light);
            line(hdc, face.left + i, face.top, face.left + i + 1, face.bottom - 1 - i, light);
            line(hdc, face.left + i, face.bottom - 1 - i, face.right, face.bottom - i, dark);
            line(hdc, face.right - 1 - i, face.top + i, face.right - i, face.bottom, dark);
        }
    }
    SetTextColor(hdc, GetSysColor((w.style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    // The font is selected by now: the face is measured against it.
    draw_label(hdc, w, push_label(hdc, inside), DT_CENTER, s.focus, inside);
}

// A 12-pixel circle: 'o' is the outline, '.' the inside, '#' the check.
constexpr const char* radio_picture[check_box_size] = {
    "    oooo    ", "  oo....oo  ", " o........o ", " o..####..o ", "o..######..o", "o..######..o",
    "o..######..o", "o..######..o", " o..####..o ", " o........o ", "  oo....oo  ", "    oooo    ",
};

void paint_mark(Window& w, HDC hdc, int x, int y) {
    ButtonState& s = state_of(w);
    DWORD kind = kind_of(w.style);
    COLORREF ink = GetSysColor((w.style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWFRAME);
    COLORREF inside = GetSysColor(s.pushed ? COLOR_BTNFACE : COLOR_WINDOW);
    if (is_radio(kind)) {
        for (int row = 0; row < check_box_size; ++row)
            for (int col = 0; col < check_box_size; ++col) {
                char c = radio_picture[row][col];
                if (c == ' ') continue;
                COLORREF colour = (c == 'o' || (c == '#' && s.check)) ? ink : inside;
                SetPixel(hdc, static_cast<int16_t>(x + col), static_cast<int16_t>(y + row), colour);
            }
        return;
    }
    RECT box{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + check_box_size),
             static_cast<int16_t>(y + check_box_size)};
    HBRUSH ink_brush = CreateSolidBrush(ink);
    HBRUSH inside_brush = CreateSolidBrush(s.check == 2 ? GetSysColor(COLOR_BTNFACE) : inside);
    FillRect(hdc, &box, inside_brush);
    FrameRect(hdc, &box, ink_brush);
    if (s.check) {
        // Windows 3.1 marks a check box with a cross from corner to corner.
        for (int i = 1; i < check_box_size - 1; ++i) {
            SetPixel(hdc, static_cast<int16_t>(x + i), static_cast<int16_t>(y + i), ink);
            SetPixel(hdc, static_cast<int16_t>(x + check_box_size - 1 - i), static_cast<int16_t>(y + i), ink);
        }
    }
    DeleteObject(ink_brush);
    DeleteObject(inside_brush);
}

void paint_check(Window& w, HDC hdc, const RECT& client) {
    HBRUSH background = control_colors(w.hwnd, hdc, CTLCOLOR_BTN);
    if (background) FillRect(hdc, &client, background);
    if (w.style & WS_DISABLED) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    bool left_text = (w.style & BS_LEFTTEXT) != 0;
    int box_x = left_text ? client.right - check_box_size : 0;
    int box_y = (client.bottom - check_box_size) / 2;
    paint_mark(w, hdc, box_x, box_y);
    RECT label = client;
    if (left_text) label.right = static_cast<int16_t>(box_x - check_text_gap);
    else label.left = static_cast<int16_t>(check_box_size + check_text_gap);
    draw_label(hdc, w, label, DT_LEFT, state_of(w).focus, client);
}

// A frame with the text in its top edge. The inside is left alone: the
// controls of the group lie there.
void paint_group(Window& w, HDC hdc, const RECT& client) {
    HBRUSH background = control_colors(w.hwnd, hdc, CTLCOLOR_BTN);
    if (w.style & WS_DISABLED) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    int text_height = tm.tmHeight;
    RECT strip{0, 0, client.right, static_cast<int16_t>(std::min<int>(text_height, client.bottom))};
    if (background) FillRect(hdc, &strip, background);
    RECT frame{0, static_cast<int16_t>(text_height / 2), client.right, client.bottom};
    FrameRect(hdc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (w.text.empty()) return;
    RECT calc{0, 0, client.right, static_cast<int16_t>(text_height)};
    DrawText(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &calc, DT_CALCRECT | DT_SINGLELINE);
    int text_x = tm.tmAveCharWidth;
    RECT gap{static_cast<int16_t>(text_x - 2), 0, static_cast<int16_t>(text_x + calc.right + 2),
             static_cast<int16_t>(text_height)};
    if (background) FillRect(hdc, &gap, background);
    RECT label{static_cast<int16_t>(text_x), 0, client.right, static_cast<int16_t>(text_height)};
    SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &label, DT_LEFT | DT_SINGLELINE);
}

}  // namespace

void paint(Window& w, HDC hdc) {
    RECT client;
    GetClientRect(w.hwnd, &client);
    HGDIOBJ old_font = SelectObject(hdc, font_or_system(state_of(w).font));
    DWORD kind = kind_of(w.style);
    if (kind == BS_GROUPBOX) paint_group(w, hdc, client);
    else if (is_checkable(kind)) paint_check(w, hdc, client);
    else paint_push(w, hdc, client, kind == BS_DEFPUSHBUTTON);
    SelectObject(hdc, old_font);
}

}  // namespace user::button
