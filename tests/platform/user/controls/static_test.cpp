// The static control: frames touch only their edge, rectangles fill, text
// statics paint their background from WM_CTLCOLOR and draw their text
// aligned, wrapped, with or without '&' prefixes, grey when disabled.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/controls_fixture.h"

namespace {

// The tests build real static controls through the fixture's make, let them paint, and read the
// client pixels back to compare colour counts, ink boxes or whole pixel sets. Where a test must
// tell painted from unpainted pixels, it first paints the parent red, then invalidates the control
// and lets the paint happen by draining messages or by UpdateWindow. The pixel reads only mean
// something after that step. The text tests compare controls of equal size with each other, so
// they depend on no exact glyph shape.
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);

using Statics = ControlsTest;

// Columns (or rows) of a control that hold a pixel other than `background`.
struct InkBox {
    // The start values lie outside any client area, so the first ink pixel replaces all four. With
    // no ink right stays -1, which is what empty() tests. right and bottom are exclusive: one
    // pixel at (3, 5) gives 3, 5, 4, 6.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

InkBox ink_box(HWND control, COLORREF background) {
    RECT r;
    // A client rectangle starts at 0,0, so right and bottom are also the width and the height the
    // loops need.
    GetClientRect(control, &r);
    InkBox box;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            if (test_driver::pixel(control, x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

TEST_F(Statics, FramesDrawTheirEdgeOnlyAndNeverTheirText) {
    const struct {
        DWORD style;
        COLORREF edge;
    } cases[] = {
        {SS_BLACKFRAME, black},
        {SS_GRAYFRAME, RGB(192, 192, 192)},
        {SS_WHITEFRAME, white},
    };
    for (const auto& c : cases) {
        HWND s = make("static", c.style, "Text", 20, 20, 100, 30);
        // Red is none of the edge colours, so a pixel the frame leaves alone can be told from one
        // it paints.
        paint_parent(RECT{20, 20, 120, 50}, red);
        InvalidateRect(s, nullptr, TRUE);
        test_driver::drain();
        int edge = 0, inside_red = 0, other = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x) {
                COLORREF p = test_driver::pixel(s, x, y);
                bool on_edge = x == 0 || y == 0 || x == 99 || y == 29;
                // A wrong colour on the edge is counted nowhere; it shows as an edge total that is
                // too small.
                if (on_edge) edge += p == c.edge;
                else if (p == red) ++inside_red;
                else ++other;
            }
        // Two full rows of 100 and two columns of 28, as the rows already hold the corners: 256
        // edge pixels, which with the 98 * 28 inside make the whole 3000.
        EXPECT_EQ(edge, 2 * 100 + 2 * 28) << "style " << c.style;
        EXPECT_EQ(inside_red, 98 * 28) << "style " << c.style;
        EXPECT_EQ(other, 0) << "style " << c.style;
        // The next case puts its control at the same place, so this one must be gone before it is
        // made.
        DestroyWindow(s);
        test_driver::drain();
    }
}

TEST_F(Statics, RectanglesFillTheirWholeClient) {
    const struct {
        DWORD style;
        COLORREF fill;
    } cases[] = {{SS_BLACKRECT, black}, {SS_GRAYRECT, RGB(192, 192, 192)}, {SS_WHITERECT, white}};
    for (const auto& c : cases) {
        HWND s = make("static", c.style, "", 20, 20, 40, 10);
        paint_parent(RECT{20, 20, 60, 30}, red);
        InvalidateRect(s, nullptr, TRUE);
        test_driver::drain();
        EXPECT_EQ(count_colour(s, c.fill), 400) << "style " << c.style;
        DestroyWindow(s);
        test_driver::drain();
    }
}

// The About box's picture frame: an empty static repaints a clean
// background, in the brush its parent answers to WM_CTLCOLOR.
TEST_F(Statics, EmptyTextStaticPaintsOnlyItsBackground) {
    HWND s = make("static", SS_LEFT, "", 20, 20, 50, 40);
    paint_parent(RECT{20, 20, 70, 60}, red);
    InvalidateRect(s, nullptr, TRUE);
    // UpdateWindow paints at once, before it returns, so the pixels can be read without draining.
    UpdateWindow(s);
    EXPECT_EQ(count_colour(s, white), 50 * 40);

    g_static_brush = CreateSolidBrush(RGB(0, 128, 0));
    // A new brush does not repaint anything by itself: the control asks its parent for the brush
    // only when it paints again.
    InvalidateRect(s, nullptr, TRUE);
    test_driver::drain();
    EXPECT_EQ(count_colour(s, RGB(0, 128, 0)), 50 * 40);
}

TEST_F(Statics, NoPrefixShowsTheAmpersand) {
    // All four are 80 by 16, which makes their pixels comparable one for one, and 20 rows apart,
    // so none covers another.
    HWND no_prefix = make("static", SS_LEFT | SS_NOPREFIX, "R&D", 10, 10, 80, 16, 1);
    HWND doubled = make("static", SS_LEFT, "R&&D", 10, 30, 80, 16, 2);
    HWND prefixed = make("static", SS_LEFT, "R&D", 10, 50, 80, 16, 3);
    HWND plain = make("static", SS_LEFT, "RD", 10, 70, 80, 16, 4);
    EXPECT_EQ(pixels_of(no_prefix), pixels_of(doubled));
    EXPECT_NE(pixels_of(prefixed), pixels_of(no_prefix));
    // "R&D" with the prefix is "RD" with the D underlined: more ink, no wider.
    InkBox p = ink_box(prefixed, white), q = ink_box(plain, white);
    // Only the horizontal extent is compared, since the underline may reach lower than the letters
    // do.
    EXPECT_EQ(p.left, q.left);
    EXPECT_EQ(p.right, q.right);
    EXPECT_GT(count_ink(prefixed, white), count_ink(plain, white));
    EXPECT_GT(ink_box(no_prefix, white).right, q.right);
}

TEST_F(Statics, AlignmentPutsTheTextLeftCentredOrRight) {
    HWND left = make("static", SS_LEFT, "Times", 10, 10, 200, 16, 1);
    HWND centre = make("static", SS_CENTER, "Times", 10, 30, 200, 16, 2);
    HWND right = make("static", SS_RIGHT, "Times", 10, 50, 200, 16, 3);
    HWND simple = make("static", SS_SIMPLE, "Times", 10, 70, 200, 16, 4);
    InkBox l = ink_box(left, white), c = ink_box(centre, white), r = ink_box(right, white);
    int width = l.right - l.left;
    // The slack of two pixels at either side leaves room for the blank columns a glyph carries
    // around its ink.
    EXPECT_LE(l.left, 2);
    EXPECT_GE(r.right, 198);
    EXPECT_NEAR((c.left + c.right) / 2, 100, 2);
    // Glyphs land on other sub-pixel phases, so the ink may differ by one.
    EXPECT_NEAR(c.right - c.left, width, 1);
    EXPECT_NEAR(r.right - r.left, width, 1);
    // The text has no '&' and fits on one line, so nothing is left in which SS_SIMPLE and SS_LEFT
    // could differ.
    EXPECT_EQ(pixels_of(simple), pixels_of(left));
}

TEST_F(Statics, LeftTextWrapsAtWordsUnlessTold) {
    const char* text = "Cannot open file EXPERIMENT.VRL";
    HWND wrapped = make("static", SS_LEFT, text, 10, 10, 90, 60, 1);
    HWND unwrapped = make("static", SS_LEFTNOWORDWRAP, text, 110, 10, 90, 60, 2);
    InkBox w = ink_box(wrapped, white), u = ink_box(unwrapped, white);
    // One line ends above row 16, as the unwrapped control shows, so ink below row 20 can only
    // come from a second line.
    EXPECT_GT(w.bottom, 20) << "a second line";
    EXPECT_LT(u.bottom, 16) << "one clipped line";
    // The line runs on to the right edge of the 90 pixels and is cut there instead of breaking at
    // a word.
    EXPECT_GE(u.right, 88);
}

TEST_F(Statics, SetTextRepaintsAndDisabledTextIsGrey) {
    HWND s = make("static", SS_LEFT, "", 10, 10, 100, 16);
    EXPECT_EQ(count_ink(s, white), 0);
    // The test invalidates nothing here or after EnableWindow: the control has to repaint itself
    // when its text or its enabled state changes.
    SetWindowText(s, "&Sides of die:");
    test_driver::drain();
    int ink = count_colour(s, black);
    EXPECT_GT(ink, 20);
    EnableWindow(s, FALSE);
    test_driver::drain();
    EXPECT_EQ(count_colour(s, black), 0);
    EXPECT_GT(count_colour(s, RGB(128, 128, 128)), 20);
    char buffer[32];
    // The count of 14 includes the '&': the prefix is dropped in drawing only, never from the
    // stored text.
    EXPECT_EQ(GetWindowText(s, buffer, sizeof buffer), 14);
    EXPECT_STREQ(buffer, "&Sides of die:");
}

TEST_F(Statics, TakeNoInputAndAnswerAsStatics) {
    HWND s = make("static", SS_LEFT, "&Times:", 10, 10, 100, 16);
    EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    EXPECT_EQ(SendMessage(s, WM_GETFONT, 0, 0), font);
    // The focus is compared with what it was before the click, so the test does not depend on
    // which window holds it.
    HWND before = GetFocus();
    test_driver::click_center(s);
    test_driver::drain();
    EXPECT_EQ(GetFocus(), before);
    EXPECT_TRUE(g_notifications.empty());
}

}  // namespace
