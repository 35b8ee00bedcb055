// The Help/About command.
#pragma once

#include "platform/win16.h"

void about_command(HWND hwnd);
