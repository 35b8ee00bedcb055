// The caret: made hidden, shown once it is shown as often as it was
// hidden, drawn by inverting its rectangle, moved, blinking at the blink
// time on the test's clock, kept out of the way while its window paints,
// one for the whole system, and still while the user types into another
// program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/headless_backend.h"
#include "platform/test_driver.h"
#include "platform/user/input/caret.h"
#include "platform/user/windows/window_tree.h"
#include "tests/support/platform_fixture.h"

namespace {

constexpr COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);

// What a paint saw at the caret's place in the caret's window, and whether
// it draws a grey square over that place.
HWND g_caret_window = 0;
std::vector<COLORREF> g_during_paint;
bool g_paint_over_caret = false;

LRESULT caret_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        g_during_paint.push_back(test_driver::pixel(g_caret_window, 10, 10));
        if (g_paint_over_caret && hwnd == g_caret_window) {
            RECT r{5, 5, 20, 20};
            FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class Caret : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        g_during_paint.clear();
        g_paint_over_caret = false;
        WNDCLASS wc{};
        wc.lpfnWndProc = caret_proc;
        wc.hInstance = 1;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "caret_test";
        ASSERT_NE(RegisterClass(&wc), 0);
        hwnd = make_window();
        other = make_window();
        g_caret_window = hwnd;
        test_driver::drain();
        g_during_paint.clear();
    }
    HWND make_window() {
        HWND h = CreateWindow("caret_test", "Caret", WS_OVERLAPPEDWINDOW, 0, 0, 200, 120, 0, 0, 1, nullptr);
        ShowWindow(h, SW_SHOWNORMAL);
        UpdateWindow(h);
        return h;
    }
    // The caret at (10, 10), 2 x 8 pixels, made and shown.
    void shown_caret() {
        CreateCaret(hwnd, 0, 2, 8);
        SetCaretPos(10, 10);
        ShowCaret(hwnd);
    }
    // Pixels of the caret's rectangle that are black, of 16.
    int black_pixels(HWND h = 0) const {
        int n = 0;
        for (int y = 10; y < 18; ++y)
            for (int x = 10; x < 12; ++x) n += test_driver::pixel(h ? h : hwnd, x, y) == black;
        return n;
    }
    // The queue looks for messages, as a waiting program's loop does.
    static void look() {
        MSG msg;
        PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
    }
    HWND hwnd = 0, other = 0;
};

TEST_F(Caret, ShownOnlyOnceShownAsOftenAsHidden) {
    CreateCaret(hwnd, 0, 2, 8);
    SetCaretPos(10, 10);
    EXPECT_EQ(black_pixels(), 0) << "made hidden";
    const struct {
        const char* call;
        bool show;
        int black;
    } steps[] = {
        {"ShowCaret", true, 16},  {"HideCaret", false, 0}, {"HideCaret", false, 0}, {"ShowCaret", true, 0},
        {"ShowCaret", true, 16},  {"ShowCaret", true, 16}, {"HideCaret", false, 0},
    };
    int n = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(++n) + ": " + step.call);
        if (step.show) ShowCaret(hwnd);
        else HideCaret(hwnd);
        EXPECT_EQ(black_pixels(), step.black);
        EXPECT_EQ(test_driver::pixel(hwnd, 12, 10), white) << "nothing beside it";
    }
}

TEST_F(Caret, OnlyTheOwnerOrNoWindowShowsOrHidesIt) {
    shown_caret();
    HideCaret(other);
    EXPECT_EQ(black_pixels(), 16) << "another window's HideCaret";
    HideCaret(0);
    EXPECT_EQ(black_pixels(), 0);
    ShowCaret(other);
    EXPECT_EQ(black_pixels(), 0);
    ShowCaret(0);
    EXPECT_EQ(black_pixels(), 16);
}

TEST_F(Caret, MovesAndReportsWhereItIs) {
    shown_caret();
    SetCaretPos(40, 30);
    EXPECT_EQ(black_pixels(), 0) << "gone from the old place";
    EXPECT_EQ(test_driver::pixel(hwnd, 40, 30), black);
    EXPECT_EQ(test_driver::pixel(hwnd, 41, 37), black);
    EXPECT_EQ(test_driver::pixel(hwnd, 42, 30), white);
    POINT p{};
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 30);
    HideCaret(hwnd);
    SetCaretPos(10, 10);
    EXPECT_EQ(test_driver::pixel(hwnd, 40, 30), white);
    EXPECT_EQ(black_pixels(), 0) << "a hidden caret moves unseen";
    ShowCaret(hwnd);
    EXPECT_EQ(black_pixels(), 16);
}

TEST_F(Caret, ShapesAndSizes) {
    CreateCaret(hwnd, 1, 2, 8);  // grey: every other pixel
    SetCaretPos(10, 10);
    ShowCaret(hwnd);
    EXPECT_EQ(black_pixels(), 8);
    EXPECT_NE(test_driver::pixel(hwnd, 10, 10), test_driver::pixel(hwnd, 11, 10));
    CreateCaret(hwnd, 0, 0, 0);  // a window border's width and height
    SetCaretPos(10, 10);
    ShowCaret(hwnd);
    EXPECT_EQ(black_pixels(), GetSystemMetrics(SM_CXBORDER) * GetSystemMetrics(SM_CYBORDER))
        << "the grey caret went with the new one";
}

TEST_F(Caret, BlinksAtTheBlinkTime) {
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    shown_caret();
    const struct {
        DWORD advance;
        int black;
    } default_time[] = {{529, 16}, {1, 0}, {529, 0}, {1, 16}, {530, 0}};
    for (const auto& step : default_time) {
        test_driver::advance_caret_clock(step.advance);
        look();
        EXPECT_EQ(black_pixels(), step.black) << "after " << step.advance << " ms more";
    }
    ShowCaret(hwnd);  // already shown: no change
    SetCaretPos(10, 10);
    EXPECT_EQ(black_pixels(), 16) << "moved, it shows at once";
    test_driver::advance_caret_clock(300);
    look();
    EXPECT_EQ(black_pixels(), 16) << "and for a whole blink time";

    SetCaretBlinkTime(200);
    EXPECT_EQ(GetCaretBlinkTime(), 200u);
    SetCaretPos(10, 10);
    test_driver::advance_caret_clock(200);
    look();
    EXPECT_EQ(black_pixels(), 0);
    test_driver::advance_caret_clock(200);
    look();
    EXPECT_EQ(black_pixels(), 16);

    HideCaret(hwnd);
    test_driver::advance_caret_clock(1000);
    look();
    EXPECT_EQ(black_pixels(), 0) << "a hidden caret does not blink";
}

// BeginPaint takes the caret away, EndPaint puts it back, so a paint over
// its place leaves the caret whole and not a hole in the paint.
TEST_F(Caret, HiddenWhileItsWindowPaints) {
    shown_caret();
    g_paint_over_caret = true;
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    ASSERT_EQ(g_during_paint.size(), 1u);
    EXPECT_EQ(g_during_paint[0], white) << "the caret was showing during the paint";
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(test_driver::pixel(hwnd, 10, 10), ~face & 0xFFFFFF) << "the caret after the paint, over it";
    EXPECT_EQ(test_driver::pixel(hwnd, 11, 17), ~face & 0xFFFFFF);
    EXPECT_EQ(test_driver::pixel(hwnd, 12, 10), face);
    HideCaret(hwnd);
    EXPECT_EQ(test_driver::pixel(hwnd, 10, 10), face) << "taken away, the paint shows under it";

    ShowCaret(hwnd);
    g_during_paint.clear();
    InvalidateRect(other, nullptr, FALSE);
    UpdateWindow(other);
    ASSERT_EQ(g_during_paint.size(), 1u);
    EXPECT_EQ(g_during_paint[0], ~face & 0xFFFFFF) << "another window's paint leaves it alone";
}

TEST_F(Caret, OneForTheSystem) {
    shown_caret();
    CreateCaret(other, 0, 2, 8);
    SetCaretPos(10, 10);
    EXPECT_EQ(black_pixels(), 0) << "the first window's caret is gone";
    ShowCaret(other);
    EXPECT_EQ(black_pixels(other), 16);
    ShowCaret(hwnd);
    EXPECT_EQ(black_pixels(), 0) << "no caret of its own to show";
    DestroyCaret();
    EXPECT_EQ(black_pixels(other), 0);
    ShowCaret(0);
    EXPECT_EQ(black_pixels(other), 0) << "nothing left to show";

    shown_caret();
    DestroyWindow(hwnd);
    ShowCaret(0);
    CreateCaret(other, 0, 2, 8);
    SetCaretPos(10, 10);
    EXPECT_EQ(black_pixels(other), 0) << "the caret went with its window; a new one starts hidden";
}

// The desktop gives the keyboard to another program: the caret neither
// shows nor blinks there (the queue may sleep for good), as a Windows
// caret went with the focus. It comes back when the keyboard does, also
// through another window of the program. A window of the program losing
// the keyboard after another one got it changes nothing.
TEST_F(Caret, StillWhileAnotherProgramHasTheKeyboard) {
    auto desktop_focus = [](HWND h, display::EventType type) {
        display::Event e;
        e.type = type;
        e.window = user::find_window(h)->native;
        display::headless_backend()->push_event(e);
        test_driver::drain();
    };
    shown_caret();
    ASSERT_EQ(black_pixels(), 16);
    desktop_focus(hwnd, display::EventType::focus_gained);

    desktop_focus(hwnd, display::EventType::focus_lost);
    EXPECT_EQ(black_pixels(), 0) << "taken away when the program loses the keyboard";
    EXPECT_EQ(user::caret_ms_until_next_blink(), -1) << "no wake-up for a caret nobody types at";
    test_driver::advance_caret_clock(530);
    look();
    EXPECT_EQ(black_pixels(), 0) << "and it does not blink";

    desktop_focus(other, display::EventType::focus_gained);
    EXPECT_EQ(black_pixels(), 16) << "back with the keyboard, through another window too";
    EXPECT_GT(user::caret_ms_until_next_blink(), 0);
    desktop_focus(hwnd, display::EventType::focus_lost);
    EXPECT_EQ(black_pixels(), 16) << "a window that no longer had the keyboard";

    desktop_focus(other, display::EventType::focus_lost);
    HideCaret(hwnd);
    desktop_focus(hwnd, display::EventType::focus_gained);
    EXPECT_EQ(black_pixels(), 0) << "a caret hidden by its window stays hidden";
    ShowCaret(hwnd);
    EXPECT_EQ(black_pixels(), 16);
}

}  // namespace
