// A dialog closed over its owner on the SDL backend, with openbox taking
// its frame away: UpdateWindow on the owner shows the owner where the
// dialog was before the program reads another message, as a print job
// that goes straight to its first page needs.
#include "platform/display/backend.h"
#include "platform/test_driver.h"
#include "platform/win16.h"
#include "sdl_on_desktop.h"

namespace {

constexpr uint32_t navy = 0x000080;  // COLOR_HIGHLIGHT, the owner's background here

class DialogGoneOnDesktop : public testing_x::SdlOnDesktop {
protected:
    DialogGoneOnDesktop() : SdlOnDesktop("dialog_gone_desktop", true) {}
};

LRESULT CALLBACK plain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProc(hwnd, message, wparam, lparam);
}
BOOL CALLBACK dialog_proc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(DialogGoneOnDesktop, UpdateWindowShowsTheOwnerWhereTheDialogWas) {
    WNDCLASS wc{};
    wc.lpfnWndProc = plain_proc;
    wc.hInstance = 1;
    wc.hbrBackground = COLOR_HIGHLIGHT + 1;
    wc.lpszClassName = "dialog_gone";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND owner = CreateWindow("dialog_gone", "Owner on desktop", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 500, 360,
                              0, 0, 1, nullptr);
    ASSERT_NE(owner, 0);
    HWND dialog = CreateDialog(0, "RUNTESTDB", owner, dialog_proc);
    ASSERT_NE(dialog, 0);
    std::optional<testing_x::ScreenWindow> shown;
    ASSERT_TRUE(wait_pumping([&] { return (shown = desktop->window("Run Test")).has_value(); }));
    int cx = shown->x + shown->width / 2, cy = shown->y + shown->height / 2;
    ASSERT_TRUE(wait_pumping([&] { return desktop->pixels(cx, cy, 1, 1)[0] != navy; })) << "the dialog is up";

    DestroyWindow(dialog);
    UpdateWindow(owner);
    // No message is read from here on: only what UpdateWindow did shows.
    bool owner_shown = testing_x::Desktop::wait_until([&] { return desktop->pixels(cx, cy, 1, 1)[0] == navy; }, 3000);
    EXPECT_TRUE(owner_shown) << "the dialog's pixels are still on the screen";
    DestroyWindow(owner);
}

}  // namespace
