// The main window procedure's frame: seeding at creation, the command
// dispatch and Exit, closing, and what it leaves to DefWindowProc.
#include "app/dice.h"
#include "main_window_fixture.h"
#include "resources/vorle_ids.h"
#include "window_classes/window_classes.h"

namespace {

using WindowProcedure = MainWindowTest;

TEST_F(WindowProcedure, CreationSeedsWithTheLowHalfOfTheCalendarTime)
{
    test_driver::set_calendar_seconds(0x0001ABCD);
    create_main_window(100, 100);
    EXPECT_EQ(g_random_state, 0xABCDu);
}

TEST_F(WindowProcedure, CommandsOutsideTheMenuAreIgnored)
{
    create_main_window(100, 100);
    set_results(4, 1, {1, 2, 3, 4});
    const WPARAM ids[] = {0, 100, 107, 201, 0xFFFF};
    for (WPARAM id : ids) {
        journal::start();
        EXPECT_EQ(SendMessage(hwnd, WM_COMMAND, id, 0), 0) << id;
        journal::stop();
        EXPECT_EQ(journal::count("DefWindowProc"), 0) << id << " is not passed on";
        EXPECT_EQ(journal::count("PostQuitMessage"), 0) << id;
        EXPECT_TRUE(IsWindow(hwnd)) << id;
    }
    EXPECT_EQ(g_results_state, RESULTS_UNSAVED);
}

TEST_F(WindowProcedure, UnhandledMessagesReachDefWindowProcUnchanged)
{
    create_main_window(100, 100);
    const LPARAM size = MAKELPARAM(100, 100);
    journal::start();
    WNDPROC(hwnd, WM_SIZE, SIZE_RESTORED, size);
    journal::stop();
    bool found = false;
    for (const journal::Entry& entry : journal::entries())
        if (entry.name == "DefWindowProc") {
            EXPECT_EQ(entry.args, (std::vector<long>{hwnd, WM_SIZE, SIZE_RESTORED, size}));
            found = true;
        }
    EXPECT_TRUE(found);

    // And its result comes back.
    EXPECT_EQ(WNDPROC(hwnd, WM_GETTEXTLENGTH, 0, 0), DefWindowProc(hwnd, WM_GETTEXTLENGTH, 0, 0));
    EXPECT_EQ(WNDPROC(hwnd, WM_GETTEXTLENGTH, 0, 0), 14) << "\"Pellix example\"";
}

MSG quit_message()
{
    MSG msg = {};
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) return msg;
    return MSG{};
}

TEST_F(WindowProcedure, ExitClosesWithoutAQuestion)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wparam;
    };
    const Case cases[] = {{"File/Exit", WM_COMMAND, CMD_EXIT}, {"close", WM_CLOSE, 0}};
    for (const Case& c : cases) {
        create_main_window(100, 100);
        set_results(6, 2, {1, 2, 3});  // unsaved
        int windows_before = test_driver::counts().windows;
        EXPECT_EQ(SendMessage(hwnd, c.message, c.wparam, 0), 0) << c.name;
        EXPECT_FALSE(IsWindow(hwnd)) << c.name;
        MSG quit = quit_message();
        EXPECT_EQ(quit.message, WM_QUIT) << c.name;
        EXPECT_EQ(quit.wParam, 0) << c.name;
        EXPECT_EQ(test_driver::counts().windows, windows_before - 1) << c.name << ": no message box either";
        test_driver::reset();
    }
}

TEST_F(WindowProcedure, HandledMessagesReturnZero)
{
    create_main_window(100, 100);
    EXPECT_EQ(SendMessage(hwnd, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(WNDPROC(hwnd, WM_CREATE, 0, 0), 0);
}

}  // namespace
