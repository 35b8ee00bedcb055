// Activation on an X desktop without a window manager converges: the
// program follows each focus change the desktop reports by raising that
// window, as USER does, and notices of earlier requests that arrive after
// later ones must not start the keyboard bouncing between two windows.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <chrono>
#include <map>
#include <thread>

#include "platform/display/backend.h"
#include "platform/display/sdl_backend.h"
#include "xvfb.h"

namespace {

using display::Event;
using display::EventType;
using display::NativeId;
using clock_type = std::chrono::steady_clock;

class Activation : public testing_x::XvfbSuite<::testing::Test> {
protected:
    void SetUp() override {
        use_server(std::string("1"));
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        m_backend = display::make_sdl_backend(error);
        ASSERT_TRUE(m_backend) << error;
    }
    void TearDown() override {
        m_backend.reset();
        drop_environment();
    }

    NativeId open(const char* title, int x) {
        display::WindowSpec spec;
        spec.title = title;
        spec.x = x;
        spec.y = 30;
        spec.width = 120;
        spec.height = 90;
        NativeId id = m_backend->create_window(spec);
        EXPECT_NE(id, 0u) << title;
        m_backend->show(id, display::ShowState::normal);
        return id;
    }

    ::Window x_window(NativeId id) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_GetWindowWMInfo(SDL_GetWindowFromID(id), &info);
        return info.info.x11.window;
    }
    ::Window x_focus(NativeId any) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_GetWindowWMInfo(SDL_GetWindowFromID(any), &info);
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(info.info.x11.display, &focus, &revert);
        return focus;
    }

    // Handles events as USER would, raising each window the desktop says
    // got the keyboard, until nothing has come for `quiet` or `limit` has
    // passed; returns how many focus gains came.
    int follow_the_desktop(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
        int gains = 0;
        auto start = clock_type::now(), last = start;
        auto in_time = [&] { return clock_type::now() - start < limit; };
        while (in_time() && clock_type::now() - last < quiet) {
            Event e;
            while (in_time() && m_backend->next_event(e, false)) {
                last = clock_type::now();
                if (e.type == EventType::focus_gained) {
                    ++gains;
                    m_backend->raise(e.window);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return gains;
    }

    std::unique_ptr<display::Backend> m_backend;
};
TEST_F(Activation, LateNoticesOfEarlierRequestsDoNotBounceTheKeyboard) {
    NativeId first = open("First", 20), second = open("Second", 200);
    follow_the_desktop(std::chrono::milliseconds(100), std::chrono::seconds(2));
    // Requests faster than the desktop answers them: the notices of the
    // earlier ones are still on their way when the last one is made.
    for (int round = 0; round < 3; ++round) {
        m_backend->raise(first);
        m_backend->raise(second);
    }
    int gains = follow_the_desktop(std::chrono::milliseconds(300), std::chrono::seconds(3));
    EXPECT_LE(gains, 8) << "the keyboard went back and forth";
    EXPECT_EQ(x_focus(second), x_window(second)) << "the last request holds";
}

}  // namespace
