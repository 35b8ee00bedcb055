// The Pellcore fixture: a registered plain window class, one shown window,
// two memory DCs and a bitmap made before the journal starts.
#include "pellcore_fixture.h"

#include <algorithm>

namespace {

const char* const kept_calls[] = {
    "GetDC",     "ReleaseDC",       "BeginPaint", "EndPaint",   "CreatePen",      "CreateSolidBrush",
    "SelectObject", "DeleteObject", "CreateCompatibleDC", "DeleteDC", "GetObject", "BitBlt",
    "StretchBlt", "GetTextMetrics",
};

bool kept(const std::string& name)
{
    return std::find(std::begin(kept_calls), std::end(kept_calls), name) != std::end(kept_calls);
}

}  // namespace

void PellcoreTest::SetUp()
{
    test_driver::reset();
    WNDCLASS record = {};
    record.lpfnWndProc = DefWindowProc;
    record.hInstance = 1;
    record.hbrBackground = COLOR_WINDOW + 1;
    record.lpszClassName = "pellcore_test";
    ASSERT_NE(RegisterClass(&record), 0);
    window = CreateWindow("pellcore_test", "Pellcore", WS_OVERLAPPEDWINDOW, 10, 10, 200, 120, 0, 0, 1, NULL);
    ASSERT_NE(window, 0);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    borrowed_a = CreateCompatibleDC(0);
    borrowed_b = CreateCompatibleDC(0);
    picture = CreateBitmap(15, 14, 1, 32, NULL);
    ASSERT_NE(borrowed_a, 0);
    ASSERT_NE(borrowed_b, 0);
    ASSERT_NE(picture, 0);
    journal::start();
}

void PellcoreTest::TearDown()
{
    journal::stop();
}

std::vector<std::string> PellcoreTest::calls()
{
    std::vector<std::string> out;
    for (const journal::Entry& entry : journal::entries())
        if (kept(entry.name)) out.push_back(entry.name);
    return out;
}

std::vector<std::vector<long>> PellcoreTest::args_of(const std::string& name)
{
    std::vector<std::vector<long>> out;
    for (const journal::Entry& entry : journal::entries())
        if (entry.name == name) out.push_back(entry.args);
    return out;
}
