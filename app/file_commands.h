// The File menu's Open, Save and Save as commands.
#pragma once

#include "platform/win16.h"

void file_open_command(HWND hwnd);
void file_save_command(HWND hwnd);
void file_save_as_command(HWND hwnd);
