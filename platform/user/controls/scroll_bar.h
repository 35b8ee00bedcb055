// The vertical scroll bar that a control with WS_VSCROLL draws in its
// non-client strip: geometry, drawing in the Windows 3.1 look, hit testing
// and the thumb arithmetic. It keeps no window of its own.
#pragma once

#include "platform/win16/user.h"

namespace user {

enum class ScrollPart { none, line_up, page_up, thumb, page_down, line_down };

class VerticalScrollBar {
public:
    // `bar` is the bar's rectangle in the owning window's coordinates.
    void set_rect(const RECT& bar) { m_bar = bar; }
    // Positions run from 0 to `maximum`; a maximum of 0 means everything
    // fits and the bar is drawn disabled.
    void set_range(int maximum, int position);
    void set_pressed(ScrollPart part) { m_pressed = part; }

    int maximum() const { return m_max; }
    int position() const { return m_pos; }
    bool enabled() const { return m_max > 0 && has_thumb_room(); }
    const RECT& rect() const { return m_bar; }

    ScrollPart hit(POINT p) const;
    RECT thumb_rect() const;
    // The position whose thumb would start at `thumb_top` (window
    // coordinates), clamped to the range.
    int position_for_thumb_top(int thumb_top) const;

    void draw(HDC hdc) const;

private:
    int arrow_height() const;
    int thumb_travel() const;  // pixels the thumb's top can move
    bool has_thumb_room() const;
    void draw_arrow(HDC hdc, const RECT& box, bool up) const;

    RECT m_bar{};
    int m_max = 0;
    int m_pos = 0;
    ScrollPart m_pressed = ScrollPart::none;
};

// The scroll bar strip of a WS_VSCROLL window of the given size, in its
// window coordinates: the rightmost SM_CXVSCROLL pixels, overlapping the
// border when there is one, as on Windows.
RECT vertical_bar_rect(int window_width, int window_height);

}  // namespace user
