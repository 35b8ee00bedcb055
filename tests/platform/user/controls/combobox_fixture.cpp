// The combo box helpers of the controls' test window.
#include "tests/platform/user/controls/combobox_fixture.h"

HWND ComboTest::make(DWORD style, const std::vector<const char*>& items, int cx, int cy, WORD id) {
    HWND box = ControlsTest::make("combobox", WS_TABSTOP | style, "", 10, 10, cx, cy, id);
    if (!box) return 0;
    for (const char* item : items) SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    test_driver::drain();
    g_notifications.clear();
    return box;
}

std::vector<WORD> ComboTest::take_codes(HWND box) {
    std::vector<WORD> out = codes(box);
    g_notifications.clear();
    return out;
}

HWND ComboTest::list_of(HWND box) {
    // The list is the box's own child for CBS_SIMPLE, else the one child of
    // the dropped popup; both carry the id 1000.
    if (HWND own = GetDlgItem(box, 1000)) return own;
    RECT drop;
    SendMessage(box, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
    POINT p{static_cast<int16_t>(drop.left + 3), static_cast<int16_t>(drop.top + 3)};
    return WindowFromPoint(p);
}

RECT ComboTest::item_rect(HWND box, int index) {
    RECT r{};
    SendMessage(list_of(box), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
}

void ComboTest::click_button(HWND box) {
    RECT client;
    GetClientRect(box, &client);
    click(box, client.right - 5, client.bottom / 2);
}
