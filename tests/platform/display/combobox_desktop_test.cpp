// A drop-down combo box on the SDL backend and a real (virtual) X server:
// the dropped list is a window of its own over the program's, shown where
// the box says, painted, and it leaves the keyboard with the program's
// window; a click on an item picks it and takes the list away.
#include "platform/display/backend.h"
#include "platform/test_driver.h"
#include "platform/win16.h"
#include "sdl_on_desktop.h"

namespace {

constexpr uint32_t highlight = 0x000080;  // COLOR_HIGHLIGHT, as 0xRRGGBB

class ComboOnDesktop : public testing_x::SdlOnDesktop {
protected:
    ComboOnDesktop() : SdlOnDesktop("combobox_desktop", false) {}
};

LRESULT CALLBACK plain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProc(hwnd, message, wparam, lparam);
}

TEST_F(ComboOnDesktop, TheDroppedListIsAPopupOverTheWindowAndPicksWithAClick) {
    WNDCLASS wc{};
    wc.lpfnWndProc = plain_proc;
    wc.hInstance = 1;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "combo_desktop";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND top = CreateWindow("combo_desktop", "Combo desktop", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40,
                            40, 300, 120, 0, 0, 1, nullptr);
    ASSERT_NE(top, 0);
    // Low in its window, so that the list hangs out below it.
    HWND box = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 10, 60, 150, 140,
                            top, static_cast<HMENU>(300), 1, nullptr);
    for (const char* paper : {"Letter", "Legal", "A4", "A5", "Executive"})
        SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paper));
    SendMessage(box, CB_SETCURSEL, 0, 0);
    SetFocus(box);
    std::optional<testing_x::ScreenWindow> shown;
    ASSERT_TRUE(wait_pumping([&] { return (shown = desktop->window("Combo desktop")).has_value(); }));
    ::Window keyboard = desktop->keyboard_focus();

    RECT face;
    GetWindowRect(box, &face);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    // Screen pixels of the program's client area start where the desktop shows it.
    int dx = shown->x - origin.x, dy = shown->y - origin.y;
    desktop->click(face.right - 6 + dx, (face.top + face.bottom) / 2 + dy);
    ASSERT_TRUE(wait_pumping([&] { return desktop->popup().has_value(); })) << "the list opens on the button";
    EXPECT_TRUE(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0));
    testing_x::ScreenWindow list = *desktop->popup();
    EXPECT_EQ(list.x, face.left + dx);
    EXPECT_EQ(list.y, face.bottom + dy) << "right under the face";
    EXPECT_GT(list.bottom(), shown->bottom()) << "past the edge of its window";
    EXPECT_EQ(desktop->keyboard_focus(), keyboard) << "the keyboard stays with the program's window";
    // The selected first item is painted highlighted.
    EXPECT_TRUE(wait_pumping([&] { return !desktop->runs(list.x, list.y + 6, list.width, highlight).empty(); }));

    RECT item{};
    HWND list_box = WindowFromPoint(POINT{static_cast<int16_t>(face.left + 3), static_cast<int16_t>(face.bottom + 3)});
    ASSERT_NE(list_box, 0);
    SendMessage(list_box, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    desktop->click(list.x + 20, list.y + 1 + (item.top + item.bottom) / 2);
    ASSERT_TRUE(wait_pumping([&] { return !desktop->popup().has_value(); })) << "a pick closes the list";
    EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), box);

    // F4 opens it from the keyboard too.
    desktop->key("F4");
    EXPECT_TRUE(wait_pumping([&] { return desktop->popup().has_value(); }));
    desktop->key("Escape");
    EXPECT_TRUE(wait_pumping([&] { return !desktop->popup().has_value(); }));
}

}  // namespace
