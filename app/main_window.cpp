// WNDPROC, the main window's procedure: seeds the generator at creation,
// paints the histogram, dispatches the menu commands and ends the program
// when the window is closed.
#include "app/main_window.h"

#include "app/about_box.h"
#include "app/dice.h"
#include "app/file_commands.h"
#include "app/run_test_dialog.h"
#include "resources/vorle_ids.h"
#include "window_classes/window_classes.h"

namespace {

void dispatch_command(HWND hwnd, WPARAM id)
{
    switch (id) {
    case CMD_OPEN: file_open_command(hwnd); break;
    case CMD_SAVE: file_save_command(hwnd); break;
    case CMD_SAVE_AS: file_save_as_command(hwnd); break;
    case CMD_EXIT: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case CMD_RUN_TEST: run_test_command(hwnd); break;
    case CMD_ABOUT: about_command(hwnd); break;
    default: break;  // not ours, and not passed on
    }
}

}  // namespace

LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Built for every message; only the painting uses it.
    BRUSHPEN_CLASS painter;

    if (message == histogram_description_message())
        return describe_histogram(reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));

    switch (message) {
    case WM_CREATE:
        set_random_seed(LOWORD(pellix_calendar_seconds()));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        paint_histogram(hwnd, painter);
        return 0;
    case WM_CLOSE:
        // No question about unsaved results.
        DestroyWindow(hwnd);
        return 0;
    case WM_COMMAND:
        dispatch_command(hwnd, wParam);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void repaint_main_window(HWND hwnd)
{
    InvalidateRect(hwnd, NULL, FALSE);
    SendMessage(hwnd, WM_PAINT, 0, 0);
}
