// The program's entry point, its instance handle and the way it runs its
// modal dialogs.
#pragma once

#include "platform/win16.h"

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

extern HINSTANCE g_instance;

// Runs an application dialog template modally over `owner` through a
// procedure instance of `procedure`; returns what it gave EndDialog.
int run_modal_dialog(LPCSTR template_name, HWND owner, DLGPROC procedure);
