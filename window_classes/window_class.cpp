// WINDOW_CLASS and its message-loop descendants: CreateWindow's arguments,
// the window they create, and the loop that feeds it.
#include "window_classes/window_classes.h"

WINDOW_CLASS::WINDOW_CLASS(HINSTANCE instance, LPCSTR class_name)
    : class_name(class_name),
      title(NULL),
      create_param(NULL),
      style(WS_OVERLAPPEDWINDOW),
      x(CW_USEDEFAULT),
      y(CW_USEDEFAULT),
      width(CW_USEDEFAULT),
      height(CW_USEDEFAULT),
      parent(0),
      menu(0),
      instance(instance)
{
}

void WINDOW_CLASS::set_instance(HINSTANCE instance)
{
    this->instance = instance;
}

void WINDOW_CLASS::set_title(LPCSTR title)
{
    this->title = title;
}

void WINDOW_CLASS::create_window()
{
    hwnd = CreateWindow(class_name, title, style, x, y, width, height, parent, menu, instance, create_param);
}

void WINDOW_CLASS::show_window()
{
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
}

WINDOWMESSAGE_CLASS::WINDOWMESSAGE_CLASS(HINSTANCE instance, LPCSTR class_name)
    : WINDOW_CLASS(instance, class_name)
{
}

WPARAM WINDOWMESSAGE_CLASS::message_loop()
{
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}

WINDOWACCEL_CLASS::WINDOWACCEL_CLASS(HINSTANCE instance, LPCSTR class_name)
    : WINDOWMESSAGE_CLASS(instance, class_name)
{
}

WPARAM WINDOWACCEL_CLASS::message_loop()
{
    accel = LoadAccelerators(instance, class_name);
    // Messages for any window of the task; accelerators always become
    // commands of this object's window.
    while (GetMessage(&msg, 0, 0, 0)) {
        if (!TranslateAccelerator(hwnd, accel, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return msg.wParam;
}
