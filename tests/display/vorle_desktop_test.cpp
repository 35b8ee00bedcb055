// The built program on a real (virtual) desktop: it opens its main window
// through SDL, and Ctrl+X typed into that window ends it with exit code 0.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "xvfb.h"

namespace {

const char* const vorle_binary = PELLIX_BINARY_DIR "/app/vorle";

// The top-level window titled `title`, or 0. Without a window manager the
// program's windows are children of the root.
::Window find_window(Display* x, const char* title) {
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(x, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0 && XGetWindowAttributes(x, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

void send_key(Display* x, ::Window w, KeySym sym, bool press, unsigned state) {
    XKeyEvent k{};
    k.type = press ? KeyPress : KeyRelease;
    k.display = x;
    k.window = w;
    k.root = DefaultRootWindow(x);
    k.time = CurrentTime;
    k.same_screen = True;
    k.state = state;
    k.keycode = XKeysymToKeycode(x, sym);
    XSendEvent(x, w, True, press ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&k));
}

// Waits up to `seconds` for the child; returns its wait status, or -1.
int wait_for(pid_t pid, int seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

TEST(VorleDesktop, CtrlXClosesTheMainWindow) {
    if (access(vorle_binary, X_OK) != 0) GTEST_SKIP() << vorle_binary << " is not built";
    if (!testing_x::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed";
    testing_x::Xvfb server;
    ASSERT_TRUE(server.running()) << server.error();

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("PELLIX_DISPLAY", "sdl", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("PELLIX_ZOOM");
        execl(vorle_binary, vorle_binary, static_cast<char*>(nullptr));
        _exit(127);
    }

    Display* x = XOpenDisplay(server.display().c_str());
    ASSERT_TRUE(x);
    // A window may go while we look at it; Xlib's default would exit.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    ::Window main = 0;
    for (int tries = 0; tries < 500 && !main; ++tries) {
        main = find_window(x, "Pellix example");
        if (!main) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int status = -1;
    if (main) {
        XSetInputFocus(x, main, RevertToParent, CurrentTime);
        XSync(x, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the focus reaches the program first
        // At a person's pace, one key every 50 ms.
        const struct {
            KeySym sym;
            bool press;
            unsigned state;
        } keys[] = {{XK_Control_L, true, 0}, {XK_x, true, ControlMask}, {XK_x, false, ControlMask},
                    {XK_Control_L, false, ControlMask}};
        for (const auto& k : keys) {
            send_key(x, main, k.sym, k.press, k.state);
            XSync(x, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        status = wait_for(pid, 10);
    }
    XCloseDisplay(x);
    if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(main) << "no window \"Pellix example\" appeared";
    ASSERT_NE(status, -1) << "Ctrl+X did not end the program within 10 s";
    ASSERT_TRUE(WIFEXITED(status)) << "the program died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
