// The Run Test dialog used as a person uses it: opened from the menu bar,
// driven by keyboard or mouse alone, the rolls field's bounds, Cancel in
// its three forms, settings from outside the choices, and the histogram
// that a confirmed test leaves on the main window.
#include <algorithm>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "resources/vorle_ids.h"
#include "tests/support/program_fixture.h"

namespace {

// Runs the whole program and feeds it keys and clicks in steps: one step sends input and a later
// one checks what came of it, because the input is handled between steps. The dialog is modal, so
// checks on its controls have to be steps too, made while it is open. Settings, state and counters
// are the program's own globals; tests compare them after the dialog closes, and read the main
// window's pixels for the histogram.
const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF BLUE = RGB(0, 0, 255);

// The helpers are static, so step lambdas that capture nothing can call them.
class RunTestDialog : public ProgramTest {
protected:
    // Looks the control up anew on each call, since each opened dialog has new windows; it is of
    // use only while the dialog is open.
    static HWND item(int id) { return GetDlgItem(run_test_dialog(), static_cast<int16_t>(id)); }

    static std::vector<std::string> list_texts()
    {
        std::vector<std::string> texts;
        LRESULT count = SendMessage(item(ID_SIDES_LIST), LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // LB_GETTEXT is given no buffer size; 16 bytes are ample for the two-character labels
            // and the closing null.
            char text[16] = {};
            SendMessage(item(ID_SIDES_LIST), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            texts.push_back(text);
        }
        return texts;
    }

    static std::string selected_label()
    {
        // LB_GETCURSEL gives LB_ERR, which is -1, when nothing is selected, hence the lower bound
        // below.
        LRESULT at = SendMessage(item(ID_SIDES_LIST), LB_GETCURSEL, 0, 0);
        std::vector<std::string> texts = list_texts();
        return at >= 0 && at < static_cast<LRESULT>(texts.size()) ? texts[at] : "(none)";
    }

    // The number of dice whose button is checked; 0 when none is.
    static int checked_dice()
    {
        // The four buttons need consecutive ids, 202 for one die up to 205 for four. A second
        // checked button turns the result into -1, which no test expects, so a group with two
        // marks fails.
        int found = 0;
        for (int k = 1; k <= 4; ++k)
            if (SendMessage(item(201 + k), BM_GETCHECK, 0, 0)) found = found ? -1 : k;
        return found;
    }

    static std::string rolls_text()
    {
        char text[32] = {};
        GetWindowText(item(ID_TIMES_EDIT), text, sizeof text);
        return text;
    }

    static bool ok_enabled() { return IsWindowEnabled(item(IDOK)); }

    static void click_list_entry(int index)
    {
        RECT r{};
        // The rectangle is in the list's client coordinates, and its middle is clicked there, so
        // the entry has to be in view.
        SendMessage(item(ID_SIDES_LIST), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        test_driver::click(item(ID_SIDES_LIST), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // Alt+T: the label hands the focus to the field, its text selected, so
    // what is typed replaces it; an empty text is a Delete.
    static void replace_rolls(const std::string& text)
    {
        test_driver::key('T', display::MOD_ALT);
        if (text.empty()) test_driver::key(VK_DELETE);
        else test_driver::type(text.c_str());
    }

    // Every bar of the current counts stands on the main window's surface:
    // blue just above the bottom, white just above its top.
    static void expect_bars_of_current_counts()
    {
        HWND hwnd = main_window();
        RECT client;
        GetClientRect(hwnd, &client);
        int n = bin_count();
        int m = 0;
        for (int i = 0; i < n; ++i) m = g_sum_counts[i] > m ? g_sum_counts[i] : m;
        // Guards the division by m below; a failure leaves this helper, not the calling step.
        ASSERT_GT(m, 0);
        double width = static_cast<double>(client.right) / n;
        double unit = static_cast<double>(client.bottom) / m;
        int checked = 0;
        for (int i = 0; i < n; ++i) {
            // The middle of the bar's share of the width, clear of the gaps at its sides: with 11
            // bars in 440 pixels, bar 0 is probed at 0.5 * 40 = 20.
            int x = static_cast<int>((i + 0.5) * width);
            int top = static_cast<int>((m - g_sum_counts[i]) * unit);
            // The painter's lower edge can lie one row above the client's, as with 299 in 300
            // rows, so the lowest row sure to be blue is client.bottom - 2. Bars under 4 rows are
            // left out, since rounding could decide their pixel.
            if (client.bottom - top >= 4) {
                EXPECT_EQ(test_driver::pixel(hwnd, x, client.bottom - 2), BLUE) << "bottom of bar " << i;
                ++checked;
            }
            // Probing two rows above the computed top leaves room for a rounding difference of one
            // row, and with top at 3 or more the probe stays inside the client.
            if (top >= 3) {
                EXPECT_EQ(test_driver::pixel(hwnd, x, top - 2), WHITE) << "above bar " << i;
            }
        }
        // Without this the loop could skip nearly all bars and still pass.
        EXPECT_GT(checked, n / 2) << "most bars are tall enough to be seen";
    }
};

TEST_F(RunTestDialog, OpensWithTheStartUpSettings)
{
    run({
        [] { test_driver::key('R', display::MOD_ALT); },
        [] {
            ASSERT_NE(run_test_dialog(), 0);
            EXPECT_EQ(GetActiveWindow(), run_test_dialog());
            // The list sorts its entries as text, so without the leading blank "10" would come
            // before "4".
            EXPECT_EQ(list_texts(), (std::vector<std::string>{" 4", " 6", " 8", "10", "12", "20"}))
                << "sorted labels keep the order of the sizes";
            EXPECT_EQ(selected_label(), " 6");
            EXPECT_EQ(checked_dice(), 2);
            EXPECT_EQ(rolls_text(), "100");
            EXPECT_TRUE(ok_enabled());
            EXPECT_EQ(GetFocus(), item(ID_SIDES_LIST)) << "the first tab stop";
            EXPECT_FALSE(IsWindowEnabled(main_window())) << "the owner is disabled while the dialog runs";
            screenshot("run_test");
            test_driver::key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(g_results_state, RESULTS_NONE);
}

// Settings that only a results file brings: a die size not in the list, a
// number of dice no button stands for, a number of rolls out of range.
TEST_F(RunTestDialog, OpensWithSettingsOutsideTheChoices)
{
    // label, checked and ok describe the dialog as it opens; the stored fields are the globals
    // after OK. These differ from sides and dice where the dialog has no such choice: 7 sides
    // select " 4", and OK then stores 4.
    struct Case {
        const char* name;
        uint8_t sides, dice;
        uint16_t rolls;
        const char* label;
        int checked;
        bool ok;
        uint8_t stored_sides, stored_dice;
    };
    // 40000 taken as a signed 16-bit number would be -25536, so that row fails if the field is
    // filled by a signed conversion.
    const Case cases[] = {
        {"7 sides select the first entry", 7, 3, 100, " 4", 3, true, 4, 3},
        {"5 rolls disable OK", 10, 1, 5, "10", 1, false, 10, 1},
        {"20000 rolls disable OK", 20, 4, 20000, "20", 4, false, 20, 4},
        {"40000 rolls are no signed number", 8, 2, 40000, " 8", 2, false, 8, 2},
        {"no dice check no button; OK takes four", 6, 0, 100, " 6", 0, true, 6, 4},
        {"nine dice check no button; OK takes four", 12, 9, 100, "12", 0, true, 12, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_start();
        run({
            [&] {
                // Set before the key is sent, because the dialog fills its controls from these
                // globals when it opens.
                g_die_sides = c.sides;
                g_dice_count = c.dice;
                g_roll_times = c.rolls;
                test_driver::key('R', display::MOD_ALT);
            },
            [&] {
                ASSERT_NE(run_test_dialog(), 0);
                EXPECT_EQ(selected_label(), c.label);
                EXPECT_EQ(checked_dice(), c.checked);
                EXPECT_EQ(rolls_text(), std::to_string(c.rolls)) << "shown unsigned";
                EXPECT_EQ(ok_enabled(), c.ok);
                // A corrected field enables OK again.
                if (!c.ok) replace_rolls("50");
            },
            [&] {
                EXPECT_TRUE(ok_enabled());
                test_driver::key(VK_RETURN);
            },
            [&] {
                EXPECT_EQ(run_test_dialog(), 0);
                EXPECT_EQ(g_die_sides, c.stored_sides) << "list position i stands for entry i";
                EXPECT_EQ(g_dice_count, c.stored_dice);
                EXPECT_EQ(g_roll_times, c.ok ? c.rolls : 50);
                EXPECT_EQ(g_results_state, RESULTS_UNSAVED);
            },
        });
    }
}

TEST_F(RunTestDialog, KeyboardOnly)
{
    run({
        [] { test_driver::key('R', display::MOD_ALT); },
        [] {
            ASSERT_EQ(GetFocus(), item(ID_SIDES_LIST));
            for (int i = 0; i < 3; ++i) test_driver::key(VK_DOWN);
        },
        [] {
            EXPECT_EQ(selected_label(), "12");
            EXPECT_NE(run_test_dialog(), 0) << "the list's selection changes do not end the dialog";
            test_driver::key(VK_TAB);
        },
        [] {
            EXPECT_EQ(GetFocus(), item(ID_DICE_TWO)) << "Tab enters the group at its checked button";
            // Each arrow moves focus and check together: from two dice over three to four.
            test_driver::key(VK_DOWN);
            test_driver::key(VK_DOWN);
        },
        [] {
            EXPECT_EQ(GetFocus(), item(ID_DICE_FOUR));
            EXPECT_EQ(checked_dice(), 4) << "arrows check the auto radio buttons";
            screenshot("run_test_dice_focus");
            test_driver::key(VK_TAB);
        },
        [] {
            EXPECT_EQ(GetFocus(), item(ID_TIMES_EDIT));
            // Tab into the field selects its text, so the digits replace "100" without a Delete.
            test_driver::type("2500");
        },
        [] {
            EXPECT_EQ(rolls_text(), "2500") << "the field's text was selected and is replaced";
            screenshot("run_test_rolls_typed");
            EXPECT_TRUE(ok_enabled());
            EXPECT_EQ(g_roll_times, 100) << "nothing is stored before OK";
            test_driver::key(VK_RETURN);
        },
        [] {
            EXPECT_EQ(run_test_dialog(), 0);
            EXPECT_EQ(GetActiveWindow(), main_window());
            EXPECT_TRUE(IsWindowEnabled(main_window()));
            EXPECT_EQ(g_die_sides, 12);
            EXPECT_EQ(g_dice_count, 4);
            EXPECT_EQ(g_roll_times, 2500);
            EXPECT_EQ(g_results_state, RESULTS_UNSAVED);
            expect_bars_of_current_counts();
        },
    });
}

TEST_F(RunTestDialog, MouseOnly)
{
    run({
        // "Run test..." lies on the menu bar right of "File".
        [] { test_driver::click_menu_bar(main_window(), 70, 5); },
        [] {
            ASSERT_NE(run_test_dialog(), 0);
            click_list_entry(5);
        },
        [] {
            EXPECT_EQ(selected_label(), "20");
            // A double click in the list does not confirm the dialog.
            RECT r{};
            // Entry 2 is " 8", so the changed selection shows that the double click arrived
            // although the dialog stayed open.
            SendMessage(item(ID_SIDES_LIST), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
            test_driver::double_click(item(ID_SIDES_LIST), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        },
        [] {
            ASSERT_NE(run_test_dialog(), 0);
            EXPECT_EQ(selected_label(), " 8");
            click_list_entry(5);
            test_driver::click_center(item(ID_DICE_ONE));
        },
        [] {
            EXPECT_EQ(checked_dice(), 1);
            EXPECT_EQ(GetFocus(), item(ID_DICE_ONE));
            // A click right of the text puts the caret at its end.
            RECT r;
            GetClientRect(item(ID_TIMES_EDIT), &r);
            // A click sets the caret without selecting the text, unlike Tab or Alt+T, so the typed
            // 0 is appended and "100" becomes "1000".
            test_driver::click(item(ID_TIMES_EDIT), r.right - 2, r.bottom / 2);
            test_driver::type("0");
        },
        [] {
            EXPECT_EQ(rolls_text(), "1000");
            EXPECT_TRUE(ok_enabled());
            test_driver::click_center(item(IDOK));
        },
        [] {
            EXPECT_EQ(run_test_dialog(), 0);
            EXPECT_EQ(g_die_sides, 20);
            EXPECT_EQ(g_dice_count, 1);
            EXPECT_EQ(g_roll_times, 1000);
            EXPECT_EQ(g_results_state, RESULTS_UNSAVED);
            expect_bars_of_current_counts();
        },
    });
}

// The command is sent as the menu sends it; the histogram must be on the
// surface when it returns, before the message queue runs again.
TEST_F(RunTestDialog, OkRunsTheTestAndRepaintsBeforeTheCommandReturns)
{
    run({
        [] {
            HWND hwnd = main_window();
            // Unsaved results of an earlier test are replaced as well.
            g_dice_count = 3;
            // A mark that the new test has to clear: left in place, it would make the total below
            // 10007.
            g_sum_counts[0] = 7;
            g_results_state = RESULTS_UNSAVED;
            // Queued before the command is sent, because SendMessage does not return until the
            // dialog has closed; the steps run while the dialog handles its messages.
            queue_steps({
                [] {
                    click_list_entry(4);
                    test_driver::click_center(item(ID_DICE_FOUR));
                    replace_rolls("10000");
                },
                [] {
                    EXPECT_EQ(selected_label(), "12");
                    EXPECT_EQ(checked_dice(), 4);
                    EXPECT_EQ(rolls_text(), "10000");
                    test_driver::key(VK_RETURN);
                },
            });
            SendMessage(hwnd, WM_COMMAND, CMD_RUN_TEST, 0);

            EXPECT_EQ(run_test_dialog(), 0);
            EXPECT_EQ(g_die_sides, 12);
            EXPECT_EQ(g_dice_count, 4);
            EXPECT_EQ(g_roll_times, 10000);
            EXPECT_EQ(g_results_state, RESULTS_UNSAVED);
            long total = 0;
            for (int i = 0; i < bin_count(); ++i) total += g_sum_counts[i];
            EXPECT_EQ(total, 10000) << "the test ran with the new settings";
            RECT update;
            // GetUpdateRect gives FALSE when no update region is left, so the bars found next were
            // painted within the command and not by a later WM_PAINT.
            EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE)) << "nothing left for the queue to paint";
            expect_bars_of_current_counts();
        },
    });
}

// Each row types a text into the rolls field; OK is enabled exactly for 10
// to 10000, and a disabled OK cannot be pressed by Enter, Alt+O or a click.
TEST_F(RunTestDialog, RollsFieldBounds)
{
    struct Case {
        const char* text;
        bool ok;
        // The field scrolls no text, so it takes only the digits that fit
        // its width; those are still more than a 16-bit number holds.
        bool fits = true;
    };
    // 9 and 10, then 10000 and 10001, stand on either side of the two limits. "abc" and the empty
    // text hold no number at all.
    const Case cases[] = {
        {"9", false},   {"10", true},   {"10000", true}, {"10001", false},
        {"-5", false},  {"abc", false}, {"", false},     {"99999999", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("rolls \"") + c.text + "\"");
        fresh_start();
        run({
            [] { test_driver::key('R', display::MOD_ALT); },
            [&] { replace_rolls(c.text); },
            [&] {
                if (c.fits) {
                    EXPECT_EQ(rolls_text(), c.text);
                } else {
                    // Finding the shown text at position 0 of the typed text means that it is a
                    // leading part of it. An empty field would pass that too, so the next check
                    // asks for six digits; 999999 is above 65535.
                    EXPECT_EQ(std::string(c.text).rfind(rolls_text(), 0), 0u) << rolls_text();
                    EXPECT_GE(rolls_text().size(), 6u);
                }
                EXPECT_EQ(ok_enabled(), c.ok);
                if (std::string(c.text) == "abc") screenshot("run_test_ok_disabled");
                // Where OK is enabled this closes the dialog, which is why the two further
                // attempts are made just for a disabled button.
                test_driver::key(VK_RETURN);
                if (!c.ok) {
                    test_driver::key('O', display::MOD_ALT);
                    test_driver::click_center(item(IDOK));
                }
            },
            [&] {
                if (c.ok) {
                    EXPECT_EQ(run_test_dialog(), 0);
                    EXPECT_EQ(g_roll_times, std::stoi(c.text));
                    EXPECT_EQ(g_results_state, RESULTS_UNSAVED);
                    return;
                }
                ASSERT_NE(run_test_dialog(), 0) << "a disabled OK was pressed";
                EXPECT_EQ(g_roll_times, 100);
                EXPECT_EQ(g_results_state, RESULTS_NONE);
                test_driver::key(VK_ESCAPE);
            },
        });
    }
}

// Changed controls, then Cancel by its button, by Esc or by Close on the
// system menu: settings, results and histogram stay as they were.
TEST_F(RunTestDialog, CancelChangesNothing)
{
    struct Case {
        const char* name;
        void (*cancel)();
    };
    const Case cases[] = {
        {"Cancel button", [] { test_driver::click_center(item(IDCANCEL)); }},
        {"Esc", [] { test_driver::key(VK_ESCAPE); }},
        {"system menu Close", [] { test_driver::close_box(run_test_dialog()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t counts_before[SUM_COUNT_SLOTS];
        std::vector<COLORREF> row_before;
        // A row near the bottom crosses the bars that are more than a few pixels tall, so a change
        // in their number or width alters it.
        auto pixel_row = [] {
            std::vector<COLORREF> row;
            RECT client;
            GetClientRect(main_window(), &client);
            for (int x = 0; x < client.right; ++x) row.push_back(test_driver::pixel(main_window(), x, client.bottom - 2));
            return row;
        };
        run({
            [&] {
                // This step puts settings, results and surface in place itself, so each pass
                // begins from the same settings whatever the one before left.
                g_die_sides = 8;
                g_dice_count = 3;
                g_roll_times = 500;
                run_dice_test();
                // A confirmed dialog leaves RESULTS_UNSAVED, so a test run by mistake would show
                // in the state too.
                g_results_state = RESULTS_SAVED;
                // The surface has to show the new counters before pixel_row reads it.
                repaint_main_window(main_window());
                std::copy(g_sum_counts, g_sum_counts + SUM_COUNT_SLOTS, counts_before);
                row_before = pixel_row();
                test_driver::key('R', display::MOD_ALT);
            },
            [] {
                // The keys change each control to a valid value: 8 to 10 sides, three to two dice,
                // 500 to 42 rolls. OK would accept them, so it is Cancel that keeps them out of
                // the globals.
                test_driver::key(VK_DOWN);
                test_driver::key(VK_TAB);
                test_driver::key(VK_UP);
                test_driver::key(VK_TAB);
                test_driver::type("42");
            },
            [&] {
                EXPECT_EQ(selected_label(), "10");
                EXPECT_EQ(checked_dice(), 2);
                EXPECT_EQ(rolls_text(), "42");
                c.cancel();
            },
            [&] {
                EXPECT_EQ(run_test_dialog(), 0);
                EXPECT_EQ(g_die_sides, 8);
                EXPECT_EQ(g_dice_count, 3);
                EXPECT_EQ(g_roll_times, 500);
                EXPECT_EQ(g_results_state, RESULTS_SAVED);
                EXPECT_TRUE(std::equal(g_sum_counts, g_sum_counts + SUM_COUNT_SLOTS, counts_before));
                EXPECT_EQ(pixel_row(), row_before) << "the histogram is as it was";
            },
        });
    }
}

TEST_F(RunTestDialog, TwentyDialogsLeaveNoWindowsOrGdiObjects)
{
    test_driver::Counts before, after;
    // Both counts are taken in steps, so the program is running at either one and the difference
    // is what the dialogs left behind.
    std::vector<Step> steps{[&] { before = test_driver::counts(); }};
    for (int i = 0; i < 20; ++i) {
        steps.push_back([] { test_driver::key('R', display::MOD_ALT); });
        // Every other one confirmed, so the test and its repaint run too.
        steps.push_back([i] {
            ASSERT_NE(run_test_dialog(), 0);
            // Even passes cancel and odd ones confirm, ten of each. i is captured by value, since
            // the steps run after the loop has ended.
            test_driver::key(i % 2 ? VK_RETURN : VK_ESCAPE);
        });
    }
    steps.push_back([&] { after = test_driver::counts(); });
    run(steps);
    EXPECT_TRUE(same(before, after)) << "before " << before << ", after " << after;
}

}  // namespace
