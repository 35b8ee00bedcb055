// A dialog closed over its owner on the SDL backend, with openbox taking
// its frame away: UpdateWindow on the owner shows the owner where the
// dialog was before the program reads another message, as a print job
// that goes straight to its first page needs.
#include <chrono>
#include <thread>

#include "desktop.h"
#include "platform/display/backend.h"
#include "platform/display/sdl_backend.h"
#include "platform/test_driver.h"
#include "platform/win16.h"

namespace {

using testing_x::Desktop;
using testing_x::ScopedEnv;

constexpr uint32_t navy = 0x000080;  // COLOR_HIGHLIGHT, the owner's background here

class DialogGoneOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_x::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed";
        desktop = std::make_unique<Desktop>(testing_x::XvfbScreen{}, true);
        ASSERT_EQ(desktop->problem(), "");
        env.emplace_back(new ScopedEnv("DISPLAY", desktop->display()));
        env.emplace_back(new ScopedEnv("SDL_VIDEODRIVER", std::string("x11")));
        env.emplace_back(new ScopedEnv("PELLIX_ZOOM", std::string("1")));
        test_driver::reset();
        std::string error;
        auto sdl = display::make_sdl_backend(error);
        ASSERT_TRUE(sdl) << error;
        display::set_backend(std::move(sdl));
    }
    void TearDown() override {
        if (HasFailure() && desktop) desktop->save_screen(testing::TempDir() + "dialog_gone_desktop.png");
        test_driver::reset();
        desktop.reset();
        env.clear();
    }

    static void pump(int milliseconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        MSG msg;
        while (std::chrono::steady_clock::now() < end) {
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool wait_pumping(const std::function<bool()>& condition) {
        for (int i = 0; i < 250; ++i) {
            pump(20);
            if (condition()) return true;
        }
        return false;
    }

    std::unique_ptr<Desktop> desktop;
    std::vector<std::unique_ptr<ScopedEnv>> env;
};

LRESULT CALLBACK plain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProc(hwnd, message, wparam, lparam);
}
BOOL CALLBACK dialog_proc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(DialogGoneOnDesktop, UpdateWindowShowsTheOwnerWhereTheDialogWas) {
    WNDCLASS wc{};
    wc.lpfnWndProc = plain_proc;
    wc.hInstance = 1;
    wc.hbrBackground = COLOR_HIGHLIGHT + 1;
    wc.lpszClassName = "dialog_gone";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND owner = CreateWindow("dialog_gone", "Owner on desktop", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 500, 360,
                              0, 0, 1, nullptr);
    ASSERT_NE(owner, 0);
    HWND dialog = CreateDialog(0, "RUNTESTDB", owner, dialog_proc);
    ASSERT_NE(dialog, 0);
    std::optional<testing_x::ScreenWindow> shown;
    ASSERT_TRUE(wait_pumping([&] { return (shown = desktop->window("Run Test")).has_value(); }));
    int cx = shown->x + shown->width / 2, cy = shown->y + shown->height / 2;
    ASSERT_TRUE(wait_pumping([&] { return desktop->pixels(cx, cy, 1, 1)[0] != navy; })) << "the dialog is up";

    DestroyWindow(dialog);
    UpdateWindow(owner);
    // No message is read from here on: only what UpdateWindow did shows.
    bool owner_shown = Desktop::wait_until([&] { return desktop->pixels(cx, cy, 1, 1)[0] == navy; }, 3000);
    EXPECT_TRUE(owner_shown) << "the dialog's pixels are still on the screen";
    DestroyWindow(owner);
}

}  // namespace
