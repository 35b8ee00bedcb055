// The SDL backend's dealings with an X desktop that has no window manager:
// who holds the keyboard, a window the desktop minimised, the icon's mask,
// and the zoom taken from the desktop's DPI.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/sdl_backend.h"
#include "xvfb.h"

namespace {

using display::Event;
using display::EventType;
using testing_x::ScopedEnv;

SDL_SysWMinfo x11_of(display::NativeId id) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_GetWindowWMInfo(SDL_GetWindowFromID(id), &info);
    return info;
}

class SdlDesktop : public testing_x::XvfbSuite<::testing::Test> {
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

    display::NativeId open(const char* title, display::NativeId owner = 0, bool popup = false) {
        display::WindowSpec spec;
        spec.title = title;
        spec.x = 40;
        spec.y = 30;
        spec.width = 120;
        spec.height = 90;
        spec.dialog = owner != 0 && !popup;
        spec.popup = popup;
        spec.owner = owner;
        display::NativeId id = m_backend->create_window(spec);
        EXPECT_NE(id, 0u) << title;
        return id;
    }

    // Reads events for a while, returning them all.
    std::vector<Event> pump(int milliseconds) {
        std::vector<Event> events;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        Event e;
        while (std::chrono::steady_clock::now() < end) {
            while (m_backend->next_event(e, false)) events.push_back(e);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return events;
    }
    // Reads events until `done` holds, as long as a loaded server may take
    // to act; the events read go to `seen`.
    bool pump_until(const std::function<bool()>& done, std::vector<Event>* seen = nullptr) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        Event e;
        for (;;) {
            while (m_backend->next_event(e, false))
                if (seen) seen->push_back(e);
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The X server's keyboard focus, as one of our ids (0: none of them).
    display::NativeId keyboard(std::initializer_list<display::NativeId> ids) {
        SDL_SysWMinfo any = x11_of(*ids.begin());
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(any.info.x11.display, &focus, &revert);
        for (display::NativeId id : ids)
            if (x11_of(id).info.x11.window == focus) return id;
        return 0;
    }
    // Reads events until the server's keyboard is at `id` and the backend
    // has reported so: what it does next depends on what it reported.
    bool pump_until_keyboard(display::NativeId id, std::initializer_list<display::NativeId> ids) {
        std::vector<Event> seen;
        return pump_until(
            [&] {
                return keyboard(ids) == id && std::any_of(seen.begin(), seen.end(), [&](const Event& e) {
                           return e.type == EventType::focus_gained && e.window == id;
                       });
            },
            &seen);
    }

    std::unique_ptr<display::Backend> m_backend;
};
bool any_focus_event(const std::vector<Event>& events) {
    for (const Event& e : events)
        if (e.type == EventType::focus_gained || e.type == EventType::focus_lost) return true;
    return false;
}

// A menu popup never takes the keyboard from the window whose menu it is,
// and the program hears of no change of focus while it is open.
TEST_F(SdlDesktop, MenuPopupLeavesTheKeyboardWithItsOwner) {
    display::NativeId main = open("main");
    m_backend->show(main, display::ShowState::normal);
    ASSERT_TRUE(pump_until_keyboard(main, {main})) << "the new window never got the keyboard";

    display::NativeId popup = open("", main, true);
    m_backend->show(popup, display::ShowState::normal);
    EXPECT_TRUE(SDL_GetWindowFlags(SDL_GetWindowFromID(popup)) & SDL_WINDOW_SHOWN);
    std::vector<Event> while_open = pump(150);
    EXPECT_EQ(keyboard({main, popup}), main);
    EXPECT_FALSE(any_focus_event(while_open));

    m_backend->destroy_window(popup);
    EXPECT_FALSE(any_focus_event(pump(100)));
    EXPECT_EQ(keyboard({main}), main);
}

// SDL gives a new window the keyboard; X would leave it with no window when
// that one goes. It goes back to the owner instead, and to whatever USER raises.
TEST_F(SdlDesktop, KeyboardGoesBackWhenAWindowGoes) {
    const struct {
        const char* what;
        bool destroy;  // else hidden
    } cases[] = {{"dialog destroyed", true}, {"dialog hidden", false}};
    for (const auto& c : cases) {
        display::NativeId main = open("main");
        m_backend->show(main, display::ShowState::normal);
        ASSERT_TRUE(pump_until_keyboard(main, {main})) << c.what;
        display::NativeId dialog = open("dialog", main);
        m_backend->show(dialog, display::ShowState::normal);
        ASSERT_TRUE(pump_until_keyboard(dialog, {main, dialog})) << c.what;
        if (c.destroy)
            m_backend->destroy_window(dialog);
        else
            m_backend->show(dialog, display::ShowState::hidden);
        EXPECT_TRUE(pump_until_keyboard(main, {main})) << c.what << ": the keyboard went nowhere";
        if (!c.destroy) m_backend->destroy_window(dialog);
        m_backend->destroy_window(main);
    }

    display::NativeId first = open("first");
    display::NativeId second = open("second");
    m_backend->show(first, display::ShowState::normal);
    m_backend->show(second, display::ShowState::normal);
    ASSERT_TRUE(pump_until_keyboard(second, {first, second}));
    m_backend->raise(first);
    EXPECT_TRUE(pump_until_keyboard(first, {first, second})) << "the raised window has no keyboard";
}

// A desktop minimises a window by unmapping it; USER, told so, shows it
// minimised, which must not map it again. Mapped back, it is restored.
TEST_F(SdlDesktop, WindowTheDesktopMinimisedStaysMinimised) {
    display::NativeId id = open("main");
    m_backend->show(id, display::ShowState::normal);
    pump(100);
    SDL_SysWMinfo x = x11_of(id);
    auto map_state = [&] {
        XWindowAttributes a;
        XGetWindowAttributes(x.info.x11.display, x.info.x11.window, &a);
        return a.map_state;
    };
    XUnmapWindow(x.info.x11.display, x.info.x11.window);
    XFlush(x.info.x11.display);
    std::vector<Event> seen;
    auto heard = [&](EventType type) {
        return std::any_of(seen.begin(), seen.end(), [&](const Event& e) { return e.type == type && e.window == id; });
    };
    ASSERT_TRUE(pump_until([&] { return heard(EventType::minimized); }, &seen));

    m_backend->show(id, display::ShowState::minimized);
    pump(100);
    EXPECT_EQ(map_state(), IsUnmapped);

    XMapWindow(x.info.x11.display, x.info.x11.window);
    XFlush(x.info.x11.display);
    seen.clear();
    EXPECT_TRUE(pump_until([&] { return heard(EventType::restored); }, &seen));
    m_backend->show(id, display::ShowState::normal);
    EXPECT_EQ(map_state(), IsViewable);
}

// _NET_WM_ICON holds ARGB pixels after its width and height.
std::vector<unsigned long> icon_property(display::NativeId id) {
    SDL_SysWMinfo x = x11_of(id);
    Display* d = x.info.x11.display;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> pixels;
    if (XGetWindowProperty(d, x.info.x11.window, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 16, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data) {
        auto* longs = reinterpret_cast<unsigned long*>(data);
        pixels.assign(longs, longs + count);
        XFree(data);
    }
    return pixels;
}

TEST_F(SdlDesktop, IconIsTransparentWhereItsMaskIsSet) {
    gdi::Surface picture(32, 32, 0x00FF0000);
    gdi::Surface mask(32, 32, 0);
    for (int x = 0; x < 32; ++x) mask.set_pixel(x, 0, 0xFFFFFF);  // the top row shows the desktop
    const struct {
        const char* what;
        const gdi::Surface* mask;
        unsigned long top, below;
    } cases[] = {
        {"masked", &mask, 0x00000000, 0xFFFF0000},
        {"without a mask", nullptr, 0xFFFF0000, 0xFFFF0000},
    };
    for (const auto& c : cases) {
        display::WindowSpec spec;
        spec.title = c.what;
        spec.width = 50;
        spec.height = 40;
        spec.icon = &picture;
        spec.icon_mask = c.mask;
        display::NativeId id = m_backend->create_window(spec);
        std::vector<unsigned long> icon = icon_property(id);
        ASSERT_GE(icon.size(), 2u + 32 * 32) << c.what;
        EXPECT_EQ(icon[0], 32u);
        EXPECT_EQ(icon[1], 32u);
        EXPECT_EQ(icon[2 + 5] & 0xFFFFFFFF, c.top) << c.what;
        EXPECT_EQ(icon[2 + 32 * 20 + 5] & 0xFFFFFFFF, c.below) << c.what;
        m_backend->destroy_window(id);
    }
}

// Without PELLIX_ZOOM the zoom follows the desktop: its Xft.dpi setting when
// it has one, else the X screen's DPI (SDL measures none on Xvfb).
TEST(SdlDesktopDpi, ZoomFollowsTheDesktopsDpi) {
    if (!testing_x::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed";
    const struct {
        const char* what;
        int screen_dpi;
        const char* xft_dpi;  // null: not set
        int zoom;
    } cases[] = {
        {"ordinary screen", 96, nullptr, 1},
        {"dense screen", 192, nullptr, 2},
        {"desktop scaled to 192", 96, "192", 2},
        {"desktop not scaled on a dense screen", 192, "96", 1},
        {"just below", 96, "191", 1},
    };
    for (const auto& c : cases) {
        testing_x::Xvfb server({2048, 1536, c.screen_dpi});
        ASSERT_TRUE(server.running()) << server.error();
        if (c.xft_dpi) {
            Display* d = XOpenDisplay(server.display().c_str());
            ASSERT_TRUE(d);
            std::string database = std::string("Xft.antialias:\t1\nXft.dpi:\t") + c.xft_dpi + "\n";
            XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(database.c_str()),
                            static_cast<int>(database.size()));
            XCloseDisplay(d);
        }
        ScopedEnv display("DISPLAY", server.display());
        ScopedEnv driver("SDL_VIDEODRIVER", std::string("x11"));
        ScopedEnv zoom("PELLIX_ZOOM", std::nullopt);
        std::string error;
        std::unique_ptr<display::Backend> backend = display::make_sdl_backend(error);
        ASSERT_TRUE(backend) << error;
        display::WindowSpec spec;
        spec.width = 64;
        spec.height = 48;
        display::NativeId id = backend->create_window(spec);
        int w = 0, h = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(id), &w, &h);
        EXPECT_EQ(w, 64 * c.zoom) << c.what;
        EXPECT_EQ(h, 48 * c.zoom) << c.what;
        backend.reset();  // before the server goes
    }
}

}  // namespace
