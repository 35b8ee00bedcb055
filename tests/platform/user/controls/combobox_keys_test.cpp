// The combo box's keyboard as in Windows 3.1, as a table: F4 and Alt+Down
// or Alt+Up open and close the list, the arrows move the selection with
// the list open or closed, letters pick by their first letter, Enter keeps
// and Esc leaves the dropped list; every case lists the notifications.
#include "tests/platform/user/controls/combobox_fixture.h"

namespace {

constexpr uint16_t alt = test_driver::MOD_ALT;

struct Step {
    int vk;  // 0: type `text`
    uint16_t mods;
    const char* text;
};
Step K(int vk, uint16_t mods = 0) { return {vk, mods, nullptr}; }
Step T(const char* text) { return {0, 0, text}; }

struct KeyCase {
    const char* name;
    DWORD style;
    int start;  // CB_SETCURSEL before the keys; -1 for none
    std::vector<Step> steps;
    int selection;
    bool dropped;
    const char* text;
    std::vector<WORD> codes;
};

const std::vector<const char*> k_items = {"Letter", "Legal", "A4", "A5", "Executive", "Envelope"};

TEST_F(ComboTest, KeyboardTable) {
    const WORD SEL = CBN_SELCHANGE, DROP = CBN_DROPDOWN, UP = CBN_CLOSEUP, OK = CBN_SELENDOK,
               CANCEL = CBN_SELENDCANCEL, EDIT = CBN_EDITCHANGE, UPD = CBN_EDITUPDATE;
    const DWORD list = CBS_DROPDOWNLIST, drop = CBS_DROPDOWN | CBS_AUTOHSCROLL, simple = CBS_SIMPLE | CBS_AUTOHSCROLL;
    const std::vector<KeyCase> cases = {
        {"down selects the next item, closed", list, 0, {K(VK_DOWN)}, 1, false, "Legal", {SEL}},
        {"the first down selects the first item", list, -1, {K(VK_DOWN)}, 0, false, "Letter", {SEL}},
        {"up at the top stays put", list, 0, {K(VK_UP)}, 0, false, "Letter", {}},
        {"right and left step like down and up", list, 2, {K(VK_RIGHT), K(VK_RIGHT), K(VK_LEFT)}, 3, false, "A5",
         {SEL, SEL, SEL}},
        {"home and end", list, 2, {K(VK_END), K(VK_HOME)}, 0, false, "Letter", {SEL, SEL}},
        {"page down goes to the end of a short list", list, 0, {K(VK_NEXT)}, 5, false, "Envelope", {SEL}},
        {"a letter picks the next item it begins", list, 0, {T("e"), T("e"), T("e")}, 4, false, "Executive",
         {SEL, SEL, SEL}},
        {"a letter that begins nothing does nothing", list, 1, {T("z")}, 1, false, "Legal", {}},
        {"F4 opens", list, 0, {K(VK_F4)}, 0, true, "Letter", {DROP}},
        {"F4 twice opens and closes", list, 0, {K(VK_F4), K(VK_F4)}, 0, false, "Letter", {DROP, OK, UP}},
        {"alt+down opens, alt+up closes", list, 0, {K(VK_DOWN, alt), K(VK_UP, alt)}, 0, false, "Letter",
         {DROP, OK, UP}},
        {"arrows in the dropped list, Enter keeps the choice", list, 0, {K(VK_F4), K(VK_DOWN), K(VK_DOWN), K(VK_RETURN)},
         2, false, "A4", {DROP, SEL, SEL, OK, UP}},
        {"Esc closes and leaves the selection the arrows made", list, 0, {K(VK_F4), K(VK_DOWN), K(VK_ESCAPE)}, 1,
         false, "Legal", {DROP, SEL, CANCEL, UP}},
        {"Enter and Esc with the list closed are not the box's", list, 0, {K(VK_RETURN), K(VK_ESCAPE)}, 0, false,
         "Letter", {}},
        {"drop-down: down puts the item in the edit", drop, 0, {K(VK_DOWN)}, 1, false, "Legal", {SEL}},
        {"drop-down: F4 opens, Enter closes", drop, 0, {K(VK_F4), K(VK_UP), K(VK_RETURN)}, 0, false, "Letter",
         {DROP, OK, UP}},
        {"drop-down: typing goes to the edit and the list follows it", drop, -1, {T("E"), T("x")}, 4, false, "Ex",
         {UPD, EDIT, UPD, EDIT}},
        {"drop-down: text that begins no item leaves none selected", drop, 2, {K(VK_END), T("Q")}, -1, false, "A4Q",
         {UPD, EDIT}},
        {"drop-down: letters type, they do not pick", drop, 0, {K(VK_END), T("e")}, -1, false, "Lettere",
         {UPD, EDIT}},
        {"simple: F4 does not open a list that is always there", simple, 0, {K(VK_F4)}, 0, false, "Letter", {}},
        {"simple: the arrows walk the list", simple, 0, {K(VK_DOWN), K(VK_DOWN), K(VK_UP)}, 1, false, "Legal",
         {SEL, SEL, SEL}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND box = make(c.style, k_items);
        ASSERT_NE(box, 0);
        if (c.start >= 0) SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(c.start), 0);
        SetFocus(box);
        test_driver::drain();
        take_codes(box);
        for (const Step& s : c.steps) {
            if (s.vk) press(s.vk, s.mods);
            else type(s.text);
        }
        EXPECT_EQ(selection(box), c.selection);
        EXPECT_EQ(dropped(box), c.dropped);
        EXPECT_EQ(text_of(box), c.text);
        EXPECT_EQ(take_codes(box), c.codes);
        DestroyWindow(box);
        test_driver::drain();
    }
}

TEST_F(ComboTest, FocusNotificationsAndLosingTheFocusWhileDropped) {
    for (DWORD style : {CBS_DROPDOWNLIST, CBS_DROPDOWN}) {
        SCOPED_TRACE(style == CBS_DROPDOWN ? "CBS_DROPDOWN" : "CBS_DROPDOWNLIST");
        HWND box = make(style, k_items);
        HWND other = CreateWindow("button", "Other", WS_CHILD | WS_VISIBLE, 200, 10, 60, 20, parent, 0, 1, nullptr);
        SetFocus(box);
        EXPECT_EQ(take_codes(box), std::vector<WORD>{CBN_SETFOCUS});
        if (style == CBS_DROPDOWN) {
            EXPECT_TRUE(IsChild(box, GetFocus())) << "the focus goes on to the edit";
        }
        press(VK_F4);
        ASSERT_TRUE(dropped(box));
        take_codes(box);
        SetFocus(other);
        EXPECT_FALSE(dropped(box));
        EXPECT_EQ(take_codes(box), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
        DestroyWindow(other);
        DestroyWindow(box);
    }
}

TEST_F(ComboTest, ExtendedUiOpensWithDownAndIgnoresF4) {
    HWND box = make(CBS_DROPDOWNLIST, k_items);
    SendMessage(box, CB_SETEXTENDEDUI, TRUE, 0);
    SetFocus(box);
    press(VK_F4);
    EXPECT_FALSE(dropped(box));
    press(VK_DOWN);
    EXPECT_TRUE(dropped(box));
    EXPECT_EQ(selection(box), -1) << "the down arrow that opens selects nothing";
}

}  // namespace
