// The real program on a private X server, bare or with a window manager
// (openbox), used as a person would: keys and the mouse go through the
// XTEST extension, what the person sees is read back from the screen and
// from the windows' properties.
#pragma once

// GoogleTest first: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "xvfb.h"

namespace testing_x {

// A top-level window on the screen, in screen pixels.
struct ScreenWindow {
    ::Window id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

// The built program, started with the environment changes it is given;
// killed when the object goes if it has not ended by then.
class Program {
public:
    using Env = std::vector<std::pair<std::string, std::optional<std::string>>>;
    // `directory`: where it runs (its File dialogs start there); empty: here.
    explicit Program(const Env& env, const std::string& directory = "");
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // The wait status once the program has ended within `milliseconds`, else -1.
    int wait_for_exit(int milliseconds);
    std::string error_output() const;  // what it wrote to stderr

private:
    pid_t m_pid = -1;
    int m_status = -1;
    std::string m_stderr_path;
};

class Desktop {
public:
    // With `window_manager`, openbox runs on the server; a desktop whose
    // window manager does not start has a problem(), it is not bare.
    explicit Desktop(XvfbScreen screen = {}, bool window_manager = false);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Empty when the desktop works, else why not (for the test to report).
    std::string problem() const { return m_problem; }
    const std::string& display() const { return m_server.display(); }
    Display* x() const { return m_x; }

    bool has_window_manager() const { return m_wm_pid > 0; }
    // Stops the window manager (or lets it go on), as a loaded machine
    // would keep it from running for a while.
    void pause_window_manager(bool paused) const;
    // The X server goes away under the programs on it; the desktop is of
    // no further use.
    void stop_server();

    // The viewable top-level window with this title, or none; under a
    // window manager the program's own window inside the frame.
    std::optional<ScreenWindow> window(const std::string& title, ::Window except = 0) const;
    // The window manager's frame around a top-level window (the window itself without one).
    ::Window frame_of(::Window w) const;
    // Properties: atom names, window ids or numbers; empty when not set.
    std::vector<std::string> atoms(::Window w, const char* property) const;
    std::vector<long> numbers(::Window w, const char* property) const;  // CARDINAL, WINDOW, _MOTIF_WM_HINTS
    // What a taskbar or the frame's buttons ask of the window manager.
    void maximize(::Window w, bool on) const;  // _NET_WM_STATE_MAXIMIZED_VERT and _HORZ
    void minimize(::Window w) const;           // WM_CHANGE_STATE to IconicState
    void activate(::Window w) const;           // _NET_ACTIVE_WINDOW, as a taskbar click
    // The window's geometry on the screen now (its client window's, not the frame's).
    std::optional<ScreenWindow> geometry(::Window w) const;
    bool viewable(::Window w) const;
    // Whether the window manager has finished placing `w`: it sits in its
    // frame where the frame's extents say and fills the rest. A window
    // manager configures the window and its frame in separate requests
    // (openbox grows the window before its frame), so what is read between
    // them is neither the old place nor the new. Without a frame: true.
    bool settled(::Window w) const;
    // The screen less the desktop's panels (_NET_WORKAREA), where a
    // maximised frame goes; the whole screen without a window manager.
    ScreenWindow work_area() const;
    // setxkbmap on this server; false when it failed.
    bool set_layout(const std::string& layout) const;
    // How often the program rang the bell since the last call.
    int bells() const;
    // The viewable menu popup (a window without frame the desktop does not manage).
    std::optional<ScreenWindow> popup() const;
    ::Window keyboard_focus() const;

    // Polls every 20 ms until `condition` holds or `milliseconds` pass.
    static bool wait_until(const std::function<bool()>& condition, int milliseconds = 10000);
    ScreenWindow wait_for_window(const std::string& title, int milliseconds = 15000, ::Window except = 0) const;

    // "Return", "alt+r", "ctrl+x", "shift+End", "altgr+q": X key names with
    // modifiers; altgr is the key right of the space bar.
    void key(const std::string& spec) const;
    void type(const std::string& text) const;  // lower-case letters and digits
    void click(int x, int y) const;
    void move_pointer(int x, int y) const;
    void close_box(::Window w) const;  // what a window manager sends for the close box

    // Colours (0xRRGGBB) of a screen rectangle, row by row.
    std::vector<uint32_t> pixels(int x, int y, int width, int height) const;
    // The runs of `colour` along one screen row from x to x + width.
    std::vector<std::pair<int, int>> runs(int x, int y, int width, uint32_t colour) const;
    // Saves the whole screen as PNG, for a person to look at after a failure.
    bool save_screen(const std::string& path) const;

private:
    void fake_key(KeySym sym, bool press) const;

    void fake_keycode(unsigned code, bool press) const;

    Xvfb m_server;
    Display* m_x = nullptr;
    pid_t m_wm_pid = -1;
    int m_xkb_event = -1;
    std::string m_problem;
    using FakeKey = int (*)(Display*, unsigned, Bool, unsigned long);
    using FakeButton = int (*)(Display*, unsigned, Bool, unsigned long);
    using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
    void* m_xtest = nullptr;
    FakeKey m_fake_key = nullptr;
    FakeButton m_fake_button = nullptr;
    FakeMotion m_fake_motion = nullptr;
};

// The environment that puts the program on `desktop`, zoomed by PELLIX_ZOOM
// when `zoom` is given.
Program::Env on_desktop(const Desktop& desktop, std::optional<std::string> zoom = std::nullopt);

// Empty when the program is built, else the reason to skip.
std::string program_missing();
// Empty when the program is built and Xvfb and XTEST are there, else the reason to skip.
std::string desktop_missing();

// Each test gets its own server and program; the main window is up and
// holds the keyboard, as a person finds it after starting the program.
// After a failure the screen is saved next to the test program.
class VorleOnDesktop : public ::testing::Test {
protected:
    static constexpr uint32_t histogram_blue = 0x0000FF;
    static constexpr const char* main_title = "Pellix example";

    virtual XvfbScreen screen() const { return {}; }
    virtual bool window_manager() const { return false; }
    virtual std::string layout() const { return ""; }  // setxkbmap before the program starts
    std::string directory;  // the program's own, empty at the start, removed afterwards
    virtual std::optional<std::string> zoom() const { return std::nullopt; }
    void SetUp() override;
    void TearDown() override;

    // The histogram's bars near the bottom of the main window.
    std::vector<std::pair<int, int>> bars(const ScreenWindow& w) const;
    // Waits until the number of bars lies from `low` to `high`; returns the last count.
    int wait_for_bars(const ScreenWindow& w, int low, int high) const;
    // Ctrl+X is typed into whatever has the keyboard: the program ends
    // with 0 only if the main window has it.
    void expect_ctrl_x_ends_the_program();

    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<Program> program;
    ScreenWindow main;
};

}  // namespace testing_x
