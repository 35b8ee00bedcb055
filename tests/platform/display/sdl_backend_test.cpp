// The SDL backend on a real (virtual) X server: native windows, pixels
// presented with and without zoom, and SDL events turned into ours.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/sdl_backend.h"
#include "platform/win16.h"
#include "xvfb.h"

namespace {

using display::Event;
using display::EventType;

class SdlBackendTest : public testing_x::XvfbSuite<::testing::Test> {
protected:
    void SetUp() override {
        use_server(zoom());
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        m_backend = display::make_sdl_backend(error);
        ASSERT_TRUE(m_backend) << error;
    }
    void TearDown() override {
        m_backend.reset();  // before the server goes: Xlib exits on a lost connection
        drop_environment();
    }

    virtual std::string zoom() const { return "1"; }

    display::NativeId open(int width, int height, bool shown = false) {
        display::WindowSpec spec;
        spec.title = "Smoke";
        spec.x = 20;
        spec.y = 10;
        spec.width = width;
        spec.height = height;
        spec.resizable = true;
        display::NativeId id = m_backend->create_window(spec);
        EXPECT_NE(id, 0u);
        if (shown) m_backend->show(id, display::ShowState::normal);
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

    // The pixel SDL's framebuffer holds for the native window, as 0x00RRGGBB.
    static uint32_t native_pixel(display::NativeId id, int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(SDL_GetWindowFromID(id));
        if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xDEADBEEF;
        Uint32 raw = 0;
        std::memcpy(&raw, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(raw, s->format, &r, &g, &b);
        return (r << 16) | (g << 8) | b;
    }

    std::unique_ptr<display::Backend> m_backend;
};
class SdlZoomTest : public SdlBackendTest {
    std::string zoom() const override { return "2"; }
};

constexpr uint32_t white = 0xFFFFFF, red = 0xFF0000, blue = 0x0000FF;

TEST_F(SdlBackendTest, WindowLivesAndPresentsItsSurface) {
    gdi::Surface icon(32, 32, 0x00808000);
    display::WindowSpec spec;
    spec.title = "Würfel";
    spec.x = 30;
    spec.y = 40;
    spec.width = 64;
    spec.height = 48;
    spec.resizable = true;
    spec.icon = &icon;
    display::NativeId id = m_backend->create_window(spec);
    ASSERT_NE(id, 0u);
    SDL_Window* native = SDL_GetWindowFromID(id);
    ASSERT_TRUE(native);
    EXPECT_STREQ(SDL_GetWindowTitle(native), "Würfel");
    m_backend->set_title(id, "Pellix example");
    EXPECT_STREQ(SDL_GetWindowTitle(native), "Pellix example");

    m_backend->show(id, display::ShowState::normal);
    EXPECT_TRUE(SDL_GetWindowFlags(native) & SDL_WINDOW_SHOWN);
    gdi::Surface surface(64, 48);
    surface.set_pixel(5, 7, red);
    surface.set_pixel(63, 47, blue);
    m_backend->present(id, surface, 0, 0, 64, 48);
    EXPECT_EQ(native_pixel(id, 5, 7), red);
    EXPECT_EQ(native_pixel(id, 63, 47), blue);
    EXPECT_EQ(native_pixel(id, 6, 7), white);

    // Only the changed part is copied; a rectangle reaching outside is cut.
    surface.set_pixel(5, 7, blue);
    surface.set_pixel(40, 20, red);
    m_backend->present(id, surface, 30, 10, 100, 100);
    EXPECT_EQ(native_pixel(id, 5, 7), red);
    EXPECT_EQ(native_pixel(id, 40, 20), red);
    m_backend->present(id, surface, -10, -10, 5, 5);

    int w = 0, h = 0;
    m_backend->screen_size(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    // A bare X server has no window manager, hence no frame to measure.
    display::FrameMetrics frame = m_backend->frame_metrics();
    EXPECT_EQ(frame.border, 4);
    EXPECT_EQ(frame.caption, 20);
    m_backend->beep();

    bool exposed = false;
    for (const Event& e : pump(300)) exposed |= e.type == EventType::exposed && e.window == id;
    EXPECT_TRUE(exposed);

    m_backend->destroy_window(id);
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
    // A stale id is ignored, as a backend must.
    m_backend->present(id, surface, 0, 0, 64, 48);
    m_backend->set_title(id, "gone");
    m_backend->set_geometry(id, 0, 0, 10, 10);
    m_backend->show(id, display::ShowState::normal);
    m_backend->raise(id);
    m_backend->destroy_window(id);
}

TEST_F(SdlBackendTest, KindsOfWindowBecomeKindsOfNativeWindow) {
    display::NativeId main = open(100, 80);
    const struct {
        const char* what;
        bool resizable, dialog, popup;
        Uint32 set, clear;
    } cases[] = {
        {"main window", true, false, false, SDL_WINDOW_RESIZABLE, SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU},
        {"fixed window", false, false, false, 0, SDL_WINDOW_RESIZABLE},
        {"dialog", true, true, false, 0, SDL_WINDOW_RESIZABLE | SDL_WINDOW_BORDERLESS},
        {"popup menu", false, false, true, SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR,
         SDL_WINDOW_RESIZABLE},
    };
    for (const auto& c : cases) {
        display::WindowSpec spec;
        spec.title = c.what;
        spec.width = 50;
        spec.height = 40;
        spec.resizable = c.resizable;
        spec.dialog = c.dialog;
        spec.popup = c.popup;
        spec.owner = main;
        display::NativeId id = m_backend->create_window(spec);
        ASSERT_NE(id, 0u) << c.what;
        Uint32 flags = SDL_GetWindowFlags(SDL_GetWindowFromID(id));
        EXPECT_EQ(flags & c.set, c.set) << c.what;
        EXPECT_EQ(flags & c.clear, 0u) << c.what;
        m_backend->show(id, display::ShowState::normal);
        m_backend->destroy_window(id);
    }
}

// SDL events pushed into SDL's own queue for a hidden window, which the X
// server leaves alone, so nothing else arrives in between.
struct Translation {
    const char* what;
    SDL_Event sdl;
    EventType type;  // none: nothing comes out
};

SDL_Event window_event(Uint8 kind, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event key_event(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event button_event(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    return e;
}

void set_window(SDL_Event& e, Uint32 id) {
    switch (e.type) {
    case SDL_WINDOWEVENT: e.window.windowID = id; break;
    case SDL_KEYDOWN: case SDL_KEYUP: e.key.windowID = id; break;
    case SDL_TEXTINPUT: e.text.windowID = id; break;
    case SDL_MOUSEMOTION: e.motion.windowID = id; break;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: e.button.windowID = id; break;
    }
}

TEST_F(SdlBackendTest, EventsOfTheDesktopBecomeOurs) {
    display::NativeId id = open(64, 48);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC3\xA4");
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 12;
    motion.motion.y = 34;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;

    const Translation cases[] = {
        {"close box", window_event(SDL_WINDOWEVENT_CLOSE), EventType::close_requested},
        {"minimised", window_event(SDL_WINDOWEVENT_MINIMIZED), EventType::minimized},
        {"maximised", window_event(SDL_WINDOWEVENT_MAXIMIZED), EventType::maximized},
        {"restored", window_event(SDL_WINDOWEVENT_RESTORED), EventType::restored},
        {"focus in", window_event(SDL_WINDOWEVENT_FOCUS_GAINED), EventType::focus_gained},
        {"focus out", window_event(SDL_WINDOWEVENT_FOCUS_LOST), EventType::focus_lost},
        {"exposed", window_event(SDL_WINDOWEVENT_EXPOSED), EventType::exposed},
        {"resized by the user", window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 80, 60), EventType::resized},
        {"our own size coming back", window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 80, 60), EventType::none},
        {"moved", window_event(SDL_WINDOWEVENT_MOVED, 5, 6), EventType::moved},
        {"entered", window_event(SDL_WINDOWEVENT_ENTER), EventType::none},
        {"Ctrl+X", key_event(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_LCTRL), EventType::key_down},
        {"held key repeats", key_event(SDL_KEYDOWN, SDLK_DOWN, SDL_SCANCODE_DOWN, 0, true), EventType::key_down},
        {"key released", key_event(SDL_KEYUP, SDLK_x, SDL_SCANCODE_X, 0), EventType::key_up},
        {"Alt+F4 the desktop let through", key_event(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT),
         EventType::close_requested},
        {"volume key", key_event(SDL_KEYDOWN, SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0), EventType::none},
        {"typed text", text, EventType::text},
        {"mouse moved", motion, EventType::mouse_move},
        {"left press", button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4), EventType::mouse_down},
        {"right release", button_event(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4), EventType::mouse_up},
        {"middle button", button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4), EventType::none},
        {"wheel", wheel, EventType::none},
        {"session ends", quit, EventType::quit},
    };
    for (Translation c : cases) {
        set_window(c.sdl, id);
        ASSERT_EQ(SDL_PushEvent(&c.sdl), 1) << SDL_GetError();
        Event e;
        bool got = m_backend->next_event(e, false);
        EXPECT_EQ(got ? e.type : EventType::none, c.type) << c.what;
        if (got && c.type != EventType::quit) {
            EXPECT_EQ(e.window, id) << c.what;
        }
        Event extra;
        EXPECT_FALSE(m_backend->next_event(extra, false)) << c.what << " gave a second event";
    }

    // The details travel with them.
    const struct {
        SDL_Event sdl;
        int vk, mods, button, clicks;
        bool repeat;
    } details[] = {
        {key_event(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_RCTRL | KMOD_LSHIFT), 'X',
         display::MOD_CTRL | display::MOD_SHIFT, 0, 1, false},
        {key_event(SDL_KEYDOWN, SDLK_DOWN, SDL_SCANCODE_DOWN, 0, true), VK_DOWN, 0, 0, 1, true},
        {button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4, 2), 0, 0, 1, 2, false},
        {button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4, 3), 0, 0, 1, 1, false},  // triple: single again
        {button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 4, 4), 0, 0, 2, 2, false},
    };
    for (auto d : details) {
        set_window(d.sdl, id);
        ASSERT_EQ(SDL_PushEvent(&d.sdl), 1) << SDL_GetError();
        Event e;
        ASSERT_TRUE(m_backend->next_event(e, false));
        EXPECT_EQ(e.vk, d.vk);
        EXPECT_EQ(e.repeat, d.repeat);
        EXPECT_EQ(e.button, d.button);
        EXPECT_EQ(e.clicks, d.clicks);
        if (d.vk) {
            EXPECT_EQ(e.mods, d.mods);
        }
    }
    SDL_Event resize = window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 90, 70);
    set_window(resize, id);
    SDL_PushEvent(&resize);
    Event e;
    ASSERT_TRUE(m_backend->next_event(e, false));
    EXPECT_EQ(e.width, 90);
    EXPECT_EQ(e.height, 70);
    set_window(text, id);
    SDL_PushEvent(&text);
    ASSERT_TRUE(m_backend->next_event(e, false));
    EXPECT_EQ(e.text, "\xC3\xA4");

    // Events still queued for a window that is gone are dropped.
    SDL_Event late = window_event(SDL_WINDOWEVENT_CLOSE);
    set_window(late, id);
    SDL_PushEvent(&late);
    m_backend->destroy_window(id);
    EXPECT_FALSE(m_backend->next_event(e, false));
}

TEST_F(SdlZoomTest, PixelsGrowAndInputShrinks) {
    display::NativeId id = open(64, 48);
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(id), &w, &h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 96);
    m_backend->screen_size(w, h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 384);

    gdi::Surface surface(64, 48);
    surface.set_pixel(5, 7, red);
    surface.set_pixel(63, 47, blue);
    m_backend->present(id, surface, 0, 0, 64, 48);
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(native_pixel(id, 10 + dx, 14 + dy), red);
            EXPECT_EQ(native_pixel(id, 126 + dx, 94 + dy), blue);
        }
    EXPECT_EQ(native_pixel(id, 12, 14), white);
    EXPECT_EQ(native_pixel(id, 9, 15), white);

    // Mouse positions and sizes come back in the program's own pixels;
    // left of the window is -1, not 0.
    SDL_Event press = button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 21, 31);
    SDL_Event outside{};
    outside.type = SDL_MOUSEMOTION;
    outside.motion.x = -1;
    outside.motion.y = 5;
    SDL_Event resize = window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 201, 100);
    for (SDL_Event* p : {&press, &outside, &resize}) {
        set_window(*p, id);
        SDL_PushEvent(p);
    }
    Event e;
    ASSERT_TRUE(m_backend->next_event(e, false));
    EXPECT_EQ(e.x, 10);
    EXPECT_EQ(e.y, 15);
    ASSERT_TRUE(m_backend->next_event(e, false));
    EXPECT_EQ(e.x, -1);
    EXPECT_EQ(e.y, 2);
    ASSERT_TRUE(m_backend->next_event(e, false));
    EXPECT_EQ(e.type, EventType::resized);
    EXPECT_EQ(e.width, 100);
    EXPECT_EQ(e.height, 50);

    m_backend->set_geometry(id, 10, 20, 30, 40);
    SDL_GetWindowSize(SDL_GetWindowFromID(id), &w, &h);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 80);
}

// One real trip through the X server: a key sent to the window arrives as
// the virtual key with its modifier, which is what the end-to-end test of
// the program relies on.
TEST_F(SdlBackendTest, KeysFromTheServerArrive) {
    display::NativeId id = open(64, 48, true);
    pump(100);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GetWindowFromID(id), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* x = info.info.x11.display;
    ::Window xw = info.info.x11.window;
    XSetInputFocus(x, xw, RevertToParent, CurrentTime);
    XSync(x, False);
    pump(100);

    auto send = [&](KeySym sym, bool press, unsigned state) {
        XKeyEvent k{};
        k.type = press ? KeyPress : KeyRelease;
        k.display = x;
        k.window = xw;
        k.root = DefaultRootWindow(x);
        k.time = CurrentTime;
        k.same_screen = True;
        k.state = state;
        k.keycode = XKeysymToKeycode(x, sym);
        XSendEvent(x, xw, True, press ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&k));
    };
    send(XK_Control_L, true, 0);
    send(XK_x, true, ControlMask);
    send(XK_x, false, ControlMask);
    send(XK_Control_L, false, ControlMask);
    XFlush(x);

    bool ctrl_x = false;
    for (const Event& e : pump(500))
        ctrl_x |= e.type == EventType::key_down && e.vk == 'X' && (e.mods & display::MOD_CTRL) && e.window == id;
    EXPECT_TRUE(ctrl_x);
}

}  // namespace

// A request about a window that is already gone on the server (a frame the
// window manager destroyed, a popup that closed under SDL's feet) comes
// back as BadWindow, the keyboard handed to one the window manager just
// unmapped as BadMatch, and the graphics context of a framebuffer made for
// one already gone as BadGC once it is freed. Xlib's default handler makes
// each fatal: the program must shrug them off and go on.
TEST_F(SdlBackendTest, AWindowGoneOnTheServerEndsNothing) {
    display::NativeId id = open(64, 48, true);
    pump(50);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GetWindowFromID(id), &info));
    Display* x = info.info.x11.display;
    ::Window gone = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(x, gone);
    XMapWindow(x, gone);
    ::Window child = 0;
    int rx = 0, ry = 0;
    XTranslateCoordinates(x, gone, DefaultRootWindow(x), 0, 0, &rx, &ry, &child);
    // The keyboard handed to a window that is no longer viewable (BadMatch).
    ::Window hidden = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 8, 8, 0, 0, 0);
    ::Window inside = XCreateSimpleWindow(x, hidden, 0, 0, 4, 4, 0, 0, 0);
    XMapWindow(x, inside);
    XSetInputFocus(x, inside, RevertToNone, CurrentTime);
    XSync(x, False);
    XDestroyWindow(x, hidden);
    // A graphics context made for a window already gone is never made,
    // and freeing it later comes back as BadGC.
    GC never_made = XCreateGC(x, gone, 0, nullptr);
    XSync(x, False);
    XFreeGC(x, never_made);
    XSync(x, False);
    pump(50);
    EXPECT_NE(native_pixel(id, 0, 0), 0xDEADBEEFu) << "the window no longer answers";
}

// Any other protocol error is still Xlib's to report, however many
// backends the run has made.
TEST_F(SdlBackendTest, OtherErrorsStillReachXlibsHandler) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            m_backend.reset();
            std::string error;
            m_backend = display::make_sdl_backend(error);
            display::NativeId id = open(64, 48, true);
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            SDL_GetWindowWMInfo(SDL_GetWindowFromID(id), &info);
            Display* x = info.info.x11.display;
            XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 0, 0, 0, 0, 0);  // a window of no size: BadValue
            XSync(x, False);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "BadValue");
}
