// The real program on a fresh headless screen, driven as a person would:
// each step runs the next time the program waits for input, so steps that
// follow an opened dialog run inside its modal loop.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/dice.h"
#include "app/winmain.h"
#include "platform/display/backend.h"
#include "platform/kernel/journal.h"
#include "platform/test_driver.h"
#include "platform/win16.h"

class ProgramTest : public ::testing::Test {
protected:
    using Step = std::function<void()>;

    void SetUp() override { fresh_start(); }
    void TearDown() override
    {
        journal::stop();
        test_driver::reset();
        start_up_settings();
    }

    // Starts the program, runs the steps and then ends it with Ctrl+X.
    // A step that leaves a dialog open fails the test and the program is
    // ended by its quit message instead, so that nothing hangs.
    static int run(std::vector<Step> steps)
    {
        steps.push_back([] {
            if (HWND open = open_dialog()) {
                char title[64] = {};
                GetWindowText(open, title, sizeof title);
                ADD_FAILURE() << "the dialog \"" << title << "\" is still open at the end";
                PostQuitMessage(0);
                return;
            }
            test_driver::key('X', display::MOD_CTRL);
        });
        queue_steps(std::move(steps));
        static char no_arguments[] = "";
        return WinMain(1, 0, no_arguments, SW_SHOWNORMAL);
    }

    // A fresh screen and the settings the program starts with; tests that
    // run the program once per row of a table call it for every row.
    static void fresh_start()
    {
        test_driver::reset();
        start_up_settings();
    }

    static HWND main_window() { return test_driver::find_top_level("Pellix example"); }
    static HWND run_test_dialog() { return test_driver::find_top_level("Run Test"); }
    static HWND about_dialog() { return test_driver::find_top_level("Help About"); }
    static HWND open_dialog()
    {
        HWND open = run_test_dialog();
        return open ? open : about_dialog();
    }

    // Writes the whole screen to $PELLIX_SCREENSHOTS/<name>.png when that
    // variable names a directory, for a person to look at the dialogs.
    static void screenshot(const char* name)
    {
        const char* dir = std::getenv("PELLIX_SCREENSHOTS");
        if (dir && *dir) test_driver::save_png(0, std::string(dir) + "/" + name + ".png");
    }

    static bool same(const test_driver::Counts& a, const test_driver::Counts& b)
    {
        return a.windows == b.windows && a.dcs == b.dcs && a.gdi_objects == b.gdi_objects;
    }

    // Queues steps one after another, each run the next time the program
    // waits for input. A step may itself queue steps and then run a modal
    // command synchronously: its queued steps run inside that command's
    // dialog, and the next step of the outer chain only after it returned.
    static void queue_steps(std::vector<Step> steps)
    {
        schedule(std::make_shared<std::vector<Step>>(std::move(steps)), 0);
    }

private:
    static void start_up_settings()
    {
        g_results_state = RESULTS_NONE;
        g_die_sides = 6;
        g_dice_count = 2;
        g_roll_times = 100;
        for (auto& count : g_sum_counts) count = 0;
    }

    static void schedule(std::shared_ptr<std::vector<Step>> steps, size_t next)
    {
        if (next >= steps->size()) return;
        test_driver::when_idle([steps, next] {
            (*steps)[next]();
            schedule(steps, next + 1);
        });
    }
};

// Found by argument lookup when a test prints counts.
namespace test_driver {
inline std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << "{windows " << c.windows << ", dcs " << c.dcs << ", gdi objects " << c.gdi_objects << "}";
}
}  // namespace test_driver
