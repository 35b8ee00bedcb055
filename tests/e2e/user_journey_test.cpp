// A new user's session, end to end on the headless desktop: run a test,
// save it, quit, start again and open it: the same histogram. A file with
// a long Linux name shows under its alias and opens with a double click.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include "app/dice.h"
#include "app/winmain.h"
#include "platform/test_driver.h"
#include "tests/support/file_dialog_support.h"

namespace {

// What the main window shows: every pixel of its client area.
std::vector<COLORREF> histogram_pixels() {
    HWND main = test_driver::find_top_level("Pellix example");
    RECT r;
    GetClientRect(main, &r);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < r.bottom; y += 3)
        for (int x = 0; x < r.right; x += 3) pixels.push_back(test_driver::pixel(main, x, y));
    return pixels;
}

int run_program(std::vector<std::function<void()>> steps) {
    run_steps_when_idle(std::move(steps));
    char no_arguments[] = "";
    return WinMain(1, 0, no_arguments, SW_SHOWNORMAL);
}

class UserJourney : public ::testing::Test {
protected:
    void SetUp() override {
        test_driver::reset();
        g_results_state = RESULTS_NONE;
        g_die_sides = 6;
        g_dice_count = 2;
        g_roll_times = 100;
    }
    void TearDown() override { test_driver::reset(); }
    ScratchDirectory scratch;
};

TEST_F(UserJourney, SaveQuitStartAgainAndOpenShowsTheSameHistogram) {
    std::vector<COLORREF> before, after;
    EXPECT_EQ(run_program({
                  [] { test_driver::key('R', test_driver::MOD_ALT); },
                  [] {
                      test_driver::key(VK_END);  // 20 sides
                      test_driver::key(VK_TAB);
                      test_driver::key(VK_DOWN);  // three dice
                      test_driver::key(VK_TAB);
                      test_driver::type("5000");
                      test_driver::key(VK_RETURN);
                  },
                  [&] {
                      before = histogram_pixels();
                      test_driver::key('F', test_driver::MOD_ALT);
                      test_driver::key('A');  // Save as...
                  },
                  [] {
                      type_into(GetDlgItem(GetActiveWindow(), 50), "dice");
                      test_driver::key(VK_RETURN);
                  },
                  [] { test_driver::key('X', test_driver::MOD_CTRL); },
              }),
              0);
    EXPECT_TRUE(scratch.exists("dice.vrl")) << "the name gets the pattern's extension and is made in lower case";

    // A new run of the program starts with nothing to show.
    g_results_state = RESULTS_NONE;
    for (auto& count : g_sum_counts) count = 0;
    EXPECT_EQ(run_program({
                  [] { test_driver::key('F', test_driver::MOD_ALT); test_driver::key('O'); },
                  [] {
                      type_into(GetDlgItem(GetActiveWindow(), 50), "dice.vrl");
                      test_driver::key(VK_RETURN);
                  },
                  [&] {
                      after = histogram_pixels();
                      test_driver::key('X', test_driver::MOD_CTRL);
                  },
              }),
              0);
    EXPECT_EQ(g_results_state, RESULTS_SAVED);
    EXPECT_EQ(g_die_sides, 20);
    EXPECT_EQ(g_dice_count, 3);
    EXPECT_EQ(g_roll_times, 5000);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after, before);
}

TEST_F(UserJourney, ALongLinuxNameIsListedAndOpens) {
    // A results file as the program writes it: 100 rolls of two dice.
    std::vector<uint8_t> bytes(207, 0);
    bytes[0] = 0x84, bytes[1] = 0x0B, bytes[2] = 1, bytes[3] = 6, bytes[4] = 2, bytes[5] = 100;
    for (int k = 0; k < 11; ++k) bytes[7 + 2 * k] = static_cast<uint8_t>(k == 10 ? 10 : 9);
    scratch.write("Results of the Tuesday experiment.vrl", bytes);
    std::vector<std::string> files;
    EXPECT_EQ(run_program({
                  [] { test_driver::key('F', test_driver::MOD_ALT); test_driver::key('O'); },
                  [&] {
                      HWND list = GetDlgItem(GetActiveWindow(), 52);
                      files = list_entries(list);
                      click_list_entry(list, 0, true);
                  },
                  [] { test_driver::key('X', test_driver::MOD_CTRL); },
              }),
              0);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(upper(files[0]).substr(0, 5), "RESU~") << "an alias made from the name's first letters";
    EXPECT_EQ(g_results_state, RESULTS_SAVED);
    EXPECT_EQ(g_sum_counts[10], 10);
}

}  // namespace
