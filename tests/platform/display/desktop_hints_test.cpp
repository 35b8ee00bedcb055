// What the desktop learns of the program's windows beyond their frames: a
// window is modal while its owner is disabled, whenever that happens, the
// icon comes in every size drawn for it, and the program, idle, never wakes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "desktop.h"
#include "platform/display/backend.h"
#include "platform/display/sdl_backend.h"

namespace {

using testing_x::Desktop;
using testing_x::ScopedEnv;

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

::Window x11_window(display::NativeId id) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_GetWindowWMInfo(SDL_GetWindowFromID(id), &info);
    return info.info.x11.window;
}

// The SDL backend on its own desktop, bare or with a window manager.
class SdlHints : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        std::string missing = testing_x::desktop_missing();
        if (!missing.empty()) GTEST_SKIP() << missing;
        desktop = std::make_unique<Desktop>(testing_x::XvfbScreen{}, GetParam());
        ASSERT_EQ(desktop->problem(), "");
        env.emplace_back(new ScopedEnv("DISPLAY", desktop->display()));
        env.emplace_back(new ScopedEnv("SDL_VIDEODRIVER", std::string("x11")));
        env.emplace_back(new ScopedEnv("PELLIX_ZOOM", std::string("1")));
        std::string error;
        backend = display::make_sdl_backend(error);
        ASSERT_TRUE(backend) << error;
    }
    void TearDown() override {
        backend.reset();  // the windows go before the server does
        desktop.reset();
        env.clear();
    }
    display::NativeId open(const char* title, display::NativeId owner) {
        display::WindowSpec spec;
        spec.title = title;
        spec.x = 60;
        spec.y = 50;
        spec.width = 160;
        spec.height = 100;
        spec.dialog = owner != 0;
        spec.system_menu = true;
        spec.owner = owner;
        return backend->create_window(spec);
    }
    bool modal(display::NativeId id) const {
        return has(desktop->atoms(x11_window(id), "_NET_WM_STATE"), "_NET_WM_STATE_MODAL");
    }
    // Keeps SDL reading its connection while the desktop answers.
    bool wait_for(const std::function<bool()>& condition) {
        return Desktop::wait_until([&] {
            display::Event e;
            while (backend->next_event(e, false)) {
            }
            return condition();
        });
    }

    std::unique_ptr<Desktop> desktop;
    std::vector<std::unique_ptr<ScopedEnv>> env;
    std::unique_ptr<display::Backend> backend;
};

// Modal follows the owner's disabled state, whoever disabled it and when:
// before the owned window is mapped (the property) and after (asked of the
// window manager), and it goes when the owner is enabled again.
TEST_P(SdlHints, AWindowIsModalWhileItsOwnerIsDisabled) {
    display::NativeId owner = open("owner", 0);
    display::NativeId early = open("early", owner);
    backend->show(owner, display::ShowState::normal);
    backend->set_enabled(owner, false);
    EXPECT_TRUE(modal(early)) << "not modal before it is mapped";
    backend->show(early, display::ShowState::normal);
    ASSERT_TRUE(wait_for([&] { return desktop->viewable(x11_window(early)); }));
    EXPECT_TRUE(wait_for([&] { return modal(early); })) << "the window manager lost the modal state";
    EXPECT_FALSE(modal(owner));

    backend->set_enabled(owner, true);
    EXPECT_TRUE(wait_for([&] { return !modal(early); })) << "still modal with its owner enabled";

    display::NativeId late = open("late", owner);
    backend->show(late, display::ShowState::normal);
    ASSERT_TRUE(wait_for([&] { return desktop->viewable(x11_window(late)); }));
    EXPECT_FALSE(modal(late));
    backend->set_enabled(owner, false);
    EXPECT_TRUE(wait_for([&] { return modal(late) && modal(early); })) << "not modal once mapped";
    backend->set_enabled(owner, true);
    EXPECT_TRUE(wait_for([&] { return !modal(late) && !modal(early); }));
}

INSTANTIATE_TEST_SUITE_P(Desktop, SdlHints, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WindowManager" : "Bare";
                         });

class ProgramIcon : public testing_x::VorleOnDesktop {};

// The desktop is offered the icon at 16, 32 and 48 pixels; the 16 is the
// die drawn for that size, and the 48 is that one tripled, not the 32 shrunk
// or grown.
TEST_F(ProgramIcon, EverySizeThatWasDrawnGoesToTheDesktop) {
    std::vector<long> icon = desktop->numbers(main.id, "_NET_WM_ICON");
    std::map<long, std::vector<uint32_t>> sizes;
    for (size_t at = 0; at + 2 <= icon.size();) {
        long width = icon[at], height = icon[at + 1];
        ASSERT_EQ(width, height);
        ASSERT_LE(at + 2 + width * height, icon.size()) << "a cut-off image";
        std::vector<uint32_t>& pixels = sizes[width];
        for (long i = 0; i < width * height; ++i) pixels.push_back(static_cast<uint32_t>(icon[at + 2 + i]));
        at += 2 + width * height;
    }
    std::vector<long> found;
    for (const auto& size : sizes) found.push_back(size.first);
    ASSERT_EQ(found, (std::vector<long>{16, 32, 48}));
    const std::vector<uint32_t>&small = sizes[16], &large = sizes[48];
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(large[y * 48 + x], small[(y / 3) * 16 + x / 3]) << "at " << x << "," << y;
    EXPECT_EQ(small[0] >> 24, 0u) << "the corner shows the desktop";
    EXPECT_EQ(small[2], 0xFF000000u) << "the die's black outline";
    expect_ctrl_x_ends_the_program();
}

// The program's count of times it went to sleep and was woken again.
long voluntary_switches(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

class IdleProgram : public testing_x::VorleOnDesktop {};

// Left alone, the program sleeps until the X server has something for it:
// once its window has settled, not one wake-up in five seconds. This counts
// wake-ups, it does not time anything; a busy machine only delays the end.
TEST_F(IdleProgram, NeverWakesWhileNothingHappens) {
    pid_t pid = program->pid();
    ASSERT_GE(voluntary_switches(pid), 0) << "no /proc status for the program";
    // Settled: a whole second without a wake-up (the first paint and the
    // desktop's answers to a new window come in a burst).
    using clock = std::chrono::steady_clock;
    const auto give_up = clock::now() + std::chrono::seconds(30);
    long last = voluntary_switches(pid);
    auto quiet_since = clock::now();
    while (clock::now() - quiet_since < std::chrono::seconds(1) && clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        long now = voluntary_switches(pid);
        if (now != last) {
            last = now;
            quiet_since = clock::now();
        }
    }
    ASSERT_LT(clock::now(), give_up) << "the program never stops waking";
    long start = voluntary_switches(pid);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    EXPECT_EQ(voluntary_switches(pid) - start, 0) << "wake-ups of an idle program in five seconds";
    expect_ctrl_x_ends_the_program();
}

}  // namespace
