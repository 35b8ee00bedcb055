// A fresh headless platform with the program's main window procedure on a
// window of a chosen client size, results globals set per test, and the
// rectangles that one paint draws, read back from the journal.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/kernel/journal.h"
#include "platform/test_driver.h"
#include "platform/win16.h"

struct Rect {
    long left, top, right, bottom;
    bool operator==(const Rect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
std::ostream& operator<<(std::ostream& out, const Rect& r);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the main window's class and window; it gets WM_CREATE.
    void create_main_window(int client_width, int client_height);
    // Results as a finished test would leave them.
    static void set_results(int sides, int dice, std::initializer_list<int> counts);
    // Repaints synchronously with the journal on; returns every Rectangle.
    std::vector<Rect> paint_and_record();

    HWND hwnd = 0;
};
