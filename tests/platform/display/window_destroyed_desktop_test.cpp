// Another program destroys one of the program's X windows (XDestroyWindow
// on a connection of its own, as xdotool windowclose does), with and
// without a window manager, at a zoom of 1 and 2: no X error ends the
// program and no modal loop is left running without its window. A window
// that has a Close goes as that Close takes it; one whose close is refused
// comes back where it was and is used as before.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <ostream>

#include "desktop.h"

namespace {

using testing_x::Desktop;
using testing_x::ScreenWindow;

// Under a window manager or none, and at a zoom of 1 (the native window's
// framebuffer is the program's picture) or 2 (it is a copy).
struct Setting {
    bool window_manager;
    const char* zoom;
};
std::ostream& operator<<(std::ostream& out, const Setting& s) {
    return out << (s.window_manager ? "openbox" : "no window manager") << ", zoom " << s.zoom;
}

class WindowDestroyed : public testing_x::VorleOnDesktop, public ::testing::WithParamInterface<Setting> {
protected:
    bool window_manager() const override { return GetParam().window_manager; }
    std::optional<std::string> zoom() const override { return std::string(GetParam().zoom); }

    void destroy(::Window w) const {
        XDestroyWindow(desktop->x(), w);
        XFlush(desktop->x());
    }
    // The window titled `title` once it is on the screen in a native window
    // other than `gone` (and other than `except`); id 0 when it does not come.
    ScreenWindow wait_for_new(const std::string& title, ::Window gone, ::Window except = 0) const {
        std::optional<ScreenWindow> now;
        Desktop::wait_until([&] {
            now = desktop->window(title, except);
            return now && now->id != gone;
        });
        return now && now->id != gone ? *now : ScreenWindow{};
    }
    bool has_keyboard(::Window w) const {
        return Desktop::wait_until([&] { return desktop->keyboard_focus() == w; });
    }
    static void expect_same_place(const ScreenWindow& now, const ScreenWindow& before) {
        EXPECT_EQ(now.x, before.x);
        EXPECT_EQ(now.y, before.y);
        EXPECT_EQ(now.width, before.width);
        EXPECT_EQ(now.height, before.height);
    }
    off_t file_size(const std::string& path) const {
        struct stat st{};
        return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
    }
};

// Save as over an existing file asks "Replace existing"; Yes/No has no
// Close, so the box comes back, and Yes still writes the file.
TEST_P(WindowDestroyed, TheReplaceBoxComesBackAndItsAnswerCounts) {
    const std::string path = directory + "/x.vrl";
    std::ofstream(path) << "old";
    desktop->key("alt+r");
    ScreenWindow run = desktop->wait_for_window("Run Test");
    ASSERT_NE(run.id, 0u);
    ASSERT_TRUE(has_keyboard(run.id));
    desktop->key("Return");
    ASSERT_GT(wait_for_bars(main, 1, 100), 0) << "no test ran";

    desktop->key("alt+f");
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->popup().has_value(); }));
    desktop->key("a");
    ScreenWindow save = desktop->wait_for_window("File Save as");
    ASSERT_NE(save.id, 0u);
    ASSERT_TRUE(has_keyboard(save.id));
    desktop->type("x");
    desktop->key("period");
    desktop->type("vrl");
    desktop->key("Return");
    ScreenWindow box = desktop->wait_for_window(main_title, 15000, main.id);
    ASSERT_NE(box.id, 0u) << "no Replace box";

    destroy(box.id);
    ScreenWindow again = wait_for_new(main_title, box.id, main.id);
    ASSERT_NE(again.id, 0u) << "the Replace box did not come back";
    expect_same_place(again, box);
    ASSERT_TRUE(has_keyboard(again.id)) << "the box came back without the keyboard";
    desktop->key("Return");  // Yes
    EXPECT_TRUE(Desktop::wait_until([&] { return !desktop->window(main_title, main.id); }));
    EXPECT_TRUE(Desktop::wait_until([&] { return file_size(path) == 207; })) << "Yes did not replace the file";
    expect_ctrl_x_ends_the_program();
}

// Run Test's Close is Cancel: the dialog goes, and the main window takes
// input again. The About box takes no Close (only OK ends it): it comes back.
TEST_P(WindowDestroyed, ADialogIsCancelledOrComesBack) {
    desktop->key("alt+r");
    ScreenWindow run = desktop->wait_for_window("Run Test");
    ASSERT_NE(run.id, 0u);
    ASSERT_TRUE(has_keyboard(run.id));
    destroy(run.id);
    // The program gives the main window the keyboard once the dialog has ended.
    ASSERT_TRUE(has_keyboard(main.id)) << "the main window did not get the keyboard back";
    desktop->key("alt+h");
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->popup().has_value(); })) << "the main window's menu is dead";
    EXPECT_FALSE(desktop->window("Run Test")) << "the dialog came back";
    desktop->key("Return");
    ScreenWindow about = desktop->wait_for_window("Help About");
    ASSERT_NE(about.id, 0u);
    destroy(about.id);
    ScreenWindow back = wait_for_new("Help About", about.id);
    ASSERT_NE(back.id, 0u) << "the About box did not come back";
    expect_same_place(back, about);
    ASSERT_TRUE(has_keyboard(back.id));
    desktop->key("Return");
    EXPECT_TRUE(Desktop::wait_until([&] { return !desktop->window("Help About"); })) << "OK did not close it";
    expect_ctrl_x_ends_the_program();
}

// Behind its modal dialog the main window cannot close: it comes back, the
// dialog stays above it with the keyboard, and both work afterwards.
TEST_P(WindowDestroyed, TheMainWindowBehindADialogComesBack) {
    desktop->key("alt+r");
    ScreenWindow run = desktop->wait_for_window("Run Test");
    ASSERT_NE(run.id, 0u);
    ASSERT_TRUE(has_keyboard(run.id));
    destroy(main.id);
    ScreenWindow again = wait_for_new(main_title, main.id);
    ASSERT_NE(again.id, 0u) << "the main window did not come back";
    expect_same_place(again, main);
    EXPECT_TRUE(desktop->window("Run Test"));
    ASSERT_TRUE(has_keyboard(run.id)) << "the dialog lost the keyboard";

    desktop->key("Return");  // OK: the test runs and is drawn in the new window
    EXPECT_TRUE(Desktop::wait_until([&] { return !desktop->window("Run Test"); }));
    EXPECT_GT(wait_for_bars(again, 1, 100), 0) << "no histogram in the main window";
    main = again;
    ASSERT_TRUE(has_keyboard(main.id));
    expect_ctrl_x_ends_the_program();
}

// Destroyed on its own, the main window is closed: the program ends as
// its close box ends it, with 0 and without an X error.
TEST_P(WindowDestroyed, TheMainWindowEndsTheProgram) {
    destroy(main.id);
    int status = program->wait_for_exit(10000);
    ASSERT_NE(status, -1) << "the program is still running";
    ASSERT_TRUE(WIFEXITED(status)) << "the program died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << program->error_output();
    EXPECT_EQ(program->error_output(), "");
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowDestroyed,
                         ::testing::Values(Setting{false, "1"}, Setting{true, "1"}, Setting{true, "2"}),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                             return std::string(info.param.window_manager ? "Openbox" : "Bare") + "Zoom" +
                                    info.param.zoom;
                         });

}  // namespace
