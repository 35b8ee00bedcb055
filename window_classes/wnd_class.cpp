// WND_CLASS: a window-class record with the library's defaults, customised
// and handed to RegisterClass as a whole.
#include "window_classes/window_classes.h"

WND_CLASS::WND_CLASS(HINSTANCE instance, LPCSTR class_name)
{
    class_record.style = CS_HREDRAW | CS_VREDRAW;
    class_record.lpfnWndProc = WNDPROC;
    class_record.cbClsExtra = 0;
    class_record.cbWndExtra = 0;
    class_record.hInstance = instance;
    class_record.hIcon = LoadIcon(0, IDI_APPLICATION);
    class_record.hCursor = LoadCursor(0, IDC_ARROW);
    class_record.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    class_record.lpszMenuName = NULL;
    class_record.lpszClassName = class_name;
}

void WND_CLASS::set_instance(HINSTANCE instance)
{
    class_record.hInstance = instance;
}

void WND_CLASS::set_style(UINT style)
{
    class_record.style = style;
}

void WND_CLASS::set_icon(LPCSTR name)
{
    class_record.hIcon = LoadIcon(class_record.hInstance, name);
}

void WND_CLASS::set_menu(LPCSTR name)
{
    class_record.lpszMenuName = name;
}

LPCSTR WND_CLASS::get_class_name() const
{
    return class_record.lpszClassName;
}

void WND_CLASS::register_class()
{
    // A failed registration shows only as a failed CreateWindow later.
    RegisterClass(&class_record);
}
