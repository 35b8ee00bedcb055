// The messages a top-level window gets when it is created, shown, hidden,
// minimised, maximised, restored, moved and closed, as tables of {message,
// sent or posted, wParam, lParam} compared with what the window recorded.
// Each table is the sequence Windows 3.1 sends, with the rows this platform
// does not send yet (windows_only) or sends differently (pellix_only)
// marked, so the difference is written down where it is tested.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/test_driver.h"
#include "tests/support/message_log.h"

namespace {

using namespace message_log;

// The platform does not send WM_QUERYOPEN; it is named here for the tables.
constexpr UINT k_wm_queryopen = 0x0013;

// Two top-level windows: the one under test, created hidden, and another
// one, shown first, that takes the activation when Windows passes it on.
struct Windows {
    HWND window = 0;
    HWND other = 0;
};

struct SequenceCase {
    const char* what;
    std::function<void(Windows&)> before;  // brings the window into the state the case starts from
    std::function<void(Windows&)> act;
    std::function<std::vector<Expected>(const Windows&)> window;  // what the window should see
    std::function<std::vector<Expected>(const Windows&)> other;   // and the other window
};

LPARAM client_size(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return MAKELONG(r.right, r.bottom);
}

LPARAM client_origin(HWND hwnd) {
    POINT p{0, 0};
    ClientToScreen(hwnd, &p);
    return MAKELONG(p.x, p.y);
}

HWND make_window(const char* title, DWORD style, int16_t x, int16_t y) {
    return CreateWindow("sequence_test", title, WS_OVERLAPPEDWINDOW | style, x, y, 300, 200, 0, 0, 1, nullptr);
}

void show(HWND hwnd, int16_t command) { ShowWindow(hwnd, command); }

std::vector<Expected> nothing(const Windows&) { return {}; }

// The activation passing from `from` to `to`, as each of the two sees it.
std::vector<Expected> deactivated(HWND to, unsigned only = 0) {
    return {{WM_NCACTIVATE, sent | wparam | only, FALSE},
            {WM_ACTIVATE, sent | wparam | lparam | only, WA_INACTIVE, MAKELONG(to, 0)},
            {WM_KILLFOCUS, sent | wparam | only, to}};
}
std::vector<Expected> activated(HWND from, unsigned only = 0) {
    return {{WM_NCACTIVATE, sent | wparam | only, TRUE},
            {WM_ACTIVATE, sent | wparam | lparam | only, WA_ACTIVE, MAKELONG(from, 0)},
            {WM_SETFOCUS, sent | wparam | only, from}};
}

std::vector<Expected> operator+(std::vector<Expected> a, const std::vector<Expected>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class WindowStateSequences : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { test_driver::reset(); }

    void start() {
        test_driver::reset();
        watch({WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGED,
               k_wm_queryopen, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_MOVE, WM_SIZE, WM_SYSCOMMAND,
               WM_CLOSE, WM_DESTROY});
        WNDCLASS wc{};
        wc.lpfnWndProc = recording_proc;
        wc.hInstance = 1;
        wc.hbrBackground = COLOR_WINDOW + 1;
        wc.lpszClassName = "sequence_test";
        ASSERT_NE(RegisterClass(&wc), 0);
        w.other = make_window("Other", WS_VISIBLE, 500, 400);
        w.window = make_window("Window", 0, 100, 80);
        ASSERT_NE(w.other, 0);
        ASSERT_NE(w.window, 0);
        pump();
    }

    void run(const std::vector<SequenceCase>& cases) {
        for (const SequenceCase& c : cases) {
            start();
            if (c.before) c.before(w);
            pump();
            clear();
            c.act(w);
            pump();
            EXPECT_TRUE(matches(w.window, c.window(w))) << c.what << ": the window";
            EXPECT_TRUE(matches(w.other, c.other(w))) << c.what << ": the other window";
        }
    }

    Windows w;
};

TEST_F(WindowStateSequences, ShowWindowCommands) {
    auto shown = [](Windows& x) { show(x.window, SW_SHOWNORMAL); };
    auto maximised = [](Windows& x) {
        show(x.window, SW_SHOWNORMAL);
        show(x.window, SW_SHOWMAXIMIZED);
    };
    const std::vector<SequenceCase> cases = {
        {"shown normal from hidden", nullptr, shown,
         [](const Windows& x) {
             return std::vector<Expected>{{WM_SHOWWINDOW, sent | wparam | lparam, TRUE, 0}} + activated(x.other) +
                    std::vector<Expected>{{WM_WINDOWPOSCHANGED, sent | windows_only}};
         },
         [](const Windows& x) { return deactivated(x.window); }},

        {"maximised from normal", shown, [](Windows& x) { show(x.window, SW_SHOWMAXIMIZED); },
         [](const Windows& x) {
             return std::vector<Expected>{{WM_GETMINMAXINFO, sent},
                                          {WM_WINDOWPOSCHANGED, sent | windows_only},
                                          {WM_MOVE, sent | windows_only},
                                          {WM_SIZE, sent | wparam | lparam, SIZE_MAXIMIZED, client_size(x.window)}};
         },
         nothing},

        {"restored from maximised", maximised, [](Windows& x) { show(x.window, SW_RESTORE); },
         [](const Windows& x) {
             return std::vector<Expected>{{WM_WINDOWPOSCHANGED, sent | windows_only},
                                          {WM_MOVE, sent | windows_only},
                                          {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, client_size(x.window)}};
         },
         nothing},

        // Windows passes the activation on to the next window; this
        // platform keeps the minimised window active.
        {"minimised from normal", shown, [](Windows& x) { show(x.window, SW_MINIMIZE); },
         [](const Windows& x) {
             return std::vector<Expected>{{WM_WINDOWPOSCHANGED, sent | windows_only},
                                          {WM_MOVE, sent | windows_only},
                                          {WM_SIZE, sent | wparam, SIZE_MINIMIZED}} +
                    deactivated(x.other, windows_only);
         },
         [](const Windows& x) { return activated(x.window, windows_only); }},

        {"restored from minimised", [](Windows& x) {
             show(x.window, SW_SHOWNORMAL);
             show(x.window, SW_MINIMIZE);
         },
         [](Windows& x) { show(x.window, SW_RESTORE); },
         [](const Windows& x) {
             return activated(x.other, windows_only) +
                    std::vector<Expected>{{WM_WINDOWPOSCHANGED, sent | windows_only},
                                          {WM_MOVE, sent | windows_only},
                                          {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, client_size(x.window)}};
         },
         [](const Windows& x) { return deactivated(x.window, windows_only); }},

        {"restored from minimised after maximised: maximised again", [](Windows& x) {
             show(x.window, SW_SHOWNORMAL);
             show(x.window, SW_SHOWMAXIMIZED);
             show(x.window, SW_MINIMIZE);
         },
         [](Windows& x) { show(x.window, SW_RESTORE); },
         [](const Windows& x) {
             return activated(x.other, windows_only) +
                    std::vector<Expected>{{WM_GETMINMAXINFO, sent},
                                          {WM_WINDOWPOSCHANGED, sent | windows_only},
                                          {WM_MOVE, sent | windows_only},
                                          {WM_SIZE, sent | wparam | lparam, SIZE_MAXIMIZED, client_size(x.window)}};
         },
         [](const Windows& x) { return deactivated(x.window, windows_only); }},

        {"hidden while active", shown, [](Windows& x) { show(x.window, SW_HIDE); },
         [](const Windows& x) {
             return std::vector<Expected>{{WM_SHOWWINDOW, sent | wparam | lparam, FALSE, 0}} + deactivated(x.other) +
                    std::vector<Expected>{{WM_WINDOWPOSCHANGED, sent | windows_only}};
         },
         [](const Windows& x) { return activated(x.window); }},

        // Windows activates the window before it moves it; the platform
        // sizes it first and activates it afterwards.
        {"shown maximised from hidden", nullptr, [](Windows& x) { show(x.window, SW_SHOWMAXIMIZED); },
         [](const Windows& x) {
             return std::vector<Expected>{{WM_SHOWWINDOW, sent | wparam | lparam, TRUE, 0},
                                          {WM_GETMINMAXINFO, sent}} +
                    activated(x.other, windows_only) +
                    std::vector<Expected>{{WM_WINDOWPOSCHANGED, sent | windows_only},
                                          {WM_MOVE, sent | windows_only},
                                          {WM_SIZE, sent | wparam | lparam, SIZE_MAXIMIZED, client_size(x.window)}} +
                    activated(x.other, pellix_only);
         },
         [](const Windows& x) { return deactivated(x.window); }},

        // SW_SHOWMINIMIZED activates the icon (the activation says it is
        // minimised, and the focus stays away from it); SW_SHOWMINNOACTIVE
        // leaves the other window active. The platform activates neither.
        {"shown minimised from hidden", nullptr, [](Windows& x) { show(x.window, SW_SHOWMINIMIZED); },
         [](const Windows& x) {
             return std::vector<Expected>{{WM_SHOWWINDOW, sent | wparam | lparam, TRUE, 0},
                                          {WM_NCACTIVATE, sent | wparam | windows_only, TRUE},
                                          {WM_ACTIVATE, sent | wparam | lparam | windows_only, WA_ACTIVE,
                                           MAKELONG(x.other, 1)},
                                          {WM_WINDOWPOSCHANGED, sent | windows_only},
                                          {WM_MOVE, sent | windows_only},
                                          {WM_SIZE, sent | wparam, SIZE_MINIMIZED}};
         },
         [](const Windows& x) {
             return std::vector<Expected>{{WM_NCACTIVATE, sent | wparam | windows_only, FALSE},
                                          {WM_ACTIVATE, sent | wparam | lparam | windows_only, WA_INACTIVE,
                                           MAKELONG(x.window, 0)},
                                          {WM_KILLFOCUS, sent | wparam | windows_only, 0}};
         }},

        {"shown minimised without activation", nullptr, [](Windows& x) { show(x.window, SW_SHOWMINNOACTIVE); },
         [](const Windows&) {
             return std::vector<Expected>{{WM_SHOWWINDOW, sent | wparam | lparam, TRUE, 0},
                                          {WM_WINDOWPOSCHANGED, sent | windows_only},
                                          {WM_MOVE, sent | windows_only},
                                          {WM_SIZE, sent | wparam, SIZE_MINIMIZED}};
         },
         nothing},

        // Shown without activation, the window leaves the other one active.
        {"shown without activation", nullptr, [](Windows& x) { show(x.window, SW_SHOWNOACTIVATE); },
         [](const Windows&) {
             return std::vector<Expected>{{WM_SHOWWINDOW, sent | wparam | lparam, TRUE, 0},
                                          {WM_WINDOWPOSCHANGED, sent | windows_only}};
         },
         nothing},
    };
    run(cases);
}

// What the desktop does to the window reaches the program as it would on
// Windows, where a person does it with the frame and the system menu.
TEST_F(WindowStateSequences, DesktopEvents) {
    auto shown = [](Windows& x) { show(x.window, SW_SHOWNORMAL); };
    const std::vector<SequenceCase> cases = {
        {"minimised by the desktop", shown, [](Windows& x) { test_driver::minimize(x.window); },
         [](const Windows& x) {
             return std::vector<Expected>{{WM_SYSCOMMAND, sent | wparam, SC_MINIMIZE},
                                          {WM_WINDOWPOSCHANGED, sent | windows_only},
                                          {WM_MOVE, sent | windows_only},
                                          {WM_SIZE, sent | wparam, SIZE_MINIMIZED}} +
                    deactivated(x.other, windows_only);
         },
         [](const Windows& x) { return activated(x.window, windows_only); }},

        // Windows asks an icon whether it may open before it restores it.
        {"restored by the desktop", [](Windows& x) {
             show(x.window, SW_SHOWNORMAL);
             show(x.window, SW_MINIMIZE);
         },
         [](Windows& x) { test_driver::restore(x.window); },
         [](const Windows& x) {
             return std::vector<Expected>{{WM_SYSCOMMAND, sent | wparam, SC_RESTORE},
                                          {k_wm_queryopen, sent | windows_only}} +
                    activated(x.other, windows_only) +
                    std::vector<Expected>{{WM_WINDOWPOSCHANGED, sent | windows_only},
                                          {WM_MOVE, sent | windows_only},
                                          {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, client_size(x.window)}};
         },
         [](const Windows& x) { return deactivated(x.window, windows_only); }},

        {"sized by the desktop's frame", shown, [](Windows& x) { test_driver::resize(x.window, 250, 150); },
         [](const Windows&) {
             return std::vector<Expected>{{WM_GETMINMAXINFO, sent},
                                          {WM_WINDOWPOSCHANGED, sent | windows_only},
                                          {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELONG(250, 150)}};
         },
         nothing},

        // On Windows 3.1 Close is the system menu's, and DefWindowProc sends
        // its WM_SYSCOMMAND; the desktop's close box is an event that the
        // platform posts.
        {"closed by the desktop", shown, [](Windows& x) { test_driver::close_box(x.window); },
         [](const Windows& x) {
             return std::vector<Expected>{{WM_SYSCOMMAND, sent | wparam | windows_only, SC_CLOSE},
                                          {WM_SYSCOMMAND, posted | wparam | pellix_only, SC_CLOSE},
                                          {WM_CLOSE, sent},
                                          {WM_SHOWWINDOW, sent | wparam | windows_only, FALSE},
                                          {WM_WINDOWPOSCHANGED, sent | windows_only}} +
                    deactivated(x.other, windows_only) + std::vector<Expected>{{WM_DESTROY, sent}};
         },
         // The platform passes the activation on once the window is gone,
         // so the other window hears of no window it came from.
         [](const Windows& x) { return activated(x.window, windows_only) + activated(0, pellix_only); }},
    };
    run(cases);
}

// Creation and the program's own moves: the client area's size and place.
TEST_F(WindowStateSequences, CreationAndMoves) {
    auto shown = [](Windows& x) { show(x.window, SW_SHOWNORMAL); };
    const std::vector<SequenceCase> cases = {
        {"created hidden", nullptr, [](Windows& x) { x.window = make_window("Created", 0, 60, 50); },
         [](const Windows& x) {
             return std::vector<Expected>{{WM_GETMINMAXINFO, sent},
                                          {WM_NCCREATE, sent},
                                          {WM_CREATE, sent},
                                          {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, client_size(x.window)},
                                          {WM_MOVE, sent | windows_only}};
         },
         nothing},

        {"moved and sized by the program", shown, [](Windows& x) { MoveWindow(x.window, 120, 90, 320, 220, TRUE); },
         [](const Windows& x) {
             return std::vector<Expected>{{WM_WINDOWPOSCHANGED, sent | windows_only},
                                          {WM_MOVE, sent | lparam, 0, client_origin(x.window)},
                                          {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, client_size(x.window)}};
         },
         nothing},

        {"moved only", shown, [](Windows& x) { SetWindowPos(x.window, 0, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         [](const Windows& x) {
             return std::vector<Expected>{{WM_WINDOWPOSCHANGED, sent | windows_only},
                                          {WM_MOVE, sent | lparam, 0, client_origin(x.window)}};
         },
         nothing},
    };
    run(cases);
}

}  // namespace
