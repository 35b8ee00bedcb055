// A native window another program destroys the moment the window manager
// has framed it: the backend has not read the frame's size yet (the window
// is gone before it could ask), and the new window in its place still comes
// back where the old one was, not lower by the caption.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop.h"
#include "platform/display/backend.h"
#include "platform/display/sdl_backend.h"

namespace {

using display::Event;
using display::EventType;
using display::NativeId;
using testing_x::Desktop;
using testing_x::ScreenWindow;

::Window x_window_of(NativeId id) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(SDL_GetWindowFromID(id), &info) ? info.info.x11.window : 0;
}

class RenewedUnderAWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_x::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed";
        desktop = std::make_unique<Desktop>(testing_x::XvfbScreen{}, true);
        ASSERT_EQ(desktop->problem(), "");
        env.emplace_back(new testing_x::ScopedEnv("DISPLAY", desktop->display()));
        env.emplace_back(new testing_x::ScopedEnv("SDL_VIDEODRIVER", std::string("x11")));
        std::string error;
        backend = display::make_sdl_backend(error);
        ASSERT_TRUE(backend) << error;
    }
    void TearDown() override {
        backend.reset();  // its windows go before the server does
        desktop.reset();
        env.clear();
    }

    NativeId open(const char* title, NativeId owner) {
        display::WindowSpec spec;
        spec.title = title;
        spec.x = 200;
        spec.y = 150;
        spec.width = 160;
        spec.height = 90;
        spec.dialog = owner != 0;
        spec.owner = owner;
        spec.system_menu = true;
        return backend->create_window(spec);
    }
    // Reads the backend's events until `condition` holds for one of them.
    bool wait_for_event(const std::function<bool(const Event&)>& condition) {
        return Desktop::wait_until([&] {
            Event e;
            while (backend->next_event(e, false))
                if (condition(e)) return true;
            return false;
        });
    }

    std::unique_ptr<Desktop> desktop;
    std::vector<std::unique_ptr<testing_x::ScopedEnv>> env;
    std::unique_ptr<display::Backend> backend;
};

TEST_F(RenewedUnderAWindowManager, ComesBackWhereItWasBeforeItsFrameWasRead) {
    // One window framed and its frame read, as the main window is when a box opens.
    NativeId main = open("main", 0);
    ASSERT_NE(main, 0u);
    backend->show(main, display::ShowState::normal);
    ASSERT_TRUE(Desktop::wait_until([&] {
        Event e;
        while (backend->next_event(e, false)) {
        }
        return backend->window_frame(main, false).caption > 0 && desktop->viewable(x_window_of(main));
    })) << "the window manager never framed the main window";

    // The box is framed and on the screen; before the backend reads another
    // event, another program destroys it.
    NativeId box = open("box", main);
    ASSERT_NE(box, 0u);
    backend->show(box, display::ShowState::normal);
    const ::Window old = x_window_of(box);
    std::optional<ScreenWindow> before;
    ASSERT_TRUE(Desktop::wait_until([&] { return (before = desktop->geometry(old)).has_value(); }));
    XDestroyWindow(desktop->x(), old);
    XSync(desktop->x(), False);

    ASSERT_TRUE(wait_for_event([&](const Event& e) { return e.type == EventType::lost && e.window == box; }))
        << "no word of the lost window";
    backend->show(box, display::ShowState::normal);
    // The window keeps its id; the native window under it is a new one.
    ScreenWindow after = desktop->wait_for_window("box", 10000, old);
    ASSERT_NE(after.id, 0u) << "the new window never came on the screen";
    EXPECT_EQ(after.x, before->x);
    EXPECT_EQ(after.y, before->y);
}

}  // namespace
