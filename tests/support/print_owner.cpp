// The print tests' common start.
#include "tests/support/print_owner.h"

#include "dialog_library/print_db.h"
#include "platform/printers/test_printer.h"
#include "platform/test_driver.h"

HWND start_print_service(const char* class_name, WNDPROC_FN proc, const RECT& place)
{
    test_driver::reset();
    printers::remove_test_printer();
    g_printdb = PRINTDB_CLASS();
    g_printdb.set_instance(1);

    WNDCLASS record = {};
    record.lpfnWndProc = proc;
    record.hInstance = 1;
    record.hbrBackground = COLOR_WINDOW + 1;
    record.lpszClassName = class_name;
    if (!RegisterClass(&record)) return 0;
    HWND owner = CreateWindow(class_name, "Print owner", WS_OVERLAPPEDWINDOW, place.left, place.top, place.right,
                              place.bottom, 0, 0, 1, NULL);
    if (!owner) return 0;
    ShowWindow(owner, SW_SHOWNORMAL);
    UpdateWindow(owner);
    test_driver::drain();
    return owner;
}
