// The Run test command. It comes with the Run Test dialog; until then it
// does nothing.
#include "app/run_test.h"

void run_test_command(HWND hwnd) {}
