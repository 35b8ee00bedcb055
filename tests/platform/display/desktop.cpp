// Driving the program on a private X server (see desktop.h). XTEST comes
// from libXtst, loaded when there: its events reach the program exactly as
// a person's keys and clicks do, through the server's own focus and pointer.
#include "desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_x {

namespace {

const char* const vorle_binary = PELLIX_BINARY_DIR "/app/vorle";

// Input at a person's pace: the program sees each press and release on its own.
void pace() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

struct Tree {
    ::Window* children = nullptr;
    unsigned count = 0;
    ::Window parent = 0;
    explicit Tree(Display* x) : Tree(x, DefaultRootWindow(x)) {}
    Tree(Display* x, ::Window w) {
        ::Window root;
        if (!XQueryTree(x, w, &root, &parent, &children, &count)) count = 0;
    }
    ~Tree() {
        if (children) XFree(children);
    }
};

std::optional<ScreenWindow> viewable(Display* x, ::Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsViewable) return std::nullopt;
    ScreenWindow s;
    s.id = w;
    ::Window child;
    XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &s.x, &s.y, &child);
    s.width = a.width;
    s.height = a.height;
    return s;
}

bool has_title(Display* x, ::Window w, const std::string& title) {
    char* name = nullptr;
    if (!XFetchName(x, w, &name) || !name) return false;
    bool same = title == name;
    XFree(name);
    return same;
}

// Depth first: under a window manager the program's windows sit in frames.
std::optional<ScreenWindow> find_titled(Display* x, ::Window under, const std::string& title, int depth,
                                        ::Window except) {
    Tree tree(x, under);
    for (unsigned i = 0; i < tree.count; ++i) {
        ::Window w = tree.children[i];
        if (w != except && has_title(x, w, title))
            if (auto found = viewable(x, w)) return found;
        if (depth > 0)
            if (auto found = find_titled(x, w, title, depth - 1, except)) return found;
    }
    return std::nullopt;
}

bool window_manager_named_on_root(Display* x) {
    Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                    &after, &data) == Success &&
                 count == 1;
    if (data) XFree(data);
    return found;
}

}  // namespace

std::string program_missing() {
    return access(vorle_binary, X_OK) == 0 ? "" : std::string(vorle_binary) + " is not built";
}

std::string desktop_missing() {
    if (!program_missing().empty()) return program_missing();
    if (!xvfb_installed()) return "Xvfb is not installed";
    void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
    if (!xtest) return "libXtst is not installed";
    dlclose(xtest);
    return "";
}

Program::Env on_desktop(const Desktop& desktop, std::optional<std::string> zoom) {
    return {{"DISPLAY", desktop.display()},
            {"PELLIX_DISPLAY", std::string("sdl")},
            {"SDL_VIDEODRIVER", std::string("x11")},
            {"PELLIX_ZOOM", zoom}};
}

Program::Program(const Env& env, const std::string& directory) {
    char path[] = "/tmp/vorle-stderr-XXXXXX";
    int err = mkstemp(path);
    if (err < 0) return;
    m_stderr_path = path;
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test killed on timeout leaves no program behind
        for (const auto& [name, value] : env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        dup2(err, 2);
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
        execl(vorle_binary, vorle_binary, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err);
}

Program::~Program() {
    if (m_pid > 0 && m_status == -1) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (!m_stderr_path.empty()) unlink(m_stderr_path.c_str());
}

int Program::wait_for_exit(int milliseconds) {
    if (m_pid <= 0) return -1;
    if (m_status != -1) return m_status;
    Desktop::wait_until(
        [&] {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
            m_status = status;
            return true;
        },
        milliseconds);
    return m_status;
}

std::string Program::error_output() const {
    std::ifstream in(m_stderr_path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Desktop::Desktop(XvfbScreen screen, bool window_manager) : m_server(screen) {
    if (!m_server.running()) {
        m_problem = m_server.error();
        return;
    }
    m_x = XOpenDisplay(m_server.display().c_str());
    if (!m_x) {
        m_problem = "cannot connect to " + m_server.display();
        return;
    }
    // A window may go while we look at it; Xlib's default would exit.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    m_xtest = dlopen("libXtst.so.6", RTLD_NOW);
    if (m_xtest) {
        m_fake_key = reinterpret_cast<FakeKey>(dlsym(m_xtest, "XTestFakeKeyEvent"));
        m_fake_button = reinterpret_cast<FakeButton>(dlsym(m_xtest, "XTestFakeButtonEvent"));
        m_fake_motion = reinterpret_cast<FakeMotion>(dlsym(m_xtest, "XTestFakeMotionEvent"));
    }
    int event_base, error_base, major;
    if (!m_fake_key || !m_fake_button || !m_fake_motion)
        m_problem = "libXtst has no XTEST functions";
    else if (!XQueryExtension(m_x, "XTEST", &major, &event_base, &error_base))
        m_problem = "the X server has no XTEST extension";
    int xkb_error = 0, xkb_major = XkbMajorVersion, xkb_minor = XkbMinorVersion, xkb_opcode = 0;
    if (XkbQueryExtension(m_x, &xkb_opcode, &m_xkb_event, &xkb_error, &xkb_major, &xkb_minor))
        XkbSelectEvents(m_x, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    if (!m_problem.empty() || !window_manager) return;

    m_wm_pid = fork();
    if (m_wm_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setenv("DISPLAY", m_server.display().c_str(), 1);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (m_wm_pid < 0 || !wait_until([&] { return window_manager_named_on_root(m_x); })) {
        m_problem = "the window manager (openbox) did not start; tools/setup installs it";
        return;
    }
    // Named on the root early in its start, it misses windows mapped in the
    // moment after that: it is ready once it frames a window of ours, mapped
    // anew until it does.
    ::Window probe = XCreateSimpleWindow(m_x, DefaultRootWindow(m_x), 0, 0, 10, 10, 0, 0, 0);
    bool framed = false;
    for (int attempt = 0; attempt < 30 && !framed; ++attempt) {
        XUnmapWindow(m_x, probe);
        XMapWindow(m_x, probe);
        XSync(m_x, False);
        framed = wait_until(
            [&] {
                Tree tree(m_x, probe);
                return tree.parent && tree.parent != DefaultRootWindow(m_x);
            },
            300);
    }
    XDestroyWindow(m_x, probe);
    XSync(m_x, False);
    if (!framed) m_problem = "the window manager (openbox) started but manages no window";
}

Desktop::~Desktop() {
    stop_server();
    if (m_xtest) dlclose(m_xtest);
}

void Desktop::pause_window_manager(bool paused) const {
    if (m_wm_pid > 0) kill(m_wm_pid, paused ? SIGSTOP : SIGCONT);
}

void Desktop::stop_server() {
    if (m_wm_pid > 0) {
        kill(m_wm_pid, SIGCONT);  // a stopped one would not end
        kill(m_wm_pid, SIGTERM);
        waitpid(m_wm_pid, nullptr, 0);
        m_wm_pid = -1;
    }
    if (m_x) XCloseDisplay(m_x);
    m_x = nullptr;
    m_server.stop();
}

std::optional<ScreenWindow> Desktop::window(const std::string& title, ::Window except) const {
    return find_titled(m_x, DefaultRootWindow(m_x), title, has_window_manager() ? 3 : 0, except);
}

::Window Desktop::frame_of(::Window w) const {
    for (int depth = 0; w && depth < 8; ++depth) {
        Tree tree(m_x, w);
        if (!tree.parent || tree.parent == DefaultRootWindow(m_x)) return w;
        w = tree.parent;
    }
    return w;
}

std::vector<std::string> Desktop::atoms(::Window w, const char* property) const {
    std::vector<std::string> names;
    for (long atom : numbers(w, property)) {
        char* name = XGetAtomName(m_x, static_cast<Atom>(atom));
        if (name) names.emplace_back(name);
        if (name) XFree(name);
    }
    return names;
}

std::vector<long> Desktop::numbers(::Window w, const char* property) const {
    std::vector<long> out;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_x, w, XInternAtom(m_x, property, False), 0, 1 << 16, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit properties over as longs.
        const long* values = reinterpret_cast<const long*>(data);
        out.assign(values, values + count);
    }
    if (data) XFree(data);
    return out;
}

namespace {
void send_to_root(Display* x, ::Window w, const char* message, long a, long b, long c) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x, message, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = a;
    e.xclient.data.l[1] = b;
    e.xclient.data.l[2] = c;
    e.xclient.data.l[3] = 1;  // from an application, as a taskbar is
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(x, False);
}
}  // namespace

void Desktop::maximize(::Window w, bool on) const {
    send_to_root(m_x, w, "_NET_WM_STATE", on ? 1 : 0,
                 static_cast<long>(XInternAtom(m_x, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                 static_cast<long>(XInternAtom(m_x, "_NET_WM_STATE_MAXIMIZED_HORZ", False)));
}

void Desktop::minimize(::Window w) const { send_to_root(m_x, w, "WM_CHANGE_STATE", IconicState, 0, 0); }

void Desktop::activate(::Window w) const { send_to_root(m_x, w, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0); }

std::optional<ScreenWindow> Desktop::geometry(::Window w) const { return testing_x::viewable(m_x, w); }

bool Desktop::viewable(::Window w) const { return testing_x::viewable(m_x, w).has_value(); }

bool Desktop::settled(::Window w) const {
    const ::Window frame = frame_of(w);
    if (frame == w) return true;
    std::optional<ScreenWindow> inside = geometry(w), around = geometry(frame);
    std::vector<long> extents = numbers(w, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
    if (!inside || !around || extents.size() != 4) return false;
    return inside->x == around->x + extents[0] && inside->y == around->y + extents[2] &&
           inside->width == around->width - extents[0] - extents[1] &&
           inside->height == around->height - extents[2] - extents[3];
}

ScreenWindow Desktop::work_area() const {
    ScreenWindow area;
    area.id = DefaultRootWindow(m_x);
    std::vector<long> desks = numbers(area.id, "_NET_WORKAREA");  // x, y, width, height for each desktop
    if (desks.size() >= 4) {
        area.x = static_cast<int>(desks[0]);
        area.y = static_cast<int>(desks[1]);
        area.width = static_cast<int>(desks[2]);
        area.height = static_cast<int>(desks[3]);
        return area;
    }
    XWindowAttributes root;
    if (XGetWindowAttributes(m_x, area.id, &root)) {
        area.width = root.width;
        area.height = root.height;
    }
    return area;
}

bool Desktop::set_layout(const std::string& layout) const {
    std::string command = "setxkbmap -display " + display() + " " + layout + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

int Desktop::bells() const {
    int rung = 0;
    XSync(m_x, False);
    while (XPending(m_x)) {
        XEvent e;
        XNextEvent(m_x, &e);
        if (m_xkb_event >= 0 && e.type == m_xkb_event &&
            reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbBellNotify)
            ++rung;
    }
    return rung;
}

std::optional<ScreenWindow> Desktop::popup() const {
    Tree tree(m_x);
    for (unsigned i = 0; i < tree.count; ++i) {
        XWindowAttributes a;
        // The window manager keeps tiny windows of its own, some off the screen.
        if (XGetWindowAttributes(m_x, tree.children[i], &a) && a.override_redirect && a.width > 2 && a.height > 2)
            if (auto w = testing_x::viewable(m_x, tree.children[i])) return w;
    }
    return std::nullopt;
}

::Window Desktop::keyboard_focus() const {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_x, &focus, &revert);
    return focus;
}

bool Desktop::wait_until(const std::function<bool()>& condition, int milliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ScreenWindow Desktop::wait_for_window(const std::string& title, int milliseconds, ::Window except) const {
    std::optional<ScreenWindow> found;
    wait_until([&] { return (found = window(title, except)).has_value(); }, milliseconds);
    return found.value_or(ScreenWindow{});
}

namespace {
// A Latin letter or digit that the layout has nowhere (a Russian keyboard
// types Cyrillic on every letter key): the key where a US keyboard has it,
// as a person would press it. Xvfb's keycodes are evdev's.
unsigned us_keycode(KeySym sym) {
    static const char* const rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const unsigned first[] = {10, 24, 38, 52};
    if (sym >= XK_A && sym <= XK_Z) sym += XK_a - XK_A;
    for (int r = 0; r < 4; ++r)
        for (const char* c = rows[r]; *c; ++c)
            if (static_cast<KeySym>(*c) == sym) return first[r] + static_cast<unsigned>(c - rows[r]);
    return 0;
}
}  // namespace

void Desktop::fake_key(KeySym sym, bool press) const {
    unsigned code = XKeysymToKeycode(m_x, sym);
    if (code == 0) code = us_keycode(sym);
    m_fake_key(m_x, code, press ? True : False, CurrentTime);
    XSync(m_x, False);
    pace();
}

void Desktop::fake_keycode(unsigned code, bool press) const {
    m_fake_key(m_x, code, press ? True : False, CurrentTime);
    XSync(m_x, False);
    pace();
}

void Desktop::key(const std::string& spec) const {
    // The right Alt key is keycode 108 on every evdev keyboard, Xvfb's too;
    // the layout decides whether it is Alt or AltGr.
    constexpr unsigned right_alt = 108;
    bool altgr = false;
    std::vector<KeySym> modifiers;
    std::string rest = spec;
    for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus > 0;) {
        std::string name = rest.substr(0, plus);
        rest = rest.substr(plus + 1);
        if (name == "ctrl") modifiers.push_back(XK_Control_L);
        if (name == "alt") modifiers.push_back(XK_Alt_L);
        if (name == "shift") modifiers.push_back(XK_Shift_L);
        if (name == "altgr") altgr = true;
    }
    KeySym sym = XStringToKeysym(rest.c_str());
    for (KeySym m : modifiers) fake_key(m, true);
    if (altgr) fake_keycode(right_alt, true);
    fake_key(sym, true);
    fake_key(sym, false);
    if (altgr) fake_keycode(right_alt, false);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) fake_key(*m, false);
}

void Desktop::type(const std::string& text) const {
    for (char c : text) key(std::string(1, c));
}

void Desktop::move_pointer(int x, int y) const {
    m_fake_motion(m_x, DefaultScreen(m_x), x, y, CurrentTime);
    XSync(m_x, False);
    pace();
}

void Desktop::click(int x, int y) const {
    move_pointer(x, y);
    m_fake_button(m_x, 1, True, CurrentTime);
    XSync(m_x, False);
    pace();
    m_fake_button(m_x, 1, False, CurrentTime);
    XSync(m_x, False);
    pace();
}

void Desktop::close_box(::Window w) const {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(m_x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(m_x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_x, w, False, NoEventMask, &e);
    XSync(m_x, False);
}

std::vector<uint32_t> Desktop::pixels(int x, int y, int width, int height) const {
    std::vector<uint32_t> out;
    XImage* image = XGetImage(m_x, DefaultRootWindow(m_x), x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return out;
    out.reserve(static_cast<size_t>(width) * height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) out.push_back(static_cast<uint32_t>(XGetPixel(image, i, j)) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

std::vector<std::pair<int, int>> Desktop::runs(int x, int y, int width, uint32_t colour) const {
    std::vector<std::pair<int, int>> found;
    std::vector<uint32_t> row = pixels(x, y, width, 1);
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
        if (row[i] != colour) continue;
        if (!found.empty() && found.back().second == x + i)
            found.back().second = x + i + 1;
        else
            found.emplace_back(x + i, x + i + 1);
    }
    return found;
}

bool Desktop::save_screen(const std::string& path) const {
    XWindowAttributes root;
    if (!XGetWindowAttributes(m_x, DefaultRootWindow(m_x), &root)) return false;
    std::vector<uint32_t> all = pixels(0, 0, root.width, root.height);
    if (all.empty()) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, root.width, root.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(root.width) * 3);
        for (int y = 0; y < root.height; ++y) {
            for (int x = 0; x < root.width; ++x) {
                uint32_t p = all[static_cast<size_t>(y) * root.width + x];
                row[x * 3] = static_cast<png_byte>(p >> 16);
                row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
                row[x * 3 + 2] = static_cast<png_byte>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

void VorleOnDesktop::SetUp() {
    std::string missing = desktop_missing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    desktop = std::make_unique<Desktop>(screen(), window_manager());
    ASSERT_EQ(desktop->problem(), "");
    if (!layout().empty()) {
        ASSERT_TRUE(desktop->set_layout(layout())) << "setxkbmap " << layout() << " failed";
    }
    char dir[] = "/tmp/vorle-desktop-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    directory = dir;
    program = std::make_unique<Program>(on_desktop(*desktop, zoom()), directory);
    ASSERT_TRUE(program->started());
    main = desktop->wait_for_window(main_title);
    ASSERT_NE(main.id, 0u) << "no main window; the program said: " << program->error_output();
    // SDL gives the keyboard to the window it maps, a moment after mapping it.
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == main.id; }))
        << "the main window never got the keyboard";
}

void VorleOnDesktop::TearDown() {
    if (HasFailure() && desktop && desktop->x()) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        std::string path = PELLIX_BINARY_DIR "/tests/" + name + ".png";
        if (desktop->save_screen(path)) std::printf("the screen at the failure: %s\n", path.c_str());
        if (program) {
            int status = program->wait_for_exit(0);
            if (status != -1)
                std::printf("the program had ended: %s %d\n", WIFEXITED(status) ? "exit code" : "signal",
                            WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
            std::printf("the program said: %s\n", program->error_output().c_str());
        }
    }
    program.reset();  // the program goes before its server
    desktop.reset();
    if (!directory.empty()) std::system(("rm -rf '" + directory + "'").c_str());
}

std::vector<std::pair<int, int>> VorleOnDesktop::bars(const ScreenWindow& w) const {
    // A few rows up: the bars' bottom edge is rounded and may leave the last row white.
    return desktop->runs(w.x, w.bottom() - 3, w.width, histogram_blue);
}

int VorleOnDesktop::wait_for_bars(const ScreenWindow& w, int low, int high) const {
    int count = 0;
    Desktop::wait_until([&] {
        count = static_cast<int>(bars(w).size());
        return count >= low && count <= high;
    });
    return count;
}

void VorleOnDesktop::expect_ctrl_x_ends_the_program() {
    const ::Window focus = desktop->keyboard_focus();
    desktop->key("ctrl+x");
    int status = program->wait_for_exit(10000);
    ASSERT_NE(status, -1) << "Ctrl+X did not end the program; the keyboard was with window 0x" << std::hex << focus
                          << ", the main window is 0x" << main.id;
    ASSERT_TRUE(WIFEXITED(status)) << "the program died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace testing_x
