// The combo box with the mouse: the button, or the face of a drop-down
// list, opens the list over the window; a click or a drag picks an item;
// the list's scroll bar scrolls it; a click anywhere else closes it and
// does nothing more. And what the dropped box looks like.
#include "tests/platform/user/controls/combobox_fixture.h"

namespace {

const std::vector<const char*> k_items = {"Letter", "Legal", "A4", "A5", "Executive", "Envelope"};

POINT middle(const RECT& r) { return POINT{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)}; }

TEST_F(ComboTest, ClickTheFaceThenAnItem) {
    HWND box = make(CBS_DROPDOWNLIST, k_items);
    click(box, 20, 5);
    ASSERT_TRUE(dropped(box));
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(take_codes(box), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN}));
    HWND list = list_of(box);
    ASSERT_NE(list, 0);
    POINT at = middle(item_rect(box, 2));
    click(list, at.x, at.y);
    EXPECT_FALSE(dropped(box));
    EXPECT_EQ(selection(box), 2);
    EXPECT_EQ(text_of(box), "A4");
    EXPECT_EQ(take_codes(box), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(GetFocus(), box) << "the focus stays on the box";
}

TEST_F(ComboTest, TheButtonOpensAndClosesAndAClickOutsideOnlyCloses) {
    HWND box = make(CBS_DROPDOWNLIST, k_items);
    HWND other = CreateWindow("button", "Other", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 250, 200, 60, 20, parent,
                              static_cast<HMENU>(77), 1, nullptr);
    test_driver::drain();
    click_button(box);
    ASSERT_TRUE(dropped(box));
    click_button(box);
    EXPECT_FALSE(dropped(box));
    EXPECT_EQ(take_codes(box), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}));

    click_button(box);
    take_codes(box);
    click(other, 10, 10);
    EXPECT_FALSE(dropped(box));
    EXPECT_TRUE(codes(other).empty()) << "the click that closes the list does not press what lies under it";
    EXPECT_EQ(take_codes(box), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(GetFocus(), box);
}

TEST_F(ComboTest, DragFromTheButtonIntoTheList) {
    HWND box = make(CBS_DROPDOWNLIST, k_items);
    RECT client;
    GetClientRect(box, &client);
    test_driver::mouse_down(box, client.right - 5, 5);
    test_driver::drain();
    ASSERT_TRUE(dropped(box));
    HWND list = list_of(box);
    POINT at = middle(item_rect(box, 3));
    test_driver::mouse_move(list, at.x, at.y);
    test_driver::drain();
    EXPECT_EQ(selection(box), 3) << "the selection follows the drag";
    test_driver::mouse_up(list, at.x, at.y);
    test_driver::drain();
    EXPECT_FALSE(dropped(box));
    EXPECT_EQ(text_of(box), "A5");

    // Pressed and released on the button, the list stays down.
    test_driver::mouse_down(box, client.right - 5, 5);
    test_driver::mouse_up(box, client.right - 5, 5);
    test_driver::drain();
    EXPECT_TRUE(dropped(box));
}

TEST_F(ComboTest, TheDroppedListScrolls) {
    HWND box = make(CBS_DROPDOWNLIST | CBS_SORT, {}, 120, 80);
    for (int i = 0; i < 30; ++i) {
        char text[16];
        wsprintf(text, sizeof text, "Form %02d", i);
        SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessage(box, CB_SETCURSEL, 25, 0);
    click_button(box);
    HWND list = list_of(box);
    ASSERT_NE(list, 0);
    int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
    EXPECT_GT(top, 15) << "the list opens with the selection in view";
    RECT window;
    GetWindowRect(list, &window);
    RECT client;
    GetClientRect(list, &client);
    // The scroll bar's up arrow, in the list's client coordinates.
    click(list, client.right + 4, 4);
    EXPECT_TRUE(dropped(box)) << "scrolling keeps the list down";
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), top - 1);
    EXPECT_EQ(selection(box), 25);
    POINT at = middle(item_rect(box, top));
    click(list, at.x, at.y);
    EXPECT_EQ(selection(box), top);
    EXPECT_FALSE(dropped(box));
}

TEST_F(ComboTest, SimpleBoxListClicksKeepTheFocusInTheEdit) {
    HWND box = make(CBS_SIMPLE, k_items, 120, 120);
    HWND list = list_of(box);
    ASSERT_NE(list, 0);
    RECT window;
    GetWindowRect(box, &window);
    RECT lw;
    GetWindowRect(list, &lw);
    EXPECT_EQ(lw.bottom, window.bottom) << "the box ends with its list, cut to whole rows";
    POINT at = middle(item_rect(box, 1));
    click(list, at.x, at.y);
    EXPECT_EQ(text_of(box), "Legal");
    EXPECT_TRUE(IsChild(box, GetFocus()));
    EXPECT_NE(GetFocus(), list);
    test_driver::double_click(list, at.x, at.y);
    test_driver::drain();
    std::vector<WORD> codes = take_codes(box);
    EXPECT_EQ(codes.back(), CBN_DBLCLK);
}

TEST_F(ComboTest, DropDownButtonPutsTheFocusInTheEdit) {
    HWND box = make(CBS_DROPDOWN, k_items);
    click_button(box);
    EXPECT_TRUE(dropped(box));
    HWND edit = GetFocus();
    EXPECT_TRUE(IsChild(box, edit));
    POINT at = middle(item_rect(box, 4));
    click(list_of(box), at.x, at.y);
    EXPECT_EQ(text_of(box), "Executive");
    EXPECT_EQ(SendMessage(box, CB_GETEDITSEL, 0, 0), MAKELONG(0, 9)) << "the picked text is selected";
}

TEST_F(ComboTest, ItLooksLikeWindows31) {
    HWND list = make(CBS_DROPDOWNLIST, k_items, 120, 100, 300);
    HWND edit = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 150, 10, 120, 100, parent,
                             static_cast<HMENU>(301), 1, nullptr);
    SendMessage(edit, WM_SETFONT, font, TRUE);
    SendMessage(list, CB_SETCURSEL, 2, 0);
    SetWindowText(edit, "Custom");
    SetFocus(list);
    test_driver::drain();
    RECT client;
    GetClientRect(list, &client);
    COLORREF face = test_driver::pixel(list, client.right - 30, client.bottom / 2);
    EXPECT_EQ(face, GetSysColor(COLOR_HIGHLIGHT)) << "the focused face shows its text highlighted";
    EXPECT_EQ(test_driver::pixel(list, client.right - 1, 0), GetSysColor(COLOR_WINDOWFRAME)) << "the button's frame";
    EXPECT_EQ(test_driver::pixel(list, client.right - 8, 3), GetSysColor(COLOR_BTNFACE));
    press(VK_F4);
    HWND dropped_list = list_of(list);
    ASSERT_NE(dropped_list, 0);
    RECT item = item_rect(list, 2);
    EXPECT_EQ(test_driver::pixel(dropped_list, item.right - 3, item.top + 2), GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace
