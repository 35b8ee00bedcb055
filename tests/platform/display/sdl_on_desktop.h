// The SDL backend in this test's own process on a private X server (under
// openbox when asked), and the program's side pumped as its message loop
// would pump it: the set-up of the desktop tests that drive the platform
// directly rather than the built program.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop.h"
#include "platform/display/backend.h"
#include "platform/display/sdl_backend.h"
#include "platform/test_driver.h"
#include "platform/win16.h"

namespace testing_x {

class SdlOnDesktop : public ::testing::Test {
protected:
    // `name` names the screenshot a failing test leaves in the temporary folder.
    SdlOnDesktop(std::string name, bool window_manager) : m_name(std::move(name)), m_window_manager(window_manager) {}

    void SetUp() override {
        if (!xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed";
        desktop = std::make_unique<Desktop>(XvfbScreen{}, m_window_manager);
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
        if (HasFailure() && desktop) desktop->save_screen(::testing::TempDir() + m_name + ".png");
        test_driver::reset();  // the SDL windows go before the server does
        desktop.reset();
        env.clear();
    }

    // Runs the program's side, as its message loop would, for a while.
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
    // Pumps until `condition` holds, for five seconds at most.
    static bool wait_pumping(const std::function<bool()>& condition) {
        for (int i = 0; i < 250; ++i) {
            pump(20);
            if (condition()) return true;
        }
        return false;
    }

    std::unique_ptr<Desktop> desktop;
    std::vector<std::unique_ptr<ScopedEnv>> env;

private:
    std::string m_name;
    bool m_window_manager;
};

}  // namespace testing_x
