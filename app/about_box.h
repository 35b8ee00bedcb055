// The About box and the Help/About command: a picture stretched into a
// frame and the line naming the program's components.
#pragma once

#include "platform/win16.h"

// The exported dialog procedure of the template HELPABOUTDB.
BOOL HELPABOUT(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam);

void about_command(HWND hwnd);
