// A private Xvfb for the benchmarks that need a real X server, started
// once per run, with no window manager, and a watching connection of its
// own, as a person's eye would be; the program's SDL backend opened on it;
// and a backend that counts what is presented through it.
#pragma once

// Google Benchmark before this header: Xlib's macros (None, Bool) would
// break its templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/display/backend.h"
#include "platform/display/sdl_backend.h"
#include "platform/test_driver.h"
#include "platform/test_driver/user_hooks.h"
#include "platform/user/windows/window_tree.h"
#include "tests/support/counting_backend.h"

namespace bench {

using testing_support::CountingBackend;

class PrivateScreen {
public:
    PrivateScreen(int width, int height) : m_width(width), m_height(height) {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
                   size.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return;
        m_display = ":" + number;
        m_x = XOpenDisplay(m_display.c_str());
    }
    ~PrivateScreen() {
        if (m_x) XCloseDisplay(m_x);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool ready() const { return m_x != nullptr; }
    bool is(int width, int height) const { return m_width == width && m_height == height; }
    const std::string& display() const { return m_display; }

    // Something other than the black of the bare root at this point.
    bool drawn_at(int x, int y) const {
        XImage* image = XGetImage(m_x, DefaultRootWindow(m_x), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return false;
        bool drawn = (XGetPixel(image, 0, 0) & 0xFFFFFF) != 0;
        XDestroyImage(image);
        return drawn;
    }

private:
    int m_width, m_height;
    pid_t m_pid = -1;
    std::string m_display;
    Display* m_x = nullptr;
};

// The server of the last sdl_backend_open.
inline std::unique_ptr<PrivateScreen>& current_screen() {
    static std::unique_ptr<PrivateScreen> s;
    return s;
}
inline PrivateScreen& private_screen() { return *current_screen(); }

// The program's own SDL backend, counted, on a private server of this
// size, in place of the headless one the other benchmarks leave behind;
// null without Xvfb.
inline CountingBackend* sdl_backend_open(int width = 1920, int height = 1080) {
    static CountingBackend* open = nullptr;
    auto& screen = current_screen();
    if (open && screen && screen->is(width, height) && display::has_backend() && &display::backend() == open)
        return open;
    test_driver::reset();  // no windows of other benchmarks left, and SDL closed before its server goes
    open = nullptr;
    if (!screen || !screen->is(width, height)) {
        screen.reset();
        screen = std::make_unique<PrivateScreen>(width, height);
    }
    if (!screen->ready()) return nullptr;
    setenv("DISPLAY", screen->display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("PELLIX_ZOOM", "1", 1);
    std::string error;
    std::unique_ptr<display::Backend> sdl = display::make_sdl_backend(error);
    if (!sdl) return nullptr;
    user::reset_all();
    auto counting = std::make_unique<CountingBackend>(std::move(sdl));
    open = counting.get();
    display::set_backend(std::move(counting));
    return open;
}

// Until `deadline`: true while there is time left.
inline bool before(std::chrono::steady_clock::time_point deadline) {
    return std::chrono::steady_clock::now() < deadline;
}

}  // namespace bench
