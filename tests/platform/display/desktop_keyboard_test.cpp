// The keyboard as the X server delivers it, on a bare server and under a
// window manager: a key that chooses a menu command or moves to a dialog
// control types nothing, AltGr and accents on other layouts type their
// character, and a character the program's code page lacks types nothing
// and rings the bell.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Something that must not happen has had time to happen.
void give_it_time() { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }

class DesktopKeyboardTest;

struct KeyboardCase {
    const char* name;
    const char* layout;  // setxkbmap before the program starts; "" for the server's (us)
    std::function<void(DesktopKeyboardTest&)> use;
};

void PrintTo(const KeyboardCase& c, std::ostream* out) { *out << c.name; }

class DesktopKeyboardTest : public testing_x::VorleOnDesktop,
                            public ::testing::WithParamInterface<std::tuple<KeyboardCase, bool>> {
public:
    using VorleOnDesktop::desktop;
    using VorleOnDesktop::main;
    using VorleOnDesktop::wait_for_bars;
    bool window_manager() const override { return std::get<1>(GetParam()); }
    std::string layout() const override { return std::get<0>(GetParam()).layout; }

    bool file_appears(const std::string& name) const {
        return Desktop::wait_until([&] { return access((directory + "/" + name).c_str(), F_OK) == 0; });
    }
    bool file_exists(const std::string& name) const { return access((directory + "/" + name).c_str(), F_OK) == 0; }
    // The names in the program's folder, for a failure to show.
    std::string files_written() const {
        std::string names;
        if (DIR* d = opendir(directory.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') names += std::string(names.empty() ? "" : ", ") + e->d_name;
            closedir(d);
        }
        return names.empty() ? "no file" : names;
    }
    bool window_goes(const char* title) const {
        return Desktop::wait_until([&] { return !desktop->window(title); });
    }
    // Opens a dialog from the File menu by its letters and waits until it has the keyboard.
    void file_menu(const char* letter, const char* title) {
        desktop->key("alt+f");
        desktop->key(letter);
        ScreenWindow dialog = desktop->wait_for_window(title);
        ASSERT_NE(dialog.id, 0u) << "Alt+F, " << letter << " opened no " << title;
        ASSERT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == dialog.id; }))
            << title << " never got the keyboard";
    }
    void run_test_dialog() {
        desktop->key("alt+r");
        ScreenWindow dialog = desktop->wait_for_window("Run Test");
        ASSERT_NE(dialog.id, 0u) << "Alt+R opened no Run Test";
        ASSERT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == dialog.id; }));
    }
    // Save as has nothing to save before a test has run.
    void run_a_test() {
        run_test_dialog();
        desktop->key("Return");
        ASSERT_TRUE(window_goes("Run Test"));
        ASSERT_GT(wait_for_bars(main, 1, 100), 0) << "the test did not run";
    }
    void save_as(const std::string& name) {
        run_a_test();
        file_menu("a", "File Save as");
        desktop->type(name);
        desktop->key("Return");
        ASSERT_TRUE(file_appears(name + ".vrl")) << name << ".vrl was not written";
        ASSERT_TRUE(window_goes("File Save as"));
    }
};

const KeyboardCase keyboard_cases[] = {
    {"MenuLetterTypesNothingIntoSaveAs", "",
     [](DesktopKeyboardTest& t) {
         t.save_as("results");
         EXPECT_FALSE(t.file_exists("aresults.vrl"));
     }},
    {"MenuLetterTypesNothingIntoOpen", "",
     [](DesktopKeyboardTest& t) {
         t.save_as("results");
         t.file_menu("o", "File Open");
         t.desktop->type("results");
         t.desktop->key("period");
         t.desktop->type("vrl");
         t.desktop->key("Return");
         // "oresults.vrl" does not exist: the dialog would stay.
         EXPECT_TRUE(t.window_goes("File Open")) << "File Open did not open results.vrl";
     }},
    {"AltLetterMovesToTimesAndTypesNothing", "",
     [](DesktopKeyboardTest& t) {
         t.run_test_dialog();
         t.desktop->key("alt+t");
         t.desktop->type("500");
         t.desktop->key("Return");
         // "t500" is no number: OK would be disabled and the dialog stay.
         EXPECT_TRUE(t.window_goes("Run Test")) << "Times did not take 500";
         EXPECT_GT(t.wait_for_bars(t.main, 1, 100), 0);
     }},
    {"AltGrTypesAtIntoTimesWhichRefusesIt", "de",
     [](DesktopKeyboardTest& t) {
         t.run_test_dialog();
         t.desktop->key("alt+t");
         t.desktop->key("End");
         t.desktop->key("altgr+q");  // "@" on a German keyboard
         t.desktop->key("Return");
         give_it_time();
         ASSERT_TRUE(t.desktop->window("Run Test")) << "the @ was not typed: Enter ran the test";
         t.desktop->key("BackSpace");  // exactly one character came
         t.desktop->key("Return");
         EXPECT_TRUE(t.window_goes("Run Test")) << "more than the @ was typed";
     }},
    {"FrenchAccentIntoSaveAs", "fr",
     [](DesktopKeyboardTest& t) {
         t.run_a_test();
         t.file_menu("a", "File Save as");
         t.desktop->type("r");
         t.desktop->key("eacute");
         t.desktop->type("s");
         t.desktop->key("Return");
         EXPECT_TRUE(t.file_appears("r\xC3\xA9s.vrl")) << "no r\xC3\xA9s.vrl";
     }},
    // A Russian keyboard types Cyrillic on every letter key: the keys still
    // mean their Latin letters for commands, as on Windows. Alt+R opens Run
    // Test, Alt+T moves to Times, Ctrl+C and Ctrl+V copy its 5 into "55",
    // so the test runs 55 times and draws more than five bars; Alt+F and O
    // open File Open; Ctrl+X (at the end) exits.
    {"RussianLayoutKeepsTheCommandKeys", "ru",
     [](DesktopKeyboardTest& t) {
         t.run_test_dialog();
         t.desktop->key("alt+t");
         t.desktop->type("5");
         t.desktop->key("Home");
         t.desktop->key("shift+End");
         t.desktop->key("ctrl+c");
         t.desktop->key("End");
         t.desktop->key("ctrl+v");
         t.desktop->key("Return");
         ASSERT_TRUE(t.window_goes("Run Test")) << "Times did not take the number";
         EXPECT_GT(t.wait_for_bars(t.main, 6, 11), 5) << "Ctrl+C, Ctrl+V did not make 55 of the 5";
         t.file_menu("o", "File Open");
         if (::testing::Test::HasFatalFailure()) return;
         t.desktop->key("Escape");
         ASSERT_TRUE(t.window_goes("File Open"));
         ASSERT_TRUE(Desktop::wait_until([&] { return t.desktop->keyboard_focus() == t.main.id; }));
     }},
    {"PolishLetterTheCodePageLacksRingsTheBell", "pl",
     [](DesktopKeyboardTest& t) {
         t.run_a_test();
         t.file_menu("a", "File Save as");
         t.desktop->bells();
         t.desktop->type("x");
         t.desktop->key("altgr+a");  // a with ogonek: not in code page 1252
         t.desktop->type("y");
         // The program rings once it has read the key, which may be after the y is typed.
         int rung = 0;
         EXPECT_TRUE(Desktop::wait_until([&] { return (rung += t.desktop->bells()) >= 1; }))
             << "no beep for a character that cannot be typed";
         t.desktop->key("Return");
         EXPECT_TRUE(t.file_appears("xy.vrl")) << "something took the place of the missing letter: "
                                                << t.files_written();
     }},
};

TEST_P(DesktopKeyboardTest, TypesWhatAPersonExpects) {
    std::get<0>(GetParam()).use(*this);
    if (HasFatalFailure()) return;
    expect_ctrl_x_ends_the_program();
}

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopKeyboardTest,
                         ::testing::Combine(::testing::ValuesIn(keyboard_cases), ::testing::Values(false, true)),
                         [](const ::testing::TestParamInfo<std::tuple<KeyboardCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_WindowManager" : "_Bare");
                         });

// A person types on as a dialog closes: the keys after its Enter reach the
// main window even before the window manager has run to hand the keyboard
// on (it is stopped here, as a loaded machine keeps it waiting).
struct ClosingDialog {
    const char* name;
    const char* title;
    std::vector<const char*> opening;  // keys typed into the main window
};

void PrintTo(const ClosingDialog& c, std::ostream* out) { *out << c.name; }

class TypingOnAsADialogCloses : public testing_x::VorleOnDesktop,
                                public ::testing::WithParamInterface<ClosingDialog> {
protected:
    bool window_manager() const override { return true; }
};

TEST_P(TypingOnAsADialogCloses, CtrlXAfterEnterEndsTheProgram) {
    for (const char* key : GetParam().opening) desktop->key(key);
    ScreenWindow dialog = desktop->wait_for_window(GetParam().title);
    ASSERT_NE(dialog.id, 0u) << "no " << GetParam().title;
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == dialog.id; }))
        << GetParam().title << " never got the keyboard";
    desktop->pause_window_manager(true);
    desktop->key("Return");
    ASSERT_TRUE(Desktop::wait_until([&] { return !desktop->window(GetParam().title); }))
        << "Enter did not close " << GetParam().title;
    expect_ctrl_x_ends_the_program();
    desktop->pause_window_manager(false);
}

// Enter and Ctrl+X typed while the program is busy: the server gives both
// to the dialog, which is gone by the time the program reads the Ctrl+X.
using TypingAheadIntoADialog = TypingOnAsADialogCloses;

TEST_P(TypingAheadIntoADialog, KeysTypedAheadIntoItReachTheMainWindow) {
    for (const char* key : GetParam().opening) desktop->key(key);
    ScreenWindow dialog = desktop->wait_for_window(GetParam().title);
    ASSERT_NE(dialog.id, 0u) << "no " << GetParam().title;
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == dialog.id; }))
        << GetParam().title << " never got the keyboard";
    kill(program->pid(), SIGSTOP);
    desktop->key("Return");
    desktop->key("ctrl+x");
    kill(program->pid(), SIGCONT);
    int status = program->wait_for_exit(10000);
    ASSERT_NE(status, -1) << "Ctrl+X typed ahead did not end the program";
    ASSERT_TRUE(WIFEXITED(status)) << "the program died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktop, TypingOnAsADialogCloses,
                         ::testing::Values(ClosingDialog{"RunTest", "Run Test", {"alt+r"}},
                                           ClosingDialog{"About", "Help About", {"alt+h", "a"}}),
                         [](const ::testing::TestParamInfo<ClosingDialog>& info) { return info.param.name; });

// The About box is opened from the menu: it waits for the screen to settle
// as it paints, and the keys typed meanwhile wait for the queue.
INSTANTIATE_TEST_SUITE_P(Desktop, TypingAheadIntoADialog,
                         ::testing::Values(ClosingDialog{"RunTest", "Run Test", {"alt+r"}},
                                           ClosingDialog{"About", "Help About", {"alt+h", "a"}}),
                         [](const ::testing::TestParamInfo<ClosingDialog>& info) { return info.param.name; });

}  // namespace
