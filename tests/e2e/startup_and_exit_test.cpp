// The program from start to end on the headless screen: its window and
// menu as they open, the ways out (Ctrl+X, File/Exit), a second copy, and a
// resize that repaints the histogram at the new size.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dice.h"
#include "app/winmain.h"
#include "platform/display/backend.h"
#include "platform/kernel/journal.h"
#include "platform/test_driver.h"
#include "platform/win16.h"

namespace {

const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF BLUE = RGB(0, 0, 255);

class Vorle : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_driver::reset();
        g_results_state = RESULTS_NONE;
        for (auto& count : g_sum_counts) count = 0;
    }
    void TearDown() override
    {
        journal::stop();
        g_results_state = RESULTS_NONE;
    }

    // Runs the program; `steps` run one after another, each the next time
    // the program waits for input.
    static int run(std::vector<std::function<void()>> steps, HINSTANCE previous = 0, int show = SW_SHOWNORMAL)
    {
        schedule(std::make_shared<std::vector<std::function<void()>>>(std::move(steps)), 0);
        static char no_arguments[] = "";
        return WinMain(1, previous, no_arguments, show);
    }

    static HWND main_window() { return test_driver::find_top_level("Pellix example"); }

    static std::string menu_text(HMENU menu, int position)
    {
        char text[64] = {};
        GetMenuString(menu, position, text, sizeof text, MF_BYPOSITION);
        return text;
    }

private:
    static void schedule(std::shared_ptr<std::vector<std::function<void()>>> steps, size_t next)
    {
        if (next >= steps->size()) return;
        test_driver::when_idle([steps, next] {
            schedule(steps, next + 1);
            (*steps)[next]();
        });
    }
};

TEST_F(Vorle, OpensItsWindowWithTheMenu)
{
    int result = run({
        [] {
            HWND hwnd = main_window();
            ASSERT_NE(hwnd, 0);
            char class_name[16] = {};
            GetClassName(hwnd, class_name, sizeof class_name);
            EXPECT_STREQ(class_name, "vorle");
            EXPECT_TRUE(IsWindowVisible(hwnd));
            EXPECT_FALSE(IsIconic(hwnd)) << "opened normally although started minimised";
            EXPECT_FALSE(IsZoomed(hwnd));

            HMENU bar = GetMenu(hwnd);
            ASSERT_NE(bar, 0);
            ASSERT_EQ(GetMenuItemCount(bar), 3);
            EXPECT_EQ(menu_text(bar, 0), "&File");
            EXPECT_EQ(menu_text(bar, 1), "&Run test...");
            EXPECT_EQ(GetMenuItemID(bar, 1), 105u) << "a command on the bar itself";
            EXPECT_EQ(menu_text(bar, 2), "&Help");

            HMENU file = GetSubMenu(bar, 0);
            ASSERT_EQ(GetMenuItemCount(file), 5);
            EXPECT_EQ(menu_text(file, 0), "&Open...");
            EXPECT_EQ(menu_text(file, 1), "&Save");
            EXPECT_EQ(menu_text(file, 2), "Save &as...");
            EXPECT_EQ(menu_text(file, 4), "E&xit\tCtrl+X");
            EXPECT_EQ(GetMenuItemID(file, 0), 101u);
            EXPECT_EQ(GetMenuItemID(file, 1), 102u);
            EXPECT_EQ(GetMenuItemID(file, 2), 103u);
            EXPECT_EQ(GetMenuItemID(file, 4), 104u);
            HMENU help = GetSubMenu(bar, 2);
            ASSERT_EQ(GetMenuItemCount(help), 1);
            EXPECT_EQ(menu_text(help, 0), "&About");
            EXPECT_EQ(GetMenuItemID(help, 0), 106u);

            // The empty window is white all over.
            RECT client;
            GetClientRect(hwnd, &client);
            EXPECT_EQ(test_driver::pixel(hwnd, 0, 0), WHITE);
            EXPECT_EQ(test_driver::pixel(hwnd, client.right - 1, client.bottom - 1), WHITE);
            test_driver::key('X', display::MOD_CTRL);
        },
    }, 0, SW_SHOWMINIMIZED);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(main_window(), 0);
}

TEST_F(Vorle, CtrlXEndsTheProgramWithUnsavedResults)
{
    int result = run({
        [] {
            g_die_sides = 6;
            g_dice_count = 2;
            g_sum_counts[0] = 1;
            g_results_state = RESULTS_UNSAVED;
            test_driver::key('X', display::MOD_CTRL);
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(main_window(), 0);
    EXPECT_EQ(test_driver::counts().windows, 0) << "no question was asked";
}

TEST_F(Vorle, FileExitThroughTheKeyboardMenu)
{
    int result = run({
        [] { test_driver::key('F', display::MOD_ALT); },
        [] { test_driver::key('X'); },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(main_window(), 0);
}

TEST_F(Vorle, CloseBoxEndsTheProgram)
{
    int result = run({[] { test_driver::close_box(main_window()); }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(main_window(), 0);
}

TEST_F(Vorle, SecondCopyUsesTheRegisteredClass)
{
    ASSERT_EQ(run({[] { test_driver::key('X', display::MOD_CTRL); }}), 0);
    journal::start();
    int result = run({[] {
                         EXPECT_NE(main_window(), 0);
                         test_driver::key('X', display::MOD_CTRL);
                     }},
                     1);
    journal::stop();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(journal::count("RegisterClass"), 0);
    EXPECT_EQ(journal::count("CreateWindow"), 1);
}

TEST_F(Vorle, ResizeRepaintsTheWholeHistogram)
{
    HWND hwnd = 0;
    int result = run({
        [&] {
            hwnd = main_window();
            ASSERT_NE(hwnd, 0);
            // Results as a finished test leaves them.
            g_die_sides = 6;
            g_dice_count = 2;
            const uint16_t counts[] = {3, 5, 8, 11, 14, 17, 14, 11, 8, 5, 4};
            for (int i = 0; i < 11; ++i) g_sum_counts[i] = counts[i];
            g_results_state = RESULTS_UNSAVED;
            test_driver::resize(hwnd, 440, 300);
        },
        [&] {
            EXPECT_EQ(test_driver::pixel(hwnd, 59, 250), BLUE) << "bar 1 at 440 wide";
            EXPECT_EQ(test_driver::pixel(hwnd, 210, 10), BLUE) << "bar 5 at 440 wide";
            EXPECT_EQ(test_driver::pixel(hwnd, 38, 250), WHITE);
            EXPECT_EQ(test_driver::pixel(hwnd, 210, 299), WHITE);
            test_driver::resize(hwnd, 220, 300);
        },
        [&] {
            // Bars are 20 wide now; what was drawn at the old width is gone.
            EXPECT_EQ(test_driver::pixel(hwnd, 59, 250), WHITE) << "a gap at 220 wide";
            EXPECT_EQ(test_driver::pixel(hwnd, 210, 10), WHITE) << "above bar 10 at 220 wide";
            EXPECT_EQ(test_driver::pixel(hwnd, 50, 250), BLUE);
            EXPECT_EQ(test_driver::pixel(hwnd, 205, 260), BLUE);
            EXPECT_EQ(test_driver::pixel(hwnd, 110, 0), BLUE) << "the tallest bar still reaches the top";
            EXPECT_EQ(test_driver::pixel(hwnd, 218, 260), WHITE);
            test_driver::key('X', display::MOD_CTRL);
        },
    });
    EXPECT_EQ(result, 0);
}

}  // namespace
