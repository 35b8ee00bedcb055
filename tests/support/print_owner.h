// The print tests' common start: the test driver reset, no test printer, a
// fresh print service (g_printdb) and its owner window shown and painted.
#pragma once

#include "platform/win16.h"

// The owner window of class `class_name` (registered here with `proc`) at
// `place` (left, top, width, height); 0 when it cannot be made.
HWND start_print_service(const char* class_name, WNDPROC_FN proc, const RECT& place);
