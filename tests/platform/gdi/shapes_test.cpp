// Pixel rules of the shape calls on tiny surfaces: what Rectangle covers
// with a pen, with a null pen, clipped, off the surface and empty; lines
// without their last pixel; polygons; origins; the USER rectangle helpers.
#include "tests/platform/gdi/gdi_fixture.h"

#include <cctype>
#include <string>

namespace {

struct RectCase {
    const char* name;
    bool pen;    // black pen, or the null pen
    bool brush;  // grey brush, or the null brush
    int16_t l, t, r, b;
    RECT clip;   // logical; all zero for none
    Art expected;
};
// Test listings show the case by its name, not by its bytes.
void PrintTo(const RectCase& c, std::ostream* out) { *out << c.name; }

const RectCase rect_cases[] = {
    {"outline covers left..right-1, brush the inside", true, true, 1, 1, 6, 5, {},
     {"........", ".#####..", ".#+++#..", ".#+++#..", ".#####..", "........"}},
    {"corners in any order are normalised", true, true, 6, 5, 1, 1, {},
     {"........", ".#####..", ".#+++#..", ".#+++#..", ".#####..", "........"}},
    {"a null pen makes the filled box one pixel smaller", false, true, 1, 1, 6, 5, {},
     {"........", ".++++...", ".++++...", ".++++...", "........", "........"}},
    {"a null brush leaves the inside alone", true, false, 1, 1, 6, 5, {},
     {"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"}},
    {"no width draws nothing", true, true, 3, 1, 3, 5, {},
     {"........", "........", "........", "........", "........", "........"}},
    {"no height draws nothing", true, true, 1, 2, 6, 2, {},
     {"........", "........", "........", "........", "........", "........"}},
    {"one pixel wide is a line of pen", true, true, 2, 1, 3, 5, {},
     {"........", "..#.....", "..#.....", "..#.....", "..#.....", "........"}},
    {"one pixel wide with a null pen is nothing", false, true, 2, 1, 3, 5, {},
     {"........", "........", "........", "........", "........", "........"}},
    {"two pixels wide is all outline", true, true, 2, 1, 4, 5, {},
     {"........", "..##....", "..##....", "..##....", "..##....", "........"}},
    {"nothing outside the clip", true, true, 0, 0, 8, 6, {2, 2, 5, 4},
     {"........", "........", "..+++...", "..+++...", "........", "........"}},
    {"the clip's right and bottom are exclusive too", true, true, 0, 0, 8, 6, {0, 0, 1, 1},
     {"#.......", "........", "........", "........", "........", "........"}},
    {"off the top-left edge of the surface", true, true, -2, -2, 4, 3, {},
     {"+++#....", "+++#....", "####....", "........", "........", "........"}},
    {"off the bottom-right edge of the surface", true, true, 5, 3, 12, 12, {},
     {"........", "........", "........", ".....###", ".....#++", ".....#++"}},
};

class RectangleTest : public GdiTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectangleTest, CoversExactlyTheExpectedPixels) {
    const RectCase& c = GetParam();
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    SelectObject(hdc, c.pen ? GetStockObject(BLACK_PEN) : GetStockObject(NULL_PEN));
    SelectObject(hdc, c.brush ? grey : GetStockObject(NULL_BRUSH));
    if (c.clip.right) IntersectClipRect(hdc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    EXPECT_TRUE(Rectangle(hdc, c.l, c.t, c.r, c.b));
    EXPECT_EQ(art(), c.expected) << c.name;
}

// The case's words as its name: "no width draws nothing" is NoWidthDrawsNothing.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    bool capital = true;
    for (const char* p = info.param.name; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c)) {
            capital = true;
            continue;
        }
        name += capital ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
        capital = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RectangleTest, ::testing::ValuesIn(rect_cases), case_name<RectCase>);

// A pen and a brush of one colour must cover exactly the pixels that a
// pen and a brush of two colours do, each pixel mixed once: odd sizes,
// wide pens that leave little or no inside, clips and surface edges.
struct SameColourCase {
    const char* name;
    int pen_width;
    int16_t l, t, r, b;
    RECT clip;  // all zero for none
};
// Test listings show the case by its name, not by its bytes.
void PrintTo(const SameColourCase& c, std::ostream* out) { *out << c.name; }

const SameColourCase same_colour_cases[] = {
    {"odd sizes", 1, 1, 1, 8, 6, {}},
    {"one pixel wide", 1, 4, 0, 5, 7, {}},
    {"wide pen with an inside", 2, 0, 1, 9, 8, {}},
    {"wide pen that leaves no inside", 3, 2, 2, 7, 6, {}},
    {"clipped on every side", 1, 0, 0, 10, 8, {1, 2, 8, 5}},
    {"clip of one pixel", 2, 0, 0, 10, 8, {3, 3, 4, 4}},
    {"off the surface's edges", 2, -3, -2, 13, 11, {}},
    {"clipped and off an edge", 1, -5, 3, 6, 20, {0, 4, 5, 7}},
};

class SameColourRectangleTest : public GdiTest, public ::testing::WithParamInterface<SameColourCase> {
protected:
    void draw(const SameColourCase& c, COLORREF pen_colour, COLORREF brush_colour, int rop2) {
        HPEN pen = CreatePen(PS_SOLID, c.pen_width, pen_colour);
        HBRUSH brush = CreateSolidBrush(brush_colour);
        int saved = SaveDC(hdc);
        SelectObject(hdc, pen);
        SelectObject(hdc, brush);
        SetROP2(hdc, rop2);
        if (c.clip.right) IntersectClipRect(hdc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        EXPECT_TRUE(Rectangle(hdc, c.l, c.t, c.r, c.b));
        RestoreDC(hdc, saved);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    // '#' where the pixel differs from `base`'s.
    Art changed_from(const gdi::Surface& base) const {
        Art rows;
        for (int y = 0; y < surface->height(); ++y) {
            std::string row;
            for (int x = 0; x < surface->width(); ++x) row += surface->pixel(x, y) != base.pixel(x, y) ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_P(SameColourRectangleTest, CoversWhatTwoColoursCoverMixingEachPixelOnce) {
    const SameColourCase& c = GetParam();
    use_surface(10, 8);
    const gdi::Surface white = *surface;
    draw(c, RGB(0, 0, 0), RGB(128, 128, 128), R2_COPYPEN);
    const Art covered = changed_from(white);

    use_surface(10, 8);
    draw(c, RGB(0, 0, 0), RGB(0, 0, 0), R2_COPYPEN);
    EXPECT_EQ(changed_from(white), covered) << c.name;
    EXPECT_EQ(art(), covered) << c.name << ": all black";

    // Inverting a checkerboard: a pixel mixed twice would come back.
    use_surface(10, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) surface->set_pixel(x, y, (x + y) % 2 ? 0x00FFFFFF : 0);
    const gdi::Surface board = *surface;
    draw(c, RGB(255, 255, 255), RGB(255, 255, 255), R2_XORPEN);
    EXPECT_EQ(changed_from(board), covered) << c.name << ": xor";
}

INSTANTIATE_TEST_SUITE_P(Cases, SameColourRectangleTest, ::testing::ValuesIn(same_colour_cases),
                         case_name<SameColourCase>);

using ShapeTest = GdiTest;

TEST_F(ShapeTest, DrawingFollowsTheDcOriginViewportAndDisplayClip) {
    use_surface(8, 6, {2, 1}, {0, 0, 8, 6});
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Rectangle(hdc, 0, 0, 2, 2);
    EXPECT_EQ(art(), (Art{"........", "..##....", "..##....", "........", "........", "........"}));

    EXPECT_EQ(SetViewportOrg(hdc, 3, 2), static_cast<DWORD>(MAKELONG(0, 0)));
    EXPECT_EQ(GetViewportOrg(hdc), static_cast<DWORD>(MAKELONG(3, 2)));
    gdi::set_display_clip(hdc, {0, 0, 6, 4});  // surface pixels
    Rectangle(hdc, 0, 0, 2, 2);                // lands on surface (5,3)-(6,4)
    EXPECT_EQ(art(), (Art{"........", "..##....", "..##....", ".....#..", "........", "........"}));
}

TEST_F(ShapeTest, LineToLeavesOutItsLastPixelAndMovesThePosition) {
    MoveTo(hdc, 1, 1);
    EXPECT_TRUE(LineTo(hdc, 5, 1));
    EXPECT_TRUE(LineTo(hdc, 5, 4));
    EXPECT_EQ(MoveTo(hdc, 0, 0), static_cast<DWORD>(MAKELONG(5, 4)));
    LineTo(hdc, 3, 3);
    EXPECT_EQ(art(), (Art{"#.......", ".#####..", "..#..#..", ".....#..", "........", "........"}));

    // A null pen draws nothing but still moves.
    SelectObject(hdc, GetStockObject(NULL_PEN));
    LineTo(hdc, 7, 5);
    EXPECT_EQ(MoveTo(hdc, 0, 0), static_cast<DWORD>(MAKELONG(7, 5)));
    EXPECT_EQ(at(6, 4), RGB(255, 255, 255));
}

// The outline runs through the corners, so a polygon reaches one pixel
// further right and down than a Rectangle with the same corners.
TEST_F(ShapeTest, PolygonFillsWhatItsEdgesEncloseAndThenDrawsThem) {
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    SelectObject(hdc, grey);
    const POINT box[] = {{1, 1}, {6, 1}, {6, 5}, {1, 5}};
    EXPECT_TRUE(Polygon(hdc, box, 4));
    EXPECT_EQ(art(), (Art{"........", ".######.", ".#++++#.", ".#++++#.", ".#++++#.", ".######."}));

    use_surface(8, 6);
    SelectObject(hdc, grey);
    SelectObject(hdc, GetStockObject(NULL_PEN));
    EXPECT_TRUE(Polygon(hdc, box, 4));
    EXPECT_EQ(art(), (Art{"........", ".+++++..", ".+++++..", ".+++++..", ".+++++..", "........"}));
    EXPECT_FALSE(Polygon(hdc, box, 1));
    EXPECT_FALSE(Polygon(hdc, nullptr, 4));

    // Even-odd: the middle of a five-pointed star is inside twice.
    use_surface(40, 40);
    SelectObject(hdc, grey);
    SelectObject(hdc, GetStockObject(NULL_PEN));
    const POINT star[] = {{20, 1}, {32, 38}, {1, 14}, {39, 14}, {8, 38}};
    Polygon(hdc, star, 5);
    EXPECT_EQ(at(20, 22), RGB(255, 255, 255)) << "the middle";
    EXPECT_EQ(at(20, 8), RGB(128, 128, 128)) << "the top point";
    EXPECT_EQ(at(5, 15), RGB(128, 128, 128)) << "the left point";
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(grey);
}

TEST_F(ShapeTest, SetPixelAndGetPixelRespectTheClip) {
    IntersectClipRect(hdc, 0, 0, 4, 4);
    EXPECT_EQ(SetPixel(hdc, 3, 3, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(hdc, 3, 3), RGB(10, 20, 30));
    EXPECT_EQ(surface->pixel(3, 3), 0x000A141Eu);  // surfaces hold 0x00RRGGBB
    EXPECT_EQ(SetPixel(hdc, 4, 3, RGB(10, 20, 30)), 0xFFFFFFFFu);
    EXPECT_EQ(at(4, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(hdc, 4, 3), 0xFFFFFFFFu);
    EXPECT_EQ(GetPixel(hdc, -1, 0), 0xFFFFFFFFu);
}

TEST_F(ShapeTest, EllipseStaysInsideItsBoxAndTouchesEverySide) {
    use_surface(13, 11);
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    SelectObject(hdc, grey);
    EXPECT_TRUE(Ellipse(hdc, 1, 1, 12, 10));  // covers x 1..11, y 1..9
    Art a = art();
    for (int x = 0; x < 13; ++x) EXPECT_EQ(a[0][x], '.') << x;
    for (int x = 0; x < 13; ++x) EXPECT_EQ(a[10][x], '.') << x;
    for (int y = 0; y < 11; ++y) EXPECT_EQ(a[y][0], '.') << y;
    for (int y = 0; y < 11; ++y) EXPECT_EQ(a[y][12], '.') << y;
    EXPECT_EQ(a[1][6], '#');
    EXPECT_EQ(a[9][6], '#');
    EXPECT_EQ(a[5][1], '#');
    EXPECT_EQ(a[5][11], '#');
    EXPECT_EQ(a[5][6], '+');
    EXPECT_EQ(a[1][1], '.');  // the corners of the box stay free
    EXPECT_EQ(a[9][11], '.');
    for (int y = 0; y < 11; ++y)  // left-right mirror image
        for (int x = 0; x < 13; ++x) EXPECT_EQ(a[y][x], a[y][12 - x]) << x << "," << y;
}

TEST_F(ShapeTest, XorPenDrawnTwiceLeavesNoTrace) {
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    EXPECT_EQ(SetROP2(hdc, R2_XORPEN), R2_COPYPEN);
    Rectangle(hdc, 1, 1, 6, 5);
    EXPECT_EQ(art()[1], ".#####..");
    EXPECT_EQ(art()[2], ".#...#..");
    Rectangle(hdc, 1, 1, 6, 5);
    EXPECT_EQ(art(), (Art{"........", "........", "........", "........", "........", "........"}));
}

TEST_F(ShapeTest, FillRectAndFrameRectPaintWithTheBrushRightAndBottomExcluded) {
    RECT r = {1, 1, 5, 4};
    // A class-style value (COLOR_BTNSHADOW + 1) is accepted as a brush.
    EXPECT_TRUE(FillRect(hdc, &r, static_cast<HBRUSH>(COLOR_BTNSHADOW + 1)));
    RECT f = {0, 0, 8, 6};
    EXPECT_TRUE(FrameRect(hdc, &f, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(art(), (Art{"########", "#++++..#", "#++++..#", "#++++..#", "#......#", "########"}));
    EXPECT_FALSE(FillRect(hdc, &r, 0));
    EXPECT_FALSE(FillRect(0, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
}

TEST_F(ShapeTest, InvertRectAndDrawFocusRectUndoThemselves) {
    RECT r = {1, 1, 7, 5};
    InvertRect(hdc, &r);
    EXPECT_EQ(art()[1], ".######.");
    InvertRect(hdc, &r);
    DrawFocusRect(hdc, &r);
    Art dotted = art();
    EXPECT_EQ(dotted[1], ".#.#.#..");  // every other pixel of the border
    EXPECT_EQ(dotted[2], "......#.");
    EXPECT_EQ(dotted[3], ".#......");
    DrawFocusRect(hdc, &r);
    EXPECT_EQ(art(), (Art{"........", "........", "........", "........", "........", "........"}));
}

}  // namespace
