// MODALDIALOG_CLASS, the runner behind the file dialog launchers: a
// procedure instance for the span of one DialogBox.
#pragma once

#include "platform/win16.h"

class MODALDIALOG_CLASS {
public:
    explicit MODALDIALOG_CLASS(HINSTANCE instance);

    // DialogBox of `template_name` over `parent`; returns what the dialog
    // gave EndDialog, or -1 when it could not be created.
    int16_t run(HWND parent, DLGPROC procedure, LPCSTR template_name);

    HINSTANCE instance;
    DWORD reserved;
    FARPROC proc_instance;
    int16_t result;
};
