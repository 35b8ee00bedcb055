// The combo box's own pixels: the face of a drop-down list (the selected
// item, highlighted while the box has the focus) and the drop-down button
// of Windows 3.1, a raised square with an arrow over a bar.
#include "platform/user/controls/combobox_state.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/win16/gdi.h"

namespace user::combo {
namespace {

void fill(HDC hdc, int left, int top, int right, int bottom, int colour) {
    if (right <= left || bottom <= top) return;
    RECT r{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
           static_cast<int16_t>(bottom)};
    FillRect(hdc, &r, GetSysColorBrush(colour));
}

void draw_button(HDC hdc, const RECT& box, bool pressed, bool enabled) {
    if (box.right <= box.left) return;
    FrameRect(hdc, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
    int l = box.left + 1, t = box.top + 1, r = box.right - 1, b = box.bottom - 1;
    fill(hdc, l, t, r, b, COLOR_BTNFACE);
    if (pressed) {
        fill(hdc, l, t, r, t + 1, COLOR_BTNSHADOW);
        fill(hdc, l, t, l + 1, b, COLOR_BTNSHADOW);
    } else {
        fill(hdc, l, t, r - 1, t + 1, COLOR_BTNHIGHLIGHT);
        fill(hdc, l, t, l + 1, b - 1, COLOR_BTNHIGHLIGHT);
        fill(hdc, l, b - 1, r, b, COLOR_BTNSHADOW);
        fill(hdc, r - 1, t, r, b, COLOR_BTNSHADOW);
        fill(hdc, l + 1, b - 2, r - 1, b - 1, COLOR_BTNSHADOW);
        fill(hdc, r - 2, t + 1, r - 1, b - 1, COLOR_BTNSHADOW);
    }
    // The arrow, four rows pointing down, and the bar under it.
    int shift = pressed ? 1 : 0;
    int colour = enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW;
    int cx = (box.left + box.right) / 2 + shift;
    int rows = 4;
    int y0 = (box.top + box.bottom) / 2 - rows / 2 - 1 + shift;
    for (int k = 0; k < rows; ++k) {
        int half = rows - 1 - k;
        fill(hdc, cx - half, y0 + k, cx + half + 1, y0 + k + 1, colour);
    }
    fill(hdc, cx - rows + 1, y0 + rows + 1, cx + rows, y0 + rows + 2, colour);
}

void draw_face(HWND hwnd, HDC hdc, const ComboState& s, const RECT& face, bool enabled) {
    FrameRect(hdc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inside = face;
    InflateRect(&inside, -1, -1);
    HBRUSH background = control_colors(hwnd, hdc, CTLCOLOR_LISTBOX);
    COLORREF text_colour = enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    FillRect(hdc, &inside, background);
    Window* w = find_window(hwnd);
    if (!w) return;
    RECT text = inside;
    InflateRect(&text, -1, -1);
    bool lit = enabled && s.focused;
    if (lit) {
        FillRect(hdc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
        text_colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    HGDIOBJ old = SelectObject(hdc, font_or_system(s.font));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, text_colour);
    RECT words = text;
    words.left += 2;
    DrawText(hdc, w->text.c_str(), -1, &words, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, old);
    if (lit) DrawFocusRect(hdc, &text);
}

}  // namespace

void paint(HWND hwnd, ComboState& s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    Window* w = find_window(hwnd);
    if (hdc && w) {
        // Its own state, as IsWindowEnabled tells it: a dialog disabled
        // behind a dialog of its own does not grey its controls.
        bool enabled = !(w->style & WS_DISABLED);
        RECT face = face_rect(hwnd, s);
        RECT button = button_rect(hwnd, s);
        // The gap between a drop-down edit and its button shows the dialog;
        // the edit and the list paint themselves.
        if (s.kind == Kind::dropdown) {
            RECT gap{face.right, 0, button.left, static_cast<int16_t>(s.face_height)};
            FillRect(hdc, &gap, control_colors(hwnd, hdc, CTLCOLOR_STATIC));
        }
        if (s.kind == Kind::dropdown_list) draw_face(hwnd, hdc, s, face, enabled);
        draw_button(hdc, button, s.pressed, enabled);
    }
    EndPaint(hwnd, &ps);
}

}  // namespace user::combo
