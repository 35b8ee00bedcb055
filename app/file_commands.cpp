// The File menu's Open, Save and Save as commands. They come with the file
// dialogs and the results file; until then they do nothing.
#include "app/file_commands.h"

void file_open_command(HWND hwnd) {}

void file_save_command(HWND hwnd) {}

void file_save_as_command(HWND hwnd) {}
