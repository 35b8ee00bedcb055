// The About box: at every paint the bitmap ZUDUVEVO is loaded, stretched
// into the frame control and given back, with the frame's DC. Only OK (or
// Enter) closes the box; Esc and Close send IDCANCEL, which it ignores.
#include "app/about_box.h"

#include "app/winmain.h"
#include "resources/vorle_ids.h"
#include "window_classes/drawing_classes.h"

namespace {

const char TEMPLATE_NAME[] = "HELPABOUTDB";
const char PICTURE_NAME[] = "ZUDUVEVO";

// The frame draws nothing itself: it is repainted empty first, so that the
// picture lands on a clean area, then filled with the picture without
// keeping its proportions.
void paint_picture(HWND hdlg, BITMAP_CLASS& picture)
{
    HWND frame = GetDlgItem(hdlg, ID_PICTURE_FRAME);
    InvalidateRect(frame, NULL, TRUE);
    UpdateWindow(frame);
    RECT client;
    GetClientRect(frame, &client);
    HBITMAP bitmap = LoadBitmap(g_instance, PICTURE_NAME);
    picture.get_dc(frame);
    picture.set_bitmap(bitmap);
    picture.stretch(client.right, client.bottom);
    picture.close_bitmap();
    DeleteObject(bitmap);
    picture.release_dc();
}

}  // namespace

BOOL HELPABOUT(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Built for every message, owning no bitmap; only the painting uses it.
    BITMAP_CLASS picture;

    switch (message) {
    case WM_PAINT:
        paint_picture(hdlg, picture);
        // The dialog manager goes on with the dialog's own painting.
        return FALSE;
    case WM_INITDIALOG:
        // The focus goes to OK, the first tab stop.
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            EndDialog(hdlg, 1);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void about_command(HWND hwnd)
{
    run_modal_dialog(TEMPLATE_NAME, hwnd, HELPABOUT);
}
