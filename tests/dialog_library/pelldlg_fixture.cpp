// The shared fixture of the dialog library's tests.
#include "tests/dialog_library/pelldlg_fixture.h"

#include "dialog_library/path_helpers.h"

namespace {

LRESULT owner_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProc(hwnd, message, wparam, lparam);
}

const char OWNER_CLASS[] = "pelldlg test owner";

}  // namespace

void PelldlgTest::SetUp()
{
    test_driver::reset();
    ASSERT_FALSE(scratch.path().empty());
    g_filedb.close();
    g_filedb.path[0] = 0;
    g_filedb.file_spec[0] = 0;
    copy_text(g_filedb.pattern, sizeof g_filedb.pattern, "*.vrl");
    g_filedb.caption[0] = 0;
    g_filedb.description[0] = 0;
    g_filedb.message_caption = "Pellix example";
    g_filedb.options = 0;
    g_filedb.description_type = 0;
    g_filedb.launch_flags = 0;
    g_filedb.instance = 1;

    WNDCLASS cls{};
    cls.lpfnWndProc = owner_proc;
    cls.hInstance = 1;
    cls.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    cls.lpszClassName = OWNER_CLASS;
    RegisterClass(&cls);
    owner = make_owner(100, 80, 600, 400);
    journal::start();
}

void PelldlgTest::TearDown()
{
    journal::stop();
    g_filedb.close();
    test_driver::reset();
}

HWND PelldlgTest::make_owner(int x, int y, int width, int height)
{
    HWND hwnd = CreateWindow(OWNER_CLASS, "Owner", WS_OVERLAPPEDWINDOW, static_cast<int16_t>(x),
                             static_cast<int16_t>(y), static_cast<int16_t>(width), static_cast<int16_t>(height), 0, 0,
                             1, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    return hwnd;
}
