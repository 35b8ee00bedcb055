// The clipboard between Vorle and other programs, end to end on the
// headless desktop (the test plays the other program): rolls copied
// elsewhere pasted into Run Test, a file name pasted into File Save as, and
// both copied out again; and the rolls field's undo.
#include <gtest/gtest.h>

#include <numeric>

#include "resources/vorle_ids.h"
#include "tests/support/file_dialog_support.h"
#include "tests/support/program_fixture.h"

namespace {

class ClipboardJourney : public ProgramTest {
protected:
    ScratchDirectory scratch;
};

TEST_F(ClipboardJourney, RollsAndANameComeInAndGoOut) {
    std::string rolls_copied, name_copied;
    run({
        [] { test_driver::set_desktop_clipboard("250"); },
        [] { test_driver::key('R', display::MOD_ALT); },
        [] {
            test_driver::key('T', display::MOD_ALT);  // the rolls, selected
            test_driver::key('V', display::MOD_CTRL);
            test_driver::key(VK_RETURN);
        },
        [] {
            EXPECT_EQ(run_test_dialog(), 0) << "OK ran the test";
            test_driver::key('F', display::MOD_ALT);
            test_driver::key('A');  // Save as...
        },
        [&] {
            HWND dialog = GetActiveWindow();
            EXPECT_EQ(item_text(dialog, 50), "*.vrl");
            // "rāndom" from the other program: a letter code page 1252 lacks.
            test_driver::set_desktop_clipboard("r\xC4\x81ndom\nsecond line");
            test_driver::key(VK_HOME);
            test_driver::key(VK_END, display::MOD_SHIFT);
            test_driver::key(VK_INSERT, display::MOD_SHIFT);
            test_driver::key(VK_HOME);
            test_driver::key(VK_END, display::MOD_SHIFT);
            test_driver::key(VK_INSERT, display::MOD_CTRL);
            test_driver::when_idle([&] {
                name_copied = test_driver::desktop_clipboard();
                test_driver::key(VK_RETURN);
            });
        },
        [] { test_driver::key('R', display::MOD_ALT); },
        [&] {
            test_driver::key('T', display::MOD_ALT);
            test_driver::key('C', display::MOD_CTRL);
            test_driver::when_idle([&] {
                rolls_copied = test_driver::desktop_clipboard();
                test_driver::key(VK_ESCAPE);
            });
        },
    });
    EXPECT_EQ(g_roll_times, 250);
    EXPECT_EQ(std::accumulate(std::begin(g_sum_counts), std::end(g_sum_counts), 0), 250);
    EXPECT_EQ(name_copied, "random") << "pasted up to the line break, the letter made plain";
    EXPECT_TRUE(scratch.exists("random.vrl"));
    EXPECT_EQ(rolls_copied, "250");
}

// Alt+Backspace takes back what was typed; Ctrl+Z then does it again.
TEST_F(ClipboardJourney, TheRollsFieldUndoesAndRedoes) {
    std::string undone, redone;
    run({
        [] { test_driver::key('R', display::MOD_ALT); },
        [] {
            test_driver::key('T', display::MOD_ALT);
            test_driver::type("777");
            test_driver::key(VK_BACK, display::MOD_ALT);
        },
        [&] {
            undone = item_text(run_test_dialog(), ID_TIMES_EDIT);
            test_driver::key('Z', display::MOD_CTRL);
        },
        [&] {
            redone = item_text(run_test_dialog(), ID_TIMES_EDIT);
            test_driver::key(VK_RETURN);
        },
    });
    EXPECT_EQ(undone, "100");
    EXPECT_EQ(redone, "777");
    EXPECT_EQ(g_roll_times, 777);
}

}  // namespace
