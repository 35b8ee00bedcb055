// The window manager's handling of window events and state: minimise,
// restore, resize, close, and the messages that go with them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/display/headless_backend.h"
#include "platform/test_driver.h"
#include "platform/user/windows/window_geometry.h"
#include "tests/support/platform_fixture.h"

namespace {

std::vector<UINT> g_seen;
std::vector<WPARAM> g_sizes;  // WM_SIZE's kinds, in order

LRESULT recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    g_seen.push_back(message);
    if (message == WM_SIZE) g_sizes.push_back(wparam);
    if (message == WM_DESTROY) PostQuitMessage(3);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class WindowState : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        g_seen.clear();
        g_sizes.clear();
        WNDCLASS wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = recording_proc;
        wc.hInstance = 1;
        wc.hbrBackground = COLOR_WINDOW + 1;
        wc.lpszClassName = "state_test";
        ASSERT_NE(RegisterClass(&wc), 0);
        hwnd = CreateWindow("state_test", "State", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, 0, 0, 1, nullptr);
        ASSERT_NE(hwnd, 0);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
    }
    bool saw(UINT message) const {
        for (UINT m : g_seen)
            if (m == message) return true;
        return false;
    }
    HWND hwnd = 0;
};

TEST_F(WindowState, MinimiseAndRestoreFromTheDesktop) {
    test_driver::minimize(hwnd);
    test_driver::drain();
    EXPECT_TRUE(IsIconic(hwnd));
    test_driver::restore(hwnd);
    test_driver::drain();
    EXPECT_FALSE(IsIconic(hwnd));
    EXPECT_TRUE(saw(WM_SYSCOMMAND));
}

TEST_F(WindowState, CloseBoxDestroysThroughDefWindowProc) {
    test_driver::close_box(hwnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    EXPECT_EQ(msg.wParam, 3);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(saw(WM_CLOSE));
}

TEST_F(WindowState, ResizeChangesTheClientAndRepaintsAll) {
    test_driver::resize(hwnd, 300, 200);
    test_driver::drain();
    RECT r;
    GetClientRect(hwnd, &r);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 200);
    EXPECT_TRUE(saw(WM_SIZE));
    RECT update;
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
}

bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The state a window is in after each step, as the program sees it.
struct StateStep {
    const char* what;
    std::function<void(HWND)> act;
    bool iconic, zoomed;
    WPARAM size;  // the kind of the last WM_SIZE
};

TEST_F(WindowState, EveryRoundEndsWhereItBegan) {
    RECT normal;
    GetWindowRect(hwnd, &normal);
    auto show = [](int16_t command) { return [command](HWND h) { ShowWindow(h, command); }; };
    auto desktop = [](void (*event)(HWND)) {
        return [event](HWND h) {
            event(h);
            test_driver::drain();
        };
    };
    const StateStep steps[] = {
        {"maximised by the program", show(SW_SHOWMAXIMIZED), false, true, SIZE_MAXIMIZED},
        {"minimised from maximised", show(SW_MINIMIZE), true, false, SIZE_MINIMIZED},
        {"restored: maximised again", show(SW_RESTORE), false, true, SIZE_MAXIMIZED},
        {"restored: normal", show(SW_RESTORE), false, false, SIZE_RESTORED},
        {"minimised by the desktop", desktop(test_driver::minimize), true, false, SIZE_MINIMIZED},
        {"restored by the desktop", desktop(test_driver::restore), false, false, SIZE_RESTORED},
        {"minimised again", show(SW_MINIMIZE), true, false, SIZE_MINIMIZED},
        {"shown normal", show(SW_SHOWNORMAL), false, false, SIZE_RESTORED},
    };
    for (int round = 0; round < 3; ++round) {
        for (const StateStep& step : steps) {
            step.act(hwnd);
            EXPECT_EQ(IsIconic(hwnd) != 0, step.iconic) << step.what;
            EXPECT_EQ(IsZoomed(hwnd) != 0, step.zoomed) << step.what;
            ASSERT_FALSE(g_sizes.empty()) << step.what;
            EXPECT_EQ(g_sizes.back(), step.size) << step.what;
        }
        RECT now;
        GetWindowRect(hwnd, &now);
        EXPECT_TRUE(same(now, normal)) << "round " << round << ": " << now.left << "," << now.top << " " << now.right
                                       << "," << now.bottom;
    }
}

// The desktop's frame resizes a maximised window: it stays maximised.
TEST_F(WindowState, ResizedWhileMaximisedIsStillMaximised) {
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    test_driver::resize(hwnd, 500, 400);
    test_driver::drain();
    EXPECT_TRUE(IsZoomed(hwnd));
    EXPECT_EQ(g_sizes.back(), static_cast<WPARAM>(SIZE_MAXIMIZED));
}

// Owned windows go with their owner, and a dialog the desktop minimised
// on its own comes back: it has no minimise box.
TEST_F(WindowState, OwnedWindowsGoAndComeWithTheirOwner) {
    HWND dialog = CreateWindow("state_test", "Owned", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 50, 50, 200,
                               100, hwnd, 0, 1, nullptr);
    ShowWindow(dialog, SW_SHOWNORMAL);
    display::HeadlessBackend* screen = display::headless_backend();
    ASSERT_NE(screen, nullptr);
    auto native_state = [&](HWND h) { return screen->show_state(user::find_window(h)->native); };

    test_driver::minimize(dialog);
    test_driver::drain();
    EXPECT_FALSE(IsIconic(dialog));
    EXPECT_EQ(native_state(dialog), display::ShowState::normal);

    ShowWindow(hwnd, SW_MINIMIZE);
    EXPECT_EQ(native_state(dialog), display::ShowState::hidden);
    EXPECT_TRUE(IsWindowVisible(dialog));
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_EQ(native_state(dialog), display::ShowState::normal);

    // Disabled while its dialog runs, the owner refuses the desktop's frame.
    EnableWindow(hwnd, FALSE);
    EXPECT_FALSE(screen->enabled(user::find_window(hwnd)->native));
    EnableWindow(hwnd, TRUE);
    EXPECT_TRUE(screen->enabled(user::find_window(hwnd)->native));
}

TEST_F(WindowState, WaitingWithNothingToComeFailsInsteadOfHanging) {
    MSG msg;
    test_driver::drain();
    EXPECT_THROW(GetMessage(&msg, 0, 0, 0), test_driver::Stuck);
}

// WM_GETMINMAXINFO: the record arrives filled with Windows 3.1's defaults,
// and what the program makes of it is the smallest a person can drag the
// frame to.
MINMAXINFO g_asked{};
int g_asked_times = 0;
POINT g_wanted_min{0, 0};  // (0, 0): the program keeps the defaults
RECT g_wanted_max{0, 0, 0, 0};  // position and size when maximised; empty: the defaults

LRESULT min_max_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_GETMINMAXINFO) {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(lparam);
        g_asked = *mmi;
        ++g_asked_times;
        if (g_wanted_min.x) mmi->ptMinTrackSize = g_wanted_min;
        if (g_wanted_max.right) {
            mmi->ptMaxPosition = POINT{g_wanted_max.left, g_wanted_max.top};
            mmi->ptMaxSize = POINT{g_wanted_max.right, g_wanted_max.bottom};
        }
        // Passing it on keeps what the program set.
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class MinMaxInfo : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        g_asked = MINMAXINFO{};
        g_asked_times = 0;
        g_wanted_min = POINT{0, 0};
        g_wanted_max = RECT{0, 0, 0, 0};
        WNDCLASS wc{};
        wc.lpfnWndProc = min_max_proc;
        wc.hInstance = 1;
        wc.hbrBackground = COLOR_WINDOW + 1;
        wc.lpszClassName = "min_max_test";
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    HWND make() {
        HWND h = CreateWindow("min_max_test", "Sized", WS_OVERLAPPEDWINDOW, 40, 30, 400, 300, 0, 0, 1, nullptr);
        ShowWindow(h, SW_SHOWNORMAL);
        return h;
    }
};

TEST_F(MinMaxInfo, TheDefaultsPutTheFrameJustOffTheScreen) {
    HWND h = make();
    ASSERT_NE(h, 0);
    EXPECT_EQ(g_asked_times, 1) << "asked once at creation";
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(g_asked.ptMaxPosition.x, -frame);
        EXPECT_EQ(g_asked.ptMaxPosition.y, -frame);
        EXPECT_EQ(g_asked.ptMaxSize.x, sw + 2 * frame);
        EXPECT_EQ(g_asked.ptMaxSize.y, sh + 2 * frame);
        EXPECT_EQ(g_asked.ptMinTrackSize.x, GetSystemMetrics(SM_CXMINTRACK));
        EXPECT_EQ(g_asked.ptMinTrackSize.y, GetSystemMetrics(SM_CYMINTRACK));
        EXPECT_EQ(g_asked.ptMaxTrackSize.x, g_asked.ptMaxSize.x);
        EXPECT_EQ(g_asked.ptMaxTrackSize.y, g_asked.ptMaxSize.y);
        test_driver::resize(h, 200, 150);
        test_driver::drain();
    }
    EXPECT_EQ(g_asked_times, 3) << "and again each time the frame is dragged";
}

TEST_F(MinMaxInfo, TheProgramsMinimumHoldsAgainstTheDesktop) {
    g_wanted_min = POINT{300, 200};
    HWND h = make();
    ASSERT_NE(h, 0);
    struct Case {
        int client_width, client_height;  // what the desktop sizes the window to
        int width, height;                // the frame the window keeps
    };
    const int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
    const int menu_free_x = 2 * frame, menu_free_y = 2 * frame + caption;
    const Case cases[] = {
        {100, 60, 300, 200},                                              // below both: pushed back
        {350, 60, 350 + menu_free_x, 200},                                // below the height only
        {100, 250, 300, 250 + menu_free_y},                               // below the width only
        {320, 240, 320 + menu_free_x, 240 + menu_free_y},                 // above: as the desktop made it
        {300 - menu_free_x, 200 - menu_free_y, 300, 200},                 // exactly the minimum
    };
    for (const Case& c : cases) {
        test_driver::resize(h, c.client_width, c.client_height);
        test_driver::drain();
        RECT r;
        GetWindowRect(h, &r);
        EXPECT_EQ(r.right - r.left, c.width) << c.client_width << "x" << c.client_height;
        EXPECT_EQ(r.bottom - r.top, c.height) << c.client_width << "x" << c.client_height;
    }
}

// The program's own maximise puts the window where the record says, the
// defaults or what the program made of them; restore brings it back.
TEST_F(MinMaxInfo, MaximisedWhereTheRecordSays) {
    const int b = GetSystemMetrics(SM_CXFRAME);
    const int16_t sw = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
    const int16_t sh = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
    struct Case {
        const char* what;
        RECT wanted;  // left, top, width, height; empty: the defaults
        RECT rect;    // GetWindowRect when maximised
    };
    const Case cases[] = {
        {"the defaults", {0, 0, 0, 0},
         {static_cast<int16_t>(-b), static_cast<int16_t>(-b), static_cast<int16_t>(sw + b), static_cast<int16_t>(sh + b)}},
        {"the program's", {10, 20, 500, 400}, {10, 20, 510, 420}},
    };
    for (const Case& c : cases) {
        g_wanted_max = c.wanted;
        HWND h = make();
        ASSERT_NE(h, 0);
        RECT normal;
        GetWindowRect(h, &normal);
        ShowWindow(h, SW_SHOWMAXIMIZED);
        test_driver::drain();
        RECT r;
        GetWindowRect(h, &r);
        EXPECT_TRUE(r.left == c.rect.left && r.top == c.rect.top && r.right == c.rect.right && r.bottom == c.rect.bottom)
            << c.what << ": " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
        RECT client;
        GetClientRect(h, &client);
        EXPECT_EQ(client.right, r.right - r.left - 2 * b) << c.what;
        ShowWindow(h, SW_RESTORE);
        test_driver::drain();
        GetWindowRect(h, &r);
        EXPECT_TRUE(r.left == normal.left && r.top == normal.top && r.right == normal.right && r.bottom == normal.bottom)
            << c.what << ": restored to " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
        DestroyWindow(h);
    }
}

// A window that goes away while it is asked leaves no one behind.
TEST_F(MinMaxInfo, DestroyedWhileAskedIsNoFault) {
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
        if (message == WM_GETMINMAXINFO && IsWindowVisible(hwnd)) DestroyWindow(hwnd);
        return DefWindowProc(hwnd, message, wparam, lparam);
    };
    wc.hInstance = 1;
    wc.lpszClassName = "min_max_gone";
    ASSERT_NE(RegisterClass(&wc), 0);
    for (auto act : {+[](HWND h) { test_driver::resize(h, 200, 150); }, +[](HWND h) { ShowWindow(h, SW_SHOWMAXIMIZED); }}) {
        HWND h = CreateWindow("min_max_gone", "Gone", WS_OVERLAPPEDWINDOW, 40, 30, 400, 300, 0, 0, 1, nullptr);
        ASSERT_NE(h, 0);
        ShowWindow(h, SW_SHOWNORMAL);
        act(h);
        test_driver::drain();
        EXPECT_FALSE(IsWindow(h));
    }
}

}  // namespace
