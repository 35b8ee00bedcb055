// The window manager's handling of window events and state: minimise,
// restore, resize, close, and the messages that go with them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing.h"
#include "tests/support/platform_fixture.h"

namespace {

std::vector<UINT> g_seen;

LRESULT recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    g_seen.push_back(message);
    if (message == WM_DESTROY) PostQuitMessage(3);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class WindowState : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        g_seen.clear();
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
    headless::minimize(hwnd);
    headless::drain();
    EXPECT_TRUE(IsIconic(hwnd));
    headless::restore(hwnd);
    headless::drain();
    EXPECT_FALSE(IsIconic(hwnd));
    EXPECT_TRUE(saw(WM_SYSCOMMAND));
}

TEST_F(WindowState, CloseBoxDestroysThroughDefWindowProc) {
    headless::close_box(hwnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    EXPECT_EQ(msg.wParam, 3);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(saw(WM_CLOSE));
}

TEST_F(WindowState, ResizeChangesTheClientAndRepaintsAll) {
    headless::resize(hwnd, 300, 200);
    headless::drain();
    RECT r;
    GetClientRect(hwnd, &r);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 200);
    EXPECT_TRUE(saw(WM_SIZE));
    RECT update;
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
}

TEST_F(WindowState, WaitingWithNothingToComeFailsInsteadOfHanging) {
    MSG msg;
    headless::drain();
    EXPECT_THROW(GetMessage(&msg, 0, 0, 0), headless::Stuck);
}

}  // namespace
