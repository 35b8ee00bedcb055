// A fresh headless platform and a fresh print service for every test, an
// owner window that counts its WM_PAINTs, the recording test printer, and
// ways to drive the Print dialog and read the message box the service shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_library/print_db.h"
#include "platform/kernel/journal.h"
#include "platform/printers/test_printer.h"
#include "platform/test_driver.h"
#include "platform/win16.h"

// What a message box said, read while it was on screen.
struct SeenBox {
    bool seen = false;
    std::string caption;
    std::string text;
};

// One print_line call.
struct Line {
    int16_t column;
    int16_t advance;
    std::string text;
};

class PrintServiceTest : public ::testing::Test {
public:
    // WM_PAINTs that reached the owner window since SetUp.
    static int owner_paints;

protected:
    void SetUp() override;
    void TearDown() override;

    // The test printer's font: tmHeight 48, tmAveCharWidth 24; its default
    // page is 66 lines high.
    static constexpr int LINE = 48;
    static constexpr int COLUMN = 48;
    static constexpr int PAGE_LINES = 66;

    // The next time the program waits for input: if the active window is a
    // message box, records it into `seen` and presses Enter.
    static void answer_message_box(SeenBox& seen);
    // start_job on g_printdb with the Print dialog accepted as it opens.
    WORD start_accepted_job(const char* name = "Test document", BYTE options = 0);
    // begin_output, then passes over `lines` while end_output says 1;
    // returns end_output's answers in order.
    static std::vector<BOOL> print_document(const std::vector<Line>& lines);
    // "L1" to "L<count>" in column 0, one line apart.
    static std::vector<Line> numbered_lines(int count);

    static std::vector<printers::TextRecord> records_of(const std::string& text);
    static int escape_count(int escape);
    static std::string window_text(HWND hwnd);
    static std::string item_text(HWND dialog, int16_t id);

    HWND owner = 0;
};
