// The program's windows as the window manager sees them: their type, owner
// and frame functions read from their properties, dialogs that go away and
// come back with their owner, and window states that survive any number of
// minimise and restore rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "desktop.h"

namespace {

using testing_x::Desktop;
using testing_x::ScreenWindow;

void give_it_time() { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The Motif hints' functions and decorations that matter here.
enum : long { func_resize = 2, func_move = 4, func_minimize = 8, func_maximize = 16, func_close = 32 };
enum : long { deco_menu = 16, deco_minimize = 32, deco_maximize = 64 };

struct Motif {
    long functions = -1, decorations = -1;
};

Motif motif_of(const Desktop& desktop, ::Window w) {
    std::vector<long> hints = desktop.numbers(w, "_MOTIF_WM_HINTS");
    if (hints.size() < 3) return {};
    return Motif{hints[1], hints[2]};
}

struct DialogCase {
    const char* name;
    const char* title;  // "": the main window's title, as a message box has
    std::function<void(const Desktop&)> open;
    const char* close;  // the key that closes it without doing anything
    long functions;     // what its frame offers
};

void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

class DesktopDialogHints : public testing_x::VorleOnDesktop,
                           public ::testing::WithParamInterface<std::tuple<DialogCase, bool>> {
protected:
    bool window_manager() const override { return std::get<1>(GetParam()); }
};

// Set before the window is mapped, so whatever the window manager: a dialog
// is a dialog, transient for and modal to the main window, and its frame
// can move and close it, nothing else (a Yes/No message box, whose Close is
// grey, only move); the main window, disabled meanwhile, offers nothing.
TEST_P(DesktopDialogHints, DialogsAreDialogsToTheWindowManager) {
    EXPECT_EQ(desktop->atoms(main.id, "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_NORMAL"});
    Motif normal = motif_of(*desktop, main.id);
    for (long f : {func_resize, func_move, func_minimize, func_maximize, func_close})
        EXPECT_TRUE(normal.functions & f) << "the main window lacks function " << f;
    EXPECT_TRUE((normal.decorations & deco_minimize) && (normal.decorations & deco_maximize));
    EXPECT_FALSE(has(desktop->atoms(main.id, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"));

    const DialogCase& c = std::get<0>(GetParam());
    const std::string title = *c.title ? c.title : main_title;
    c.open(*desktop);
    ScreenWindow dialog = desktop->wait_for_window(title, 15000, main.id);
    ASSERT_NE(dialog.id, 0u) << "no " << title;
    EXPECT_EQ(desktop->atoms(dialog.id, "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    EXPECT_EQ(desktop->numbers(dialog.id, "WM_TRANSIENT_FOR"), std::vector<long>{static_cast<long>(main.id)});
    EXPECT_TRUE(has(desktop->atoms(dialog.id, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"));
    Motif modal = motif_of(*desktop, dialog.id);
    EXPECT_EQ(modal.functions, c.functions);
    EXPECT_FALSE(modal.decorations & (deco_minimize | deco_maximize));
    EXPECT_TRUE(modal.decorations & deco_menu) << "the system menu's box, even with its Close grey";
    EXPECT_EQ(motif_of(*desktop, main.id).functions, 0) << "the disabled main window still offers functions";
    if (desktop->has_window_manager()) {
        std::vector<std::string> allowed = desktop->atoms(dialog.id, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_FALSE(has(allowed, "_NET_WM_ACTION_MAXIMIZE_VERT") || has(allowed, "_NET_WM_ACTION_RESIZE"));
    }

    desktop->key(c.close);
    ASSERT_TRUE(Desktop::wait_until([&] { return !desktop->window(title, main.id); }))
        << c.close << " left " << title << " open";
    EXPECT_TRUE(Desktop::wait_until([&] { return motif_of(*desktop, main.id).functions == normal.functions; }))
        << "the main window's frame stayed disabled";
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == main.id; }));
    expect_ctrl_x_ends_the_program();
}

// Saving over an existing file asks first, in a message box.
void save_results_twice(const Desktop& d) {
    d.key("alt+r");
    d.wait_for_window("Run Test");
    d.key("Return");
    Desktop::wait_until([&] { return !d.window("Run Test"); });
    for (int time = 0; time < 2; ++time) {
        d.key("alt+f");
        d.key("a");
        d.wait_for_window("File Save as");
        d.type("replaced");
        d.key("Return");
        if (time == 0) Desktop::wait_until([&] { return !d.window("File Save as"); });
    }
}

const DialogCase dialog_cases[] = {
    {"RunTest", "Run Test", [](const Desktop& d) { d.key("alt+r"); }, "Escape", func_move | func_close},
    {"FileOpen", "File Open",
     [](const Desktop& d) {
         d.key("alt+f");
         d.key("o");
     },
     "Escape", func_move | func_close},
    {"AboutBox", "Help About",
     [](const Desktop& d) {
         d.key("alt+h");
         d.key("a");
     },
     "Return", func_move | func_close},
    {"MessageBox", "", save_results_twice, "n", func_move},
};

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopDialogHints,
                         ::testing::Combine(::testing::ValuesIn(dialog_cases), ::testing::Values(false, true)),
                         [](const ::testing::TestParamInfo<std::tuple<DialogCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_WindowManager" : "_Bare");
                         });

// What only a window manager does: minimise and maximise.
class UnderWindowManager : public testing_x::VorleOnDesktop {
protected:
    bool window_manager() const override { return true; }

    bool maximized(::Window w) const {
        std::vector<std::string> state = desktop->atoms(w, "_NET_WM_STATE");
        return has(state, "_NET_WM_STATE_MAXIMIZED_VERT") && has(state, "_NET_WM_STATE_MAXIMIZED_HORZ");
    }
    // Minimises `w` by the desktop and brings the main window back as a
    // taskbar would; returns false when either step did not happen.
    bool minimize_and_restore(::Window w) const {
        desktop->minimize(w);
        if (!Desktop::wait_until([&] { return !desktop->viewable(main.id); })) return false;
        give_it_time();
        desktop->activate(main.id);
        return Desktop::wait_until([&] { return desktop->viewable(main.id); });
    }
    bool same_place(const ScreenWindow& a, const ScreenWindow& b) const {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    std::string place(const ScreenWindow& w) const {
        return std::to_string(w.width) + "x" + std::to_string(w.height) + "+" + std::to_string(w.x) + "+" +
               std::to_string(w.y);
    }
    ScreenWindow now(::Window w) const { return desktop->geometry(w).value_or(ScreenWindow{}); }
    // Maximised as a person sees it, not only in the state: the frame fills
    // the work area and the window its frame. The size and place follow the
    // state in steps, and a size read between them is no one's.
    bool fills_the_screen(::Window w) const {
        return maximized(w) && desktop->settled(w) && same_place(now(desktop->frame_of(w)), desktop->work_area());
    }
};

// Minimising the Run Test dialog puts the program away; bringing the main
// window back brings the dialog back where it was, on the screen, still
// modal and with the keyboard.
TEST_F(UnderWindowManager, ADialogGoesAndComesBackWithItsOwner) {
    desktop->key("alt+r");
    ScreenWindow dialog = desktop->wait_for_window("Run Test");
    ASSERT_NE(dialog.id, 0u);
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == dialog.id; }));
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->settled(dialog.id); })) << "the dialog was never placed";
    ScreenWindow before = now(dialog.id);

    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(minimize_and_restore(dialog.id)) << "round " << round;
        std::optional<ScreenWindow> back;
        ASSERT_TRUE(Desktop::wait_until([&] { return (back = desktop->window("Run Test")).has_value(); }))
            << "round " << round << ": the dialog did not come back with the main window";
        // The window manager may place it in steps; where it ends up counts.
        EXPECT_TRUE(Desktop::wait_until([&] {
            back = desktop->window("Run Test");
            return back && same_place(*back, before);
        })) << "round " << round << ": the dialog came back at " << (back ? place(*back) : "nowhere") << ", not "
            << place(before);
        EXPECT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == back->id; }))
            << "round " << round << ": the dialog does not have the keyboard";
        dialog = *back;
    }
    // Still the modal dialog it was: it takes keys, and then it is gone.
    desktop->key("Return");
    ASSERT_TRUE(Desktop::wait_until([&] { return !desktop->window("Run Test"); }));
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == main.id; }));
    expect_ctrl_x_ends_the_program();
}

// Activating the disabled main window (a taskbar click) activates its dialog.
TEST_F(UnderWindowManager, ActivatingTheDisabledOwnerActivatesItsDialog) {
    desktop->key("alt+r");
    ScreenWindow dialog = desktop->wait_for_window("Run Test");
    ASSERT_NE(dialog.id, 0u);
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == dialog.id; }));
    desktop->activate(main.id);
    give_it_time();
    EXPECT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == dialog.id; }))
        << "the disabled main window kept the keyboard";
    desktop->key("Escape");
    ASSERT_TRUE(Desktop::wait_until([&] { return !desktop->window("Run Test"); }));
    expect_ctrl_x_ends_the_program();
}

// GetWindowRect is the desktop's frame on the screen, each window's own (a
// dialog's has no grip at the bottom): the file dialogs, centred over the
// main window by it, sit in the middle of its frame, where the window
// manager has put it and after it has moved it.
TEST_F(UnderWindowManager, WindowRectIsTheFrameOnTheScreen) {
    for (std::pair<int, int> move_to : {std::pair{-1, -1}, std::pair{230, 170}}) {
        const int x = move_to.first, y = move_to.second;  // plain names: lambdas capture them in C++17
        if (x >= 0) {
            XMoveWindow(desktop->x(), desktop->frame_of(main.id), x, y);
            XSync(desktop->x(), False);
            ASSERT_TRUE(Desktop::wait_until([&] { return now(desktop->frame_of(main.id)).x == x; }));
            give_it_time();
        }
        // openbox takes the grip off the main window's frame once the dialog
        // has disabled it: the dialog is centred over the frame as it was.
        ASSERT_TRUE(Desktop::wait_until([&] { return desktop->settled(main.id); }));
        ScreenWindow owner = now(desktop->frame_of(main.id));
        desktop->key("alt+f");
        desktop->key("o");
        ScreenWindow dialog = desktop->wait_for_window("File Open");
        ASSERT_NE(dialog.id, 0u);
        ASSERT_TRUE(Desktop::wait_until([&] { return desktop->settled(dialog.id); })) << "File Open was never placed";
        ScreenWindow frame = now(desktop->frame_of(dialog.id));
        // The halves truncate alike on both sides: the centres match to the pixel.
        EXPECT_EQ(frame.x + frame.width / 2, owner.x + owner.width / 2) << place(frame) << " over " << place(owner);
        EXPECT_EQ(frame.y + frame.height / 2, owner.y + owner.height / 2) << place(frame) << " over " << place(owner);
        desktop->key("Escape");
        ASSERT_TRUE(Desktop::wait_until([&] { return !desktop->window("File Open"); }));
    }
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == main.id; }));
    expect_ctrl_x_ends_the_program();
}

// Maximised stays maximised across minimise and restore, normal stays
// normal, and neither size nor place moves by a pixel however often.
TEST_F(UnderWindowManager, StatesSurviveMinimiseAndRestore) {
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->settled(main.id); })) << place(now(main.id));
    ScreenWindow normal = now(main.id);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(minimize_and_restore(main.id)) << "round " << round;
        ScreenWindow back;
        EXPECT_TRUE(Desktop::wait_until([&] { return same_place(back = now(main.id), normal); }))
            << "round " << round << ": " << place(normal) << " came back as " << place(back);
    }

    desktop->maximize(main.id, true);
    ASSERT_TRUE(Desktop::wait_until([&] { return maximized(main.id); })) << "the window manager did not maximise";
    ASSERT_TRUE(Desktop::wait_until([&] { return fills_the_screen(main.id); }))
        << place(now(main.id)) << " in the frame " << place(now(desktop->frame_of(main.id))) << " on the work area "
        << place(desktop->work_area());
    const ScreenWindow full = now(main.id);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(minimize_and_restore(main.id)) << "round " << round;
        EXPECT_TRUE(Desktop::wait_until([&] { return fills_the_screen(main.id); }))
            << "round " << round << ": no longer maximised";
        ScreenWindow back;
        EXPECT_TRUE(Desktop::wait_until([&] { return same_place(back = now(main.id), full); }))
            << "round " << round << ": " << place(full) << " came back as " << place(back);
    }

    desktop->maximize(main.id, false);
    ScreenWindow back;
    EXPECT_TRUE(Desktop::wait_until([&] { return same_place(back = now(main.id), normal); }))
        << "unmaximised to " << place(back) << ", not " << place(normal);
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == main.id; }));
    expect_ctrl_x_ends_the_program();
}

}  // namespace

namespace {

class NarrowWindow : public testing_x::VorleOnDesktop, public ::testing::WithParamInterface<bool> {
protected:
    bool window_manager() const override { return GetParam(); }
    // Asks for the size as a person dragging the frame would; returns the
    // window once the window manager has placed it and it is as `done` wants
    // (the program may size it again after the desktop did), or as it is
    // when that never happens.
    ScreenWindow resized_to(int width, int height, const std::function<bool(const ScreenWindow&)>& done) {
        XResizeWindow(desktop->x(), main.id, width, height);
        XSync(desktop->x(), False);
        ScreenWindow now{};
        Desktop::wait_until([&] {
            if (!desktop->settled(main.id)) return false;
            now = desktop->geometry(main.id).value_or(ScreenWindow{});
            return done(now);
        });
        return now;
    }
};

// 120 pixels wide, the bar wraps: Help, at the right of the last row, opens
// with a click; and no person can shrink the window below Windows 3.1's
// minimum tracking size.
TEST_P(NarrowWindow, TheBarWrapsAndTheWindowKeepsItsMinimumSize) {
    ScreenWindow narrow = resized_to(120, 300, [](const ScreenWindow& w) { return w.width == 120; });
    ASSERT_EQ(narrow.width, 120);
    // The bar ends in a black line across the window; in a window this
    // narrow it lies below the first row, once the program has drawn it anew.
    int line = -1;
    ASSERT_TRUE(Desktop::wait_until([&] {
        line = -1;
        for (int y = narrow.y; y < narrow.y + 100 && line < 0; ++y)
            if (desktop->pixels(narrow.x + 2, y, 1, 1).front() == 0) line = y;
        return line > narrow.y + 25;
    })) << "the bar did not wrap: its line is at " << line - narrow.y;
    desktop->click(narrow.right() - 8, line - 8);
    std::optional<ScreenWindow> help;
    EXPECT_TRUE(Desktop::wait_until([&] { return (help = desktop->popup()).has_value(); })) << "Help did not open";
    if (help) {
        EXPECT_GT(help->x, narrow.x + 50) << "a menu opened, not Help's";
        EXPECT_GT(help->y, line - 2) << "the popup does not hang from the wrapped bar";
    }
    desktop->key("Escape");
    desktop->key("Escape");
    ASSERT_TRUE(Desktop::wait_until([&] { return !desktop->popup(); }));

    // Too small, it comes back at the least size the program allows.
    ScreenWindow tiny = resized_to(30, 10, [](const ScreenWindow& w) { return w.width >= 90 && w.width < 120; });
    EXPECT_GE(tiny.width, 90) << "the window shrank to " << tiny.width << " x " << tiny.height;
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == main.id; }));
    expect_ctrl_x_ends_the_program();
}

INSTANTIATE_TEST_SUITE_P(Desktop, NarrowWindow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WindowManager" : "Bare";
                         });

}  // namespace
