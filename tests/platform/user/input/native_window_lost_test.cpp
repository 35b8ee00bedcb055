// A top-level window whose native window another program destroys: the
// backend puts a hidden one in its place, and USER closes the window as
// its Close would, or shows it again where the close leaves it or cannot
// be. A modal loop ends or goes on visibly; nothing hangs.
#include <gtest/gtest.h>

#include <functional>

#include "platform/display/headless_backend.h"
#include "platform/test_driver.h"
#include "platform/user/windows/window_tree.h"
#include "tests/support/platform_fixture.h"

namespace {

bool g_keep_on_close = false;  // the window refuses WM_CLOSE, as a program that asks first may

LRESULT owner_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CLOSE && g_keep_on_close) return 0;
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class NativeWindowLost : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        g_keep_on_close = false;
        WNDCLASS wc{};
        wc.lpfnWndProc = owner_proc;
        wc.hInstance = 1;
        wc.hbrBackground = COLOR_WINDOW + 1;
        wc.lpszClassName = "lost_test";
        ASSERT_NE(RegisterClass(&wc), 0);
        owner = CreateWindow("lost_test", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300, 0, 0, 1,
                             nullptr);
        ASSERT_NE(owner, 0);
        screen = display::headless_backend();
        ASSERT_NE(screen, nullptr);
    }

    // What the desktop shows of the window now: hidden when it has no native window.
    display::ShowState on_screen(HWND hwnd) const {
        user::Window* w = user::find_window(hwnd);
        return w && w->native ? screen->show_state(w->native) : display::ShowState::hidden;
    }

    HWND owner = 0;
    display::HeadlessBackend* screen = nullptr;
};

// A message box goes as Esc would close it; where Esc does nothing (Yes/No)
// it is back on the screen, still the active window, and answers its keys.
TEST_F(NativeWindowLost, AMessageBoxAnswersAsEscOrComesBack) {
    struct Case {
        const char* what;
        UINT style;
        int closed_with;      // 0: it comes back
        const char* key;      // typed into a box that came back
        int answered_with;
    };
    const Case cases[] = {
        {"OK", MB_OK, IDOK, nullptr, 0},
        {"OK/Cancel", MB_OKCANCEL, IDCANCEL, nullptr, 0},
        {"Yes/No/Cancel", MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL, nullptr, 0},
        {"Retry/Cancel", MB_RETRYCANCEL, IDCANCEL, nullptr, 0},
        {"Yes/No", MB_YESNO | MB_ICONQUESTION, 0, "y", IDYES},
        {"Abort/Retry/Ignore", MB_ABORTRETRYIGNORE, 0, "i", IDIGNORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND box = 0;
        bool back = false, active = false;
        test_driver::when_idle([&] {
            box = test_driver::active_window();
            test_driver::destroy_native_window(box);
            test_driver::when_idle([&] {
                back = user::find_window(box) && IsWindowVisible(box) && on_screen(box) == display::ShowState::normal;
                active = test_driver::active_window() == box;
                if (c.key) test_driver::type(c.key);
            });
        });
        int answer = MessageBox(owner, "Replace existing X.VRL", "Owner", c.style);
        EXPECT_EQ(answer, c.closed_with ? c.closed_with : c.answered_with);
        EXPECT_EQ(back, c.closed_with == 0);
        EXPECT_EQ(active, c.closed_with == 0);
        EXPECT_FALSE(user::find_window(box));
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(test_driver::active_window(), owner);
    }
}

// The window behind a modal box cannot be closed: it is back at once,
// still disabled, with its box on top; once the box is answered it takes
// input again. Maximised, it comes back maximised.
TEST_F(NativeWindowLost, TheOwnerOfAModalBoxComesBackDisabled) {
    for (bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximised" : "normal");
        ShowWindow(owner, maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        display::ShowState expected = maximized ? display::ShowState::maximized : display::ShowState::normal;
        HWND box = 0;
        display::ShowState seen = display::ShowState::hidden;
        bool disabled = false;
        test_driver::when_idle([&] {
            box = test_driver::active_window();
            test_driver::destroy_native_window(owner);
            test_driver::when_idle([&] {
                seen = on_screen(owner);
                disabled = !IsWindowEnabled(owner);
                EXPECT_EQ(test_driver::active_window(), box);
                test_driver::key(VK_RETURN);
            });
        });
        EXPECT_EQ(MessageBox(owner, "About", "Owner", MB_OK), IDOK);
        EXPECT_EQ(seen, expected);
        EXPECT_TRUE(disabled);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(on_screen(owner), expected);
    }
}

// A window that takes input is closed as the close box closes it; one
// whose program keeps it on WM_CLOSE is shown again, picture and all.
TEST_F(NativeWindowLost, AWindowIsClosedOrShownAgainAsItsProgramDecides) {
    g_keep_on_close = true;
    test_driver::drain();
    int presents = screen->presents();
    test_driver::destroy_native_window(owner);
    test_driver::drain();
    ASSERT_TRUE(user::find_window(owner));
    EXPECT_EQ(on_screen(owner), display::ShowState::normal);
    EXPECT_GT(screen->presents(), presents) << "its picture is shown in the new native window";

    g_keep_on_close = false;
    test_driver::destroy_native_window(owner);
    test_driver::drain();
    EXPECT_FALSE(user::find_window(owner));
}

// A popup without a Close (a menu, a dropped list) is simply back; a
// window no one could see stays as it was, hidden, and shows when asked.
TEST_F(NativeWindowLost, APopupWithoutACloseComesBackAndAHiddenWindowStays) {
    HWND popup = CreateWindow("lost_test", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 40, 40, 100, 80, owner, 0, 1,
                              nullptr);
    HWND hidden = CreateWindow("lost_test", "Hidden", WS_POPUP | WS_CAPTION | WS_SYSMENU, 60, 60, 200, 100, owner, 0,
                               1, nullptr);
    ASSERT_NE(popup, 0);
    ASSERT_NE(hidden, 0);
    test_driver::destroy_native_window(popup);
    test_driver::destroy_native_window(hidden);
    test_driver::drain();
    ASSERT_TRUE(user::find_window(popup));
    EXPECT_EQ(on_screen(popup), display::ShowState::normal);
    ASSERT_TRUE(user::find_window(hidden)) << "a window no one saw was closed";
    EXPECT_EQ(on_screen(hidden), display::ShowState::hidden);
    ShowWindow(hidden, SW_SHOWNORMAL);
    EXPECT_EQ(on_screen(hidden), display::ShowState::normal);
}

}  // namespace
