// The dialog procedures of the file dialogs, exported for DialogBox: one
// for the two open templates, one for the two save templates. Both work on
// g_filedb, not on the object that launched them.
#pragma once

#include "platform/win16.h"

BOOL FILEOPENPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
BOOL FILESAVEASPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
