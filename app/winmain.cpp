// WinMain: registers the main window's class, creates and shows the main
// window and runs the accelerator message loop until the window is gone.
#include "app/winmain.h"

#include "dialog_library/file_object.h"
#include "dialog_library/print_db.h"
#include "window_classes/window_classes.h"

HINSTANCE g_instance = 0;

namespace {

// The class name also names the menu, the icon and the accelerator table.
// Both strings outlive the registration, as RegisterClass requires.
const char CLASS_NAME[] = "vorle";
const char TITLE_TEXT[] = "Pellix example";

}  // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    WND_CLASS window_class(hInstance, CLASS_NAME);
    WINDOWACCEL_CLASS main_window(hInstance, CLASS_NAME);

    window_class.set_style(CS_HREDRAW | CS_VREDRAW);
    window_class.set_icon(window_class.get_class_name());
    window_class.set_menu(window_class.get_class_name());

    // Later copies of the program use the class the first copy registered.
    if (!hPrevInstance) window_class.register_class();

    // File messages carry the main window's title.
    g_filedb.message_caption = TITLE_TEXT;
    g_instance = hInstance;
    g_filedb.instance = hInstance;
    g_printdb.set_instance(hInstance);  // the print service's Printing dialog comes from this module

    main_window.set_title(g_filedb.message_caption);
    main_window.create_window();
    // Always opened normally, whatever nCmdShow asks for.
    main_window.show_window();
    return main_window.message_loop();
}

int run_modal_dialog(LPCSTR template_name, HWND owner, DLGPROC procedure)
{
    // A procedure instance is a FARPROC; the detour through void (*)() is
    // how C++ says that the type change is meant.
    using plain_proc = void (*)();
    FARPROC instance =
        MakeProcInstance(reinterpret_cast<FARPROC>(reinterpret_cast<plain_proc>(procedure)), g_instance);
    int result = DialogBox(g_instance, template_name, owner,
                           reinterpret_cast<DLGPROC>(reinterpret_cast<plain_proc>(instance)));
    FreeProcInstance(instance);
    return result;
}
