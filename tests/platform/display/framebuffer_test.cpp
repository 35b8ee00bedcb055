// A top-level window on the SDL backend draws straight into its native
// window's framebuffer where the backend lends one (zoom 1), also after a
// resize; zoomed, it keeps a surface of its own. Pixels are read back from
// the X server.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/sdl_backend.h"
#include "platform/test_driver.h"
#include "platform/test_driver/user_hooks.h"
#include "platform/user/input/message_queue.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/user/windows/window_surfaces.h"
#include "platform/win16.h"
#include "tests/support/counting_backend.h"
#include "xvfb.h"

namespace {


class FramebufferTest : public testing_x::XvfbSuite<::testing::TestWithParam<int>> {
protected:
    void SetUp() override {
        use_server(std::to_string(zoom()));
        if (IsSkipped() || HasFatalFailure()) return;
        test_driver::reset();
        std::string error;
        auto backend = display::make_sdl_backend(error);
        ASSERT_TRUE(backend) << error;
        user::reset_all();
        auto counting = std::make_unique<testing_support::CountingBackend>(std::move(backend));
        m_counted = counting.get();
        display::set_backend(std::move(counting));
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = 1;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "framebuffer_test";
        RegisterClass(&wc);
    }
    void TearDown() override {
        test_driver::reset();  // closes the SDL windows before the server goes
        drop_environment();
    }

    int zoom() const { return GetParam(); }

    HWND open_window() {
        HWND hwnd = CreateWindow("framebuffer_test", "Framebuffer", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, 0, 0, 1,
                                 nullptr);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        user::present_all();
        return hwnd;
    }

    static void fill(HWND hwnd, RECT r, COLORREF colour) {
        HDC hdc = GetDC(hwnd);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(hdc, &r, brush);
        DeleteObject(brush);
        ReleaseDC(hwnd, hdc);
        user::present_all();
    }

    // The pixel at client coordinates as the X server holds it, 0x00RRGGBB.
    uint32_t on_server(HWND hwnd, int x, int y) {
        user::Window& w = user::known_window(hwnd);
        POINT origin = user::client_origin_in_surface(w);
        SDL_Window* sdl = SDL_GetWindowFromID(w.native);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!sdl || !SDL_GetWindowWMInfo(sdl, &info)) return 0xDEADBEEF;
        Display* d = info.info.x11.display;
        XSync(d, False);
        int z = zoom();
        XImage* image = XGetImage(d, info.info.x11.window, (origin.x + x) * z, (origin.y + y) * z, 1, 1, AllPlanes,
                                  ZPixmap);
        if (!image) return 0xDEADBEEF;
        uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    // Handles messages until the queue is empty, as a program's loop
    // would, and what the server said meanwhile too.
    static void settle() {
        for (int round = 0; round < 3; ++round) {
            MSG msg;
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            Display* d = XOpenDisplay(nullptr);
            if (d) {
                XSync(d, False);  // the server has done what came before
                XCloseDisplay(d);
            }
        }
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }

    testing_support::CountingBackend* m_counted = nullptr;
};
TEST_P(FramebufferTest, DrawsIntoTheNativeWindowBeforeAndAfterAResize) {
    HWND hwnd = open_window();
    user::Window& w = user::known_window(hwnd);
    EXPECT_EQ(w.surface->attached(), zoom() == 1) << "zoom " << zoom();
    fill(hwnd, RECT{5, 6, 20, 30}, RGB(255, 0, 0));
    EXPECT_EQ(on_server(hwnd, 5, 6), 0xFF0000u);
    EXPECT_EQ(on_server(hwnd, 19, 29), 0xFF0000u);
    EXPECT_EQ(on_server(hwnd, 20, 29), 0xFFFFFFu);

    // Bigger, then smaller: the window is repainted whole and again draws
    // into the framebuffer of its new size.
    for (int16_t width : {260, 120}) {
        SetWindowPos(hwnd, 0, 0, 0, width, 190, SWP_NOMOVE | SWP_NOZORDER);
        UpdateWindow(hwnd);
        user::present_all();
        fill(hwnd, RECT{30, 40, 35, 45}, RGB(0, 0, 255));
        EXPECT_EQ(w.surface->attached(), zoom() == 1) << "width " << width;
        EXPECT_EQ(on_server(hwnd, 30, 40), 0x0000FFu) << "width " << width;
        EXPECT_EQ(on_server(hwnd, 5, 6), 0xFFFFFFu) << "width " << width;
        EXPECT_EQ(on_server(hwnd, 100, 20), 0xFFFFFFu) << "width " << width;
    }

    // Resized from the X side, as a desktop does: SDL renews its
    // framebuffer, and the window takes the new one.
    SDL_Window* sdl = SDL_GetWindowFromID(w.native);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(sdl && SDL_GetWindowWMInfo(sdl, &info));
    int surface_width = w.surface->width();
    XResizeWindow(info.info.x11.display, info.info.x11.window, (surface_width + 40) * zoom(),
                  (w.surface->height() + 30) * zoom());
    XSync(info.info.x11.display, False);
    for (int i = 0; i < 50 && w.surface->width() == surface_width; ++i) {
        SDL_Delay(10);
        user::pump_backend(false);
    }
    ASSERT_EQ(w.surface->width(), surface_width + 40);
    UpdateWindow(hwnd);
    user::present_all();
    fill(hwnd, RECT{50, 60, 55, 65}, RGB(0, 255, 0));
    EXPECT_EQ(w.surface->attached(), zoom() == 1);
    EXPECT_EQ(on_server(hwnd, 50, 60), 0x00FF00u);
    EXPECT_EQ(on_server(hwnd, 5, 6), 0xFFFFFFu);

    // A DC held past the window's end draws into nothing.
    HDC held = GetDC(hwnd);
    std::shared_ptr<gdi::Surface> surface = w.surface;
    DestroyWindow(hwnd);
    EXPECT_FALSE(surface->attached());
    Rectangle(held, 0, 0, 50, 50);
    ReleaseDC(hwnd, held);
}

// Each size change of the window is drawn once and that frame shown once,
// whole: maximised by the program and restored, and resized by the program.
TEST_P(FramebufferTest, EachResizeIsPresentedOnce) {
    HWND hwnd = open_window();
    user::Window& w = user::known_window(hwnd);
    settle();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"maximised", [hwnd] { ShowWindow(hwnd, SW_MAXIMIZE); }},
        {"restored", [hwnd] { ShowWindow(hwnd, SW_RESTORE); }},
        {"sized", [hwnd] { SetWindowPos(hwnd, 0, 0, 0, 300, 220, SWP_NOMOVE | SWP_NOZORDER); }},
    };
    for (const Step& step : steps) {
        long presents = m_counted->presents, pixels = m_counted->presented_pixels;
        int before_width = w.surface->width();
        step.change();
        settle();
        ASSERT_NE(w.surface->width(), before_width) << step.what;
        EXPECT_EQ(m_counted->presents - presents, 1) << step.what;
        EXPECT_EQ(m_counted->presented_pixels - pixels, static_cast<long>(w.surface->width()) * w.surface->height())
            << step.what;
        EXPECT_EQ(w.surface->attached(), zoom() == 1) << step.what;
        EXPECT_EQ(on_server(hwnd, 5, 6), 0xFFFFFFu) << step.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Zoom, FramebufferTest, ::testing::Values(1, 2));

}  // namespace
