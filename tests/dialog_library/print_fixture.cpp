// The print service fixture.
#include "print_fixture.h"

#include "tests/support/print_owner.h"

int PrintServiceTest::owner_paints = 0;

namespace {

const char OWNER_CLASS[] = "print_owner";

LRESULT owner_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_PAINT) ++PrintServiceTest::owner_paints;
    return DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace

void PrintServiceTest::SetUp()
{
    owner = start_print_service(OWNER_CLASS, owner_proc, RECT{40, 40, 400, 300});
    ASSERT_NE(owner, 0);
    owner_paints = 0;
}

void PrintServiceTest::TearDown()
{
    journal::stop();
    printers::remove_test_printer();
    g_printdb = PRINTDB_CLASS();
}

void PrintServiceTest::answer_message_box(SeenBox& seen)
{
    test_driver::when_idle([&seen] {
        HWND box = GetActiveWindow();
        seen.seen = true;
        seen.caption = window_text(box);
        seen.text = item_text(box, -1);
        test_driver::key(VK_RETURN);
    });
}

WORD PrintServiceTest::start_accepted_job(const char* name, BYTE options)
{
    test_driver::when_idle([] { test_driver::key(VK_RETURN); });
    return g_printdb.start_job(owner, name, options);
}

std::vector<BOOL> PrintServiceTest::print_document(const std::vector<Line>& lines)
{
    std::vector<BOOL> answers;
    g_printdb.begin_output();
    // A runaway device must not hang the test.
    for (int pass = 0; pass < 100; ++pass) {
        for (const Line& line : lines) g_printdb.print_line(line.column, line.advance, line.text.c_str());
        answers.push_back(g_printdb.end_output());
        if (!answers.back()) break;
    }
    return answers;
}

std::vector<Line> PrintServiceTest::numbered_lines(int count)
{
    std::vector<Line> lines;
    for (int n = 1; n <= count; ++n) lines.push_back({0, 1, "L" + std::to_string(n)});
    return lines;
}

std::vector<printers::TextRecord> PrintServiceTest::records_of(const std::string& text)
{
    std::vector<printers::TextRecord> found;
    for (const printers::TextRecord& record : printers::test_printer_text())
        if (record.text == text) found.push_back(record);
    return found;
}

int PrintServiceTest::escape_count(int escape)
{
    int count = 0;
    for (const printers::EscapeRecord& record : printers::test_printer_escapes())
        if (record.escape == escape) ++count;
    return count;
}

std::string PrintServiceTest::window_text(HWND hwnd)
{
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

std::string PrintServiceTest::item_text(HWND dialog, int16_t id)
{
    char text[256] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}
