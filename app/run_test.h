// The Run test command.
#pragma once

#include "platform/win16.h"

void run_test_command(HWND hwnd);
