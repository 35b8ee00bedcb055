// The histogram painter: the bars' rectangles for known results and window
// sizes, the single-precision rounding they depend on, what reaches the
// screen, and the cases that paint only the background.
#include <map>
#include <vector>

#include "app/dice.h"
#include "app/main_window.h"
#include "main_window_fixture.h"

namespace {

// Each test sizes a window, sets the results globals, repaints, and compares either the Rectangle
// calls in the journal or the pixels on the surface with values worked out by hand. The
// parameterised suite walks bar_cases for the geometry; the single tests cover the other states,
// the object counts and the colours. The window and the globals must be in place before the paint,
// since the painter takes its input from both. In a recorded paint the background comes first, so
// bar i is entry i + 1.
const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF BLUE = RGB(0, 0, 255);

struct BarCase {
    const char* name;
    int sides, dice;
    std::vector<int> counts;
    int width, height;
    std::map<int, Rect> bars;  // bar index -> its Rectangle
};
// Test listings show the case by its name, not by its bytes.
void PrintTo(const BarCase& c, std::ostream* out) { *out << c.name; }

// Four twenty-sided dice give the sums 4 to 80, so 77 counters. The parentheses make 77 elements
// of value 1; braces would make two elements. It stands above bar_cases because that table copies
// it during initialisation, which runs from top to bottom.
const std::vector<int> ALL_ONES_77(77, 1);

// Edges are cut down to whole numbers. With 11 bars in 440 pixels each has 40, less a gap of 2 on
// both sides, so bar 1 runs from 42 to 78. One count is worth 300 / 17 = 17.647 rows, so bar 0
// with count 3 starts at (17 - 3) * 17.647 = 247.06, taken as 247.
const BarCase bar_cases[] = {
    // 300 / 17 rounds to single precision slightly below itself, so the
    // common lower edge is 299, not 300.
    {"two six-sided dice",
     6, 2, {3, 5, 8, 11, 14, 17, 14, 11, 8, 5, 4}, 440, 300,
     {{0, {2, 247, 38, 299}}, {1, {42, 211, 78, 299}}, {5, {202, 0, 238, 299}}, {10, {402, 229, 438, 299}}}},
    {"width 2 per bar: the right edge comes from the left edge plus one",
     4, 1, {1, 2, 3, 4}, 8, 50, {{0, {1, 37, 2, 50}}, {3, {7, 0, 8, 50}}}},
    {"width 4 per bar: gap 2",
     4, 1, {1, 2, 3, 4}, 16, 50, {{0, {2, 37, 3, 50}}}},
    {"width 3.75 per bar: gap 1",
     4, 1, {1, 2, 3, 4}, 15, 50, {{1, {4, 25, 6, 50}}}},
    {"77 bars in 100 pixels touch without gaps",
     20, 4, ALL_ONES_77, 100, 60, {{0, {0, 0, 1, 60}}, {3, {3, 0, 5, 60}}}},
    {"a count of 0 is a bar of no height",
     4, 1, {0, 4, 0, 2}, 40, 40, {{0, {2, 40, 8, 40}}, {2, {22, 40, 28, 40}}, {3, {32, 20, 38, 40}}}},
};

class HistogramBars : public MainWindowTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HistogramBars, RectanglesOfEveryBar)
{
    const BarCase& c = GetParam();
    create_main_window(c.width, c.height);
    g_die_sides = static_cast<uint8_t>(c.sides);
    g_dice_count = static_cast<uint8_t>(c.dice);
    // SetUp cleared the counters, so those past the end of counts stay 0. set_results does not fit
    // here, as it takes an initializer_list and not a vector.
    for (size_t i = 0; i < c.counts.size(); ++i) g_sum_counts[i] = static_cast<uint16_t>(c.counts[i]);
    g_results_state = RESULTS_UNSAVED;

    std::vector<Rect> drawn = paint_and_record();
    // Fatal on a mismatch, because the loop below indexes drawn by bar.
    ASSERT_EQ(drawn.size(), c.counts.size() + 1) << c.name << ": the background, then one per possible sum";
    EXPECT_EQ(drawn[0], (Rect{0, 0, c.width, c.height})) << c.name << ": the whole client needs painting";
    for (const auto& [index, rect] : c.bars) EXPECT_EQ(drawn[index + 1], rect) << c.name << ", bar " << index;
}

// GoogleTest takes letters, digits and underscores in these names and needs them unique, so two
// cases must differ in more than punctuation. "width 4 per bar: gap 2" becomes
// "width_4_per_bar__gap_2".
std::string bar_case_name(const ::testing::TestParamInfo<BarCase>& info)
{
    std::string out;
    for (const char* p = info.param.name; *p; ++p) out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

INSTANTIATE_TEST_SUITE_P(Painter, HistogramBars, ::testing::ValuesIn(bar_cases), bar_case_name);

using Histogram = MainWindowTest;

TEST_F(Histogram, BarsOnTheScreen)
{
    create_main_window(440, 300);
    set_results(6, 2, {3, 5, 8, 11, 14, 17, 14, 11, 8, 5, 4});
    repaint_main_window(hwnd);

    struct Probe {
        int x, y;
        COLORREF colour;
    };
    // The probes sit on both sides of the edges, so an edge that moves by one pixel is noticed.
    const Probe probes[] = {
        // bar 0 is Rectangle(2, 247, 38, 299): right and bottom excluded
        {2, 247, BLUE}, {37, 298, BLUE}, {38, 298, WHITE}, {37, 299, WHITE}, {2, 246, WHITE}, {1, 250, WHITE},
        // the tallest bar reaches the top
        {202, 0, BLUE}, {237, 0, BLUE}, {238, 0, WHITE}, {201, 0, WHITE},
        // gaps between bars and the last column
        {39, 298, WHITE}, {41, 298, WHITE}, {42, 298, BLUE}, {438, 298, WHITE}, {439, 299, WHITE},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(test_driver::pixel(hwnd, p.x, p.y), p.colour) << "pixel (" << p.x << ", " << p.y << ")";

    // Every column of bar 5 is blue from top to y2, and nothing below.
    for (int y = 0; y < 300; ++y) EXPECT_EQ(test_driver::pixel(hwnd, 220, y), y < 299 ? BLUE : WHITE) << "y " << y;
}

TEST_F(Histogram, NoResultsPaintOnlyWhite)
{
    create_main_window(440, 300);
    set_results(6, 2, {3, 5, 8, 11, 14, 17, 14, 11, 8, 5, 4});
    repaint_main_window(hwnd);
    // Shows that a bar was there, so the white found later comes from the second paint.
    ASSERT_EQ(test_driver::pixel(hwnd, 220, 150), BLUE);

    g_results_state = RESULTS_NONE;
    std::vector<Rect> drawn = paint_and_record();
    EXPECT_EQ(drawn, (std::vector<Rect>{{0, 0, 440, 300}}));
    EXPECT_EQ(test_driver::pixel(hwnd, 220, 150), WHITE);
    EXPECT_EQ(test_driver::pixel(hwnd, 2, 298), WHITE);
}

TEST_F(Histogram, ResultsNoTestProducesPaintOnlyTheBackground)
{
    struct Case {
        const char* name;
        int sides, dice;
        std::initializer_list<int> counts;
    };
    // 0 sides and 4 dice give 4 * 0 - 4 + 1 = -3 sums, one 255-sided die gives 255 sums for 100
    // counters, and with no count above 0 there is no tallest bar to scale by.
    const Case cases[] = {
        {"no sum can occur", 0, 4, {5, 5, 5}},
        {"more sums than counters", 255, 1, {5, 5, 5}},
        {"all counters zero", 6, 2, {}},
    };
    create_main_window(200, 100);
    for (const Case& c : cases) {
        set_results(c.sides, c.dice, c.counts);
        EXPECT_EQ(paint_and_record(), (std::vector<Rect>{{0, 0, 200, 100}})) << c.name;
        EXPECT_EQ(journal::count("EndPaint"), 1) << c.name;
        EXPECT_EQ(journal::count("CreatePen"), 1) << c.name << ": the white pen only";
        // One pen and one brush; a paint with bars deletes four objects.
        EXPECT_EQ(journal::count("DeleteObject"), 2) << c.name;
    }
}

TEST_F(Histogram, OneSumFillsTheWidth)
{
    create_main_window(200, 100);
    // Three one-sided dice have the single sum 3, so one bar gets all 200 pixels less 2 on each
    // side.
    set_results(1, 3, {4});
    EXPECT_EQ(paint_and_record(), (std::vector<Rect>{{0, 0, 200, 100}, {2, 0, 198, 100}}));
}

TEST_F(Histogram, EveryObjectIsGivenBack)
{
    create_main_window(440, 300);
    set_results(20, 4, {});
    for (int i = 0; i < 77; ++i) g_sum_counts[i] = static_cast<uint16_t>(i + 1);
    test_driver::Counts before = test_driver::counts();
    paint_and_record();
    test_driver::Counts after = test_driver::counts();
    EXPECT_EQ(after.dcs, before.dcs);
    EXPECT_EQ(after.gdi_objects, before.gdi_objects);
    EXPECT_EQ(journal::count("BeginPaint"), 1);
    EXPECT_EQ(journal::count("EndPaint"), 1);
    // The DC comes from BeginPaint, which pairs with EndPaint and not with ReleaseDC.
    EXPECT_EQ(journal::count("ReleaseDC"), 0);
    EXPECT_EQ(journal::count("CreateSolidBrush"), 2);
    EXPECT_EQ(journal::count("CreatePen"), 2);
    EXPECT_EQ(journal::count("DeleteObject"), 4);
}

TEST_F(Histogram, ColoursOfBackgroundAndBars)
{
    create_main_window(100, 100);
    set_results(4, 1, {1, 2, 3, 4});
    paint_and_record();
    std::vector<long> brushes;
    for (const journal::Entry& entry : journal::entries())
        if (entry.name == "CreateSolidBrush") brushes.push_back(entry.args.at(0));
    // A COLORREF holds blue in the highest of its three colour bytes, so 0x00FF0000 is RGB(0, 0,
    // 255). The order shows that the background brush is made first.
    EXPECT_EQ(brushes, (std::vector<long>{0x00FFFFFF, 0x00FF0000}));
}

TEST_F(Histogram, OnlyTheUpdateRectangleIsPaintedWhite)
{
    create_main_window(200, 100);
    set_results(4, 1, {1, 2, 3, 4});
    RECT part = {10, 20, 60, 70};
    // Recorded by hand, since paint_and_record repaints the whole client and would hide the
    // smaller update rectangle.
    journal::start();
    InvalidateRect(hwnd, &part, FALSE);
    UpdateWindow(hwnd);
    journal::stop();
    std::vector<Rect> drawn;
    for (const journal::Entry& entry : journal::entries())
        if (entry.name == "Rectangle") drawn.push_back(Rect{entry.args[1], entry.args[2], entry.args[3], entry.args[4]});
    ASSERT_EQ(drawn.size(), 5u) << "all bars are drawn, the DC clips them";
    EXPECT_EQ(drawn[0], (Rect{10, 20, 60, 70}));
}

TEST_F(Histogram, MinimisedWindowPaintsNothing)
{
    create_main_window(200, 100);
    set_results(4, 1, {1, 2, 3, 4});
    test_driver::minimize(hwnd);
    test_driver::drain();
    ASSERT_TRUE(IsIconic(hwnd));
    // Started after the drain, so what minimising itself causes is not counted.
    journal::start();
    EXPECT_EQ(SendMessage(hwnd, WM_PAINT, 0, 0), 0);
    journal::stop();
    EXPECT_EQ(journal::count("BeginPaint"), 0);
    EXPECT_EQ(journal::count("Rectangle"), 0);
}

}  // namespace
