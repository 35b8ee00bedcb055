// The print service in a program of its own: a main window whose File menu
// prints a three-page document (Print...) or only changes the printer
// settings (Print setup...).
#include "dialog_library/print_db.h"
#include "examples/print_demo/print_demo_ids.h"
#include "platform/win16.h"
#include "window_classes/dc_classes.h"
#include "window_classes/window_classes.h"

namespace {

// The class name also names the menu.
const char CLASS_NAME[] = "printdemo";
const char TITLE_TEXT[] = "Print demo";
const char DOCUMENT_NAME[] = "Three pages";
const char HINT_TEXT[] = "File/Print... prints three pages.";

// Lines on the first page: line n sits at n line heights and needs one line
// of margin below it. Later pages lose two lines to the header.
int lines_on_first_page()
{
    int per_line = g_printdb.line_height > 0 ? g_printdb.line_height : 1;
    int lines = g_printdb.page_height / per_line - 2;
    return lines > 4 ? lines : 4;
}

// One pass over the document: every line, in the same order each time, as
// a banding printer may ask for it again.
void print_document(int line_count)
{
    char number[16];
    for (int line = 1; line <= line_count; ++line) {
        wsprintf(number, sizeof number, "%d", line);
        g_printdb.print_line(0, 1, number);
        g_printdb.print_line(3, 0, line == 1 ? "A document of three pages from the print service."
                                             : "Every line has its number in the first column.");
    }
}

void print_command(HWND hwnd)
{
    if (!g_printdb.start_job(hwnd, DOCUMENT_NAME, PRN_CENTER_DIALOG)) return;
    int first = lines_on_first_page();
    int later = first - 2;
    int line_count = first + later + later / 2;
    g_printdb.begin_output();
    do {
        print_document(line_count);
    } while (g_printdb.end_output());
    g_printdb.end_job(hwnd);
}

void paint(HWND hwnd)
{
    PAINT_CLASS painter;
    painter.begin_paint(hwnd);
    TextOut(painter.get_hdc(), 8, 8, HINT_TEXT, static_cast<int16_t>(lstrlen(HINT_TEXT)));
    painter.end_paint();
}

}  // namespace

LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_PAINT:
            paint(hwnd);
            return 0;
        case WM_COMMAND:
            switch (wParam) {
                case CMD_PRINT: print_command(hwnd); return 0;
                // Settings only: the next Print dialog starts from them.
                case CMD_PRINT_SETUP: g_printdb.start_job(hwnd, DOCUMENT_NAME, PRN_SETUP_ONLY); return 0;
                case CMD_EXIT: DestroyWindow(hwnd); return 0;
            }
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    WND_CLASS window_class(hInstance, CLASS_NAME);
    WINDOWMESSAGE_CLASS main_window(hInstance, CLASS_NAME);

    window_class.set_menu(window_class.get_class_name());
    if (!hPrevInstance) window_class.register_class();
    // The print service loads its Printing dialog from this module.
    g_printdb.set_instance(hInstance);

    main_window.set_title(TITLE_TEXT);
    main_window.create_window();
    main_window.show_window();
    return static_cast<int>(main_window.message_loop());
}
