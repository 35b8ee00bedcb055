// The Run Test dialog and the Run test command: the user chooses the die
// size, the number of dice and the number of rolls, then the test runs and
// the histogram is redrawn at once.
#pragma once

#include "platform/win16.h"

// The exported dialog procedure of the template RUNTESTDB.
BOOL RUNTEST(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam);

void run_test_command(HWND hwnd);
