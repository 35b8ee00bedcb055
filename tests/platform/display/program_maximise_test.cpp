// The program's own maximise on the SDL backend, on a private X server:
// under a window manager USER asks it to maximise the window and follows
// the size and place it reports, so GetWindowRect is the frame on the
// screen; on a bare server USER places the window as Windows 3.1 does, the
// frame's edges just off the screen. Restore brings back the normal place.
#include "desktop.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/sdl_backend.h"
#include "platform/test_driver.h"
#include "platform/test_driver/user_hooks.h"
#include "platform/user/windows/window_surfaces.h"
#include "platform/win16.h"

namespace {

using testing_x::Desktop;
using testing_x::ScopedEnv;
using testing_x::ScreenWindow;

class ProgramMaximise : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        std::string missing = testing_x::desktop_missing();
        if (!missing.empty()) GTEST_SKIP() << missing;
        desktop = std::make_unique<Desktop>(testing_x::XvfbScreen{}, GetParam());
        ASSERT_TRUE(desktop->problem().empty()) << desktop->problem();
        m_env.emplace_back(new ScopedEnv("DISPLAY", desktop->display()));
        m_env.emplace_back(new ScopedEnv("SDL_VIDEODRIVER", std::string("x11")));
        m_env.emplace_back(new ScopedEnv("PELLIX_ZOOM", std::string("1")));
        test_driver::reset();
        std::string error;
        auto backend = display::make_sdl_backend(error);
        ASSERT_TRUE(backend) << error;
        user::reset_all();
        display::set_backend(std::move(backend));
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = 1;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "maximise_test";
        RegisterClass(&wc);
    }
    void TearDown() override {
        test_driver::reset();  // closes the SDL windows before the server goes
        m_env.clear();
        desktop.reset();
    }

    // Runs the program's message loop until `condition` holds.
    static bool settle(const std::function<bool()>& condition) {
        return Desktop::wait_until([&] {
            MSG msg;
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            user::present_all();
            return condition();
        });
    }
    static RECT window_rect(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r;
    }
    static std::string text(const RECT& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    static std::string numbers(const std::vector<long>& values) {
        std::string out;
        for (long v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
        return out;
    }
    static bool same(const RECT& r, const ScreenWindow& w) {
        return r.left == w.x && r.top == w.y && r.right == w.right() && r.bottom == w.bottom();
    }
    // GetWindowRect is where the window is: the window manager's frame, or
    // on a bare server the window itself inside the frame USER assumes.
    bool where_it_says(HWND hwnd, ::Window id) const {
        RECT r = window_rect(hwnd);
        if (GetParam()) return same(r, desktop->geometry(desktop->frame_of(id)).value_or(ScreenWindow{}));
        const int b = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
        RECT inside{static_cast<int16_t>(r.left + b), static_cast<int16_t>(r.top + b + caption),
                    static_cast<int16_t>(r.right - b), static_cast<int16_t>(r.bottom - b)};
        return same(inside, desktop->geometry(id).value_or(ScreenWindow{}));
    }
    bool maximised_by_desktop(::Window id) const {
        auto state = desktop->atoms(id, "_NET_WM_STATE");
        return std::count(state.begin(), state.end(), "_NET_WM_STATE_MAXIMIZED_VERT") &&
               std::count(state.begin(), state.end(), "_NET_WM_STATE_MAXIMIZED_HORZ");
    }

    std::unique_ptr<Desktop> desktop;
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
};

TEST_P(ProgramMaximise, TheFrameIsTheDesktopsOrJustOffTheScreen) {
    HWND hwnd = CreateWindow("maximise_test", "Maximised", WS_OVERLAPPEDWINDOW, 60, 50, 400, 300, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd, 0);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    std::optional<ScreenWindow> shown;
    ASSERT_TRUE(settle([&] { return (shown = desktop->window("Maximised")).has_value(); }));
    const ::Window id = shown->id;
    ASSERT_TRUE(settle([&] { return where_it_says(hwnd, id); })) << text(window_rect(hwnd));
    const RECT normal = window_rect(hwnd);

    for (int round = 0; round < 2; ++round) {
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        EXPECT_TRUE(IsZoomed(hwnd));
        const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        if (GetParam()) {
            EXPECT_TRUE(settle([&] { return maximised_by_desktop(id); })) << "round " << round << ": the desktop was not asked";
            // The window manager's frame on the screen, as it maximised it.
            EXPECT_TRUE(settle([&] {
                auto frame = desktop->geometry(desktop->frame_of(id));
                return frame && frame->width >= sw - 2 && same(window_rect(hwnd), *frame);
            })) << "round " << round << ": " << text(window_rect(hwnd));
        } else {
            // No one to ask: the frame lies just off the screen and the
            // client area fills it, as on Windows 3.1.
            const int b = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
            RECT r = window_rect(hwnd);
            EXPECT_EQ(text(r), text(RECT{static_cast<int16_t>(-b), static_cast<int16_t>(-b), static_cast<int16_t>(sw + b),
                                          static_cast<int16_t>(sh + b)}))
                << "round " << round;
            EXPECT_TRUE(settle([&] { return where_it_says(hwnd, id); }))
                << "round " << round << ": the window is not where its rectangle says";
            EXPECT_EQ(desktop->geometry(id).value_or(ScreenWindow{}).y, caption) << "round " << round;
        }
        RECT client;
        GetClientRect(hwnd, &client);
        EXPECT_EQ(client.right, desktop->geometry(id).value_or(ScreenWindow{}).width) << "round " << round;

        ShowWindow(hwnd, SW_RESTORE);
        EXPECT_FALSE(IsZoomed(hwnd));
        EXPECT_TRUE(settle([&] {
            return !maximised_by_desktop(id) && text(window_rect(hwnd)) == text(normal) && where_it_says(hwnd, id);
        })) << "round " << round << ": restored to " << text(window_rect(hwnd)) << ", not " << text(normal)
            << (maximised_by_desktop(id) ? "; the desktop still has it maximised" : "")
            << (where_it_says(hwnd, id) ? "" : "; not where its rectangle says, frame extents " +
                                                   numbers(desktop->numbers(id, "_NET_FRAME_EXTENTS")));
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, ProgramMaximise, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "WindowManager" : "Bare"; });

}  // namespace
