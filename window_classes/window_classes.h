// Window registration, window creation and the message loop: WND_CLASS
// fills and registers a window-class record; the BASEWINDOW_CLASS family
// creates the main window, shows it and runs its (accelerator) loop.
#pragma once

#include "platform/win16.h"

// The application's exported main window procedure. Every class that
// WND_CLASS registers uses it, by this fixed name.
LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class WND_CLASS {
public:
    WND_CLASS(HINSTANCE instance, LPCSTR class_name);

    virtual void set_instance(HINSTANCE instance);

    void set_style(UINT style);
    // Replaces the stock icon by the named icon resource of the instance.
    void set_icon(LPCSTR name);
    void set_menu(LPCSTR name);
    LPCSTR get_class_name() const;
    // RegisterClass copies the record but not its strings: the names
    // given to the constructor and set_menu must outlive the class.
    void register_class();

    WNDCLASS class_record;
};

class BASEWINDOW_CLASS {
public:
    HWND hwnd = 0;
};

class WINDOW_CLASS : public BASEWINDOW_CLASS {
public:
    WINDOW_CLASS(HINSTANCE instance, LPCSTR class_name);

    virtual void set_instance(HINSTANCE instance);

    void set_title(LPCSTR title);
    void create_window();
    // Always the normal size and place, whatever the program was started with.
    void show_window();

    LPCSTR class_name;
    LPCSTR title;
    void* create_param;
    DWORD style;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    HWND parent;
    HMENU menu;
    HINSTANCE instance;
};

class WINDOWMESSAGE_CLASS : public WINDOW_CLASS {
public:
    WINDOWMESSAGE_CLASS(HINSTANCE instance, LPCSTR class_name);

    // A plain loop without accelerators; returns WM_QUIT's code.
    WPARAM message_loop();

    MSG msg = {};
};

class WINDOWACCEL_CLASS : public WINDOWMESSAGE_CLASS {
public:
    WINDOWACCEL_CLASS(HINSTANCE instance, LPCSTR class_name);

    // Loads the accelerator table named like the window class and
    // translates it for this object's window before dispatching anything;
    // returns WM_QUIT's code.
    WPARAM message_loop();

    HACCEL accel = 0;
};
