// A control's own vertical scroll bar in the Windows 3.1 look: a black
// frame, square arrow buttons at both ends, a grey track and a square
// thumb; with nothing to scroll the arrows are grey and there is no thumb.
#include "platform/user/controls/scroll_bar.h"

#include <algorithm>

namespace user {
namespace {

// The right and bottom edges are exclusive. An empty or inverted rectangle draws nothing, so
// callers may pass a collapsed span, such as the track of a bar whose two arrows meet.
void fill(HDC hdc, int left, int top, int right, int bottom, int colour) {
    if (right <= left || bottom <= top) return;
    RECT r{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
           static_cast<int16_t>(bottom)};
    FillRect(hdc, &r, GetSysColorBrush(colour));
}

// A button face inside a black frame: white top-left edge and grey
// bottom-right edge when raised; pressed, only a grey top-left edge.
void draw_button_box(HDC hdc, const RECT& box, bool pressed) {
    FrameRect(hdc, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
    int l = box.left + 1, t = box.top + 1, r = box.right - 1, b = box.bottom - 1;
    fill(hdc, l, t, r, b, COLOR_BTNFACE);
    // A face under two pixels either way has no room for separate edges and stays flat.
    if (r - l < 2 || b - t < 2) return;
    if (pressed) {
        fill(hdc, l, t, r, t + 1, COLOR_BTNSHADOW);
        fill(hdc, l, t, l + 1, b, COLOR_BTNSHADOW);
        return;
    }
    // The white edges stop one pixel short, which leaves the top-right and bottom-left corners to
    // the grey ones.
    fill(hdc, l, t, r - 1, t + 1, COLOR_BTNHIGHLIGHT);
    fill(hdc, l, t, l + 1, b - 1, COLOR_BTNHIGHLIGHT);
    fill(hdc, l, b - 1, r, b, COLOR_BTNSHADOW);
    fill(hdc, r - 1, t, r, b, COLOR_BTNSHADOW);
}

}  // namespace

RECT vertical_bar_rect(int window_width, int window_height) {
    int width = GetSystemMetrics(SM_CXVSCROLL);
    // In a window narrower than the bar, the left edge stops at 0 and the strip takes the whole
    // width.
    return RECT{static_cast<int16_t>(std::max(0, window_width - width)), 0, static_cast<int16_t>(window_width),
                static_cast<int16_t>(window_height)};
}

void VerticalScrollBar::set_range(int maximum, int position) {
    m_max = std::max(0, maximum);
    // m_max is settled first because the clamp needs an upper bound that is not below 0.
    m_pos = std::clamp(position, 0, m_max);
}

int VerticalScrollBar::arrow_height() const {
    int height = m_bar.bottom - m_bar.top;
    int square = m_bar.right - m_bar.left;
    // Arrows are as tall as the bar is wide until two no longer fit, then each gets half: a bar 16
    // wide and 20 high has arrows of 10.
    return std::max(0, std::min(square, height / 2));
}

bool VerticalScrollBar::has_thumb_room() const {
    int height = m_bar.bottom - m_bar.top;
    // Without this room enabled() is false even when the maximum is positive.
    return height >= 2 * arrow_height() + GetSystemMetrics(SM_CYVTHUMB);
}

int VerticalScrollBar::thumb_travel() const {
    return std::max(0, m_bar.bottom - m_bar.top - 2 * arrow_height() - GetSystemMetrics(SM_CYVTHUMB));
}

RECT VerticalScrollBar::thumb_rect() const {
    if (!enabled()) return RECT{0, 0, 0, 0};
    // enabled() has ruled out a zero m_max, so the division holds. Adding half of m_max rounds to
    // the nearest pixel: with a travel of 100 and a maximum of 3, position 1 gives 33 and position
    // 2 gives 67.
    int top = m_bar.top + arrow_height() + (thumb_travel() * m_pos + m_max / 2) / m_max;
    return RECT{m_bar.left, static_cast<int16_t>(top), m_bar.right,
                static_cast<int16_t>(top + GetSystemMetrics(SM_CYVTHUMB))};
}

int VerticalScrollBar::position_for_thumb_top(int thumb_top) const {
    int travel = thumb_travel();
    // A bar with room for exactly the thumb is enabled yet has no travel, which would divide by
    // zero below.
    if (!enabled() || travel <= 0) return 0;
    int offset = thumb_top - (m_bar.top + arrow_height());
    // The inverse of thumb_rect, rounded to the nearest position: with a travel of 100 and a
    // maximum of 3, an offset of 40 gives 1 and 50 gives 2. Dragging past either end is clamped.
    return std::clamp((offset * m_max + travel / 2) / travel, 0, m_max);
}

ScrollPart VerticalScrollBar::hit(POINT p) const {
    if (!PtInRect(&m_bar, p) || !enabled()) return ScrollPart::none;
    int arrow = arrow_height();
    // The tests exclude the arrows first, then the track on either side, so the thumb is what
    // remains.
    if (p.y < m_bar.top + arrow) return ScrollPart::line_up;
    if (p.y >= m_bar.bottom - arrow) return ScrollPart::line_down;
    RECT thumb = thumb_rect();
    if (p.y < thumb.top) return ScrollPart::page_up;
    if (p.y >= thumb.bottom) return ScrollPart::page_down;
    return ScrollPart::thumb;
}

// A solid triangle of four rows (1, 3, 5, 7 pixels), centred in the box.
void VerticalScrollBar::draw_arrow(HDC hdc, const RECT& box, bool up) const {
    bool pressed = m_pressed == (up ? ScrollPart::line_up : ScrollPart::line_down);
    draw_button_box(hdc, box, pressed);
    // A box 16 high gets all four rows, one 10 high gets three, and one of 5 or less gets no
    // triangle.
    int rows = std::min(4, (box.bottom - box.top - 4) / 2);
    if (rows <= 0) return;
    int shift = pressed ? 1 : 0;
    int cx = (box.left + box.right) / 2 + shift;
    int y0 = box.top + (box.bottom - box.top - rows) / 2 + shift;
    int colour = enabled() ? COLOR_BTNTEXT : COLOR_BTNSHADOW;
    for (int k = 0; k < rows; ++k) {
        // The half-width grows downwards for an up arrow and shrinks for a down arrow.
        int half = up ? k : rows - 1 - k;
        fill(hdc, cx - half, y0 + k, cx + half + 1, y0 + k + 1, colour);
    }
}

void VerticalScrollBar::draw(HDC hdc) const {
    if (m_bar.right <= m_bar.left || m_bar.bottom <= m_bar.top) return;
    int arrow = arrow_height();
    fill(hdc, m_bar.left + 1, m_bar.top + arrow, m_bar.right - 1, m_bar.bottom - arrow, COLOR_SCROLLBAR);
    // The frame goes over the track, and the buttons then go over both.
    FrameRect(hdc, &m_bar, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (arrow <= 0) return;
    draw_arrow(hdc, RECT{m_bar.left, m_bar.top, m_bar.right, static_cast<int16_t>(m_bar.top + arrow)}, true);
    draw_arrow(hdc, RECT{m_bar.left, static_cast<int16_t>(m_bar.bottom - arrow), m_bar.right, m_bar.bottom}, false);
    if (enabled()) draw_button_box(hdc, thumb_rect(), false);
}

}  // namespace user
