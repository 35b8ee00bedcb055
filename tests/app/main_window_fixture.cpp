// The main window fixture: the class registered through Pellcore as the
// program registers it, without a menu, so the client size is exact.
#include "main_window_fixture.h"

#include <ostream>

#include "app/dice.h"
#include "app/main_window.h"
#include "window_classes/window_classes.h"

std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

void MainWindowTest::SetUp()
{
    test_driver::reset();
    test_driver::set_calendar_seconds(0x0001ABCD);
    g_results_state = RESULTS_NONE;
    g_die_sides = 6;
    g_dice_count = 2;
    g_roll_times = 100;
    for (auto& count : g_sum_counts) count = 0;
    g_random_state = 1;
}

void MainWindowTest::TearDown()
{
    journal::stop();
    test_driver::set_calendar_seconds(-1);
    g_results_state = RESULTS_NONE;
}

void MainWindowTest::create_main_window(int client_width, int client_height)
{
    static const char class_name[] = "vorle_test";
    WND_CLASS window_class(1, class_name);
    window_class.register_class();
    WINDOWACCEL_CLASS window(1, class_name);
    window.set_title("Pellix example");
    window.create_window();
    hwnd = window.hwnd;
    ASSERT_NE(hwnd, 0);
    window.show_window();
    // Sized by the program, not by a person's frame: the client sizes here
    // lie below the smallest a person may drag a window to. Width first,
    // since the menu bar wraps onto more rows in a narrow window.
    for (int pass = 0; pass < 2; ++pass) {
        RECT outer, inner;
        GetWindowRect(hwnd, &outer);
        GetClientRect(hwnd, &inner);
        int16_t cx = static_cast<int16_t>(client_width + (outer.right - outer.left) - inner.right);
        int16_t cy = static_cast<int16_t>(client_height + (outer.bottom - outer.top) - inner.bottom);
        SetWindowPos(hwnd, 0, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    test_driver::drain();
    RECT client;
    GetClientRect(hwnd, &client);
    ASSERT_EQ(client.right, client_width);
    ASSERT_EQ(client.bottom, client_height);
}

void MainWindowTest::set_results(int sides, int dice, std::initializer_list<int> counts)
{
    g_die_sides = static_cast<uint8_t>(sides);
    g_dice_count = static_cast<uint8_t>(dice);
    for (auto& count : g_sum_counts) count = 0;
    int i = 0;
    for (int count : counts) g_sum_counts[i++] = static_cast<uint16_t>(count);
    g_results_state = RESULTS_UNSAVED;
}

std::vector<Rect> MainWindowTest::paint_and_record()
{
    journal::start();
    repaint_main_window(hwnd);
    journal::stop();
    std::vector<Rect> out;
    for (const journal::Entry& entry : journal::entries()) {
        // Rectangle(hdc, left, top, right, bottom)
        if (entry.name == "Rectangle" && entry.args.size() == 5)
            out.push_back(Rect{entry.args[1], entry.args[2], entry.args[3], entry.args[4]});
    }
    return out;
}
