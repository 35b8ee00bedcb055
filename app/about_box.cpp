// The Help/About command. It comes with the About box; until then it does
// nothing.
#include "app/about_box.h"

void about_command(HWND hwnd) {}
