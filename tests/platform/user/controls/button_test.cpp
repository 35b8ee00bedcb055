// The button control: what a click, Space or BM_CLICK does to each kind of
// button, auto radio groups, the pushed look and capture, the dialog codes,
// and how buttons look (default frame, check marks, grey when disabled).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/controls_fixture.h"

namespace {

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF grey = RGB(128, 128, 128);
constexpr COLORREF red = RGB(255, 0, 0);
constexpr WORD pushed_bit = 0x0004;

enum class Action { click, space, bm_click, release_outside, click_disabled, bm_click_disabled, click_twice };

const char* name_of(Action a) {
    switch (a) {
        case Action::click: return "click";
        case Action::space: return "space";
        case Action::bm_click: return "BM_CLICK";
        case Action::release_outside: return "release outside";
        case Action::click_disabled: return "click disabled";
        case Action::bm_click_disabled: return "BM_CLICK disabled";
        case Action::click_twice: return "click twice";
    }
    return "?";
}

struct Case {
    DWORD style;
    Action action;
    int check;   // BM_GETCHECK afterwards
    int clicks;  // BN_CLICKED notifications
};

class Buttons : public ControlsTest {
protected:
    void act(HWND b, Action a) {
        switch (a) {
            case Action::click:
                test_driver::click_center(b);
                break;
            case Action::click_twice:
                test_driver::click_center(b);
                test_driver::drain();
                test_driver::click_center(b);
                break;
            case Action::space:
                SetFocus(b);
                test_driver::key(VK_SPACE);
                break;
            case Action::bm_click:
                SendMessage(b, BM_CLICK, 0, 0);
                break;
            case Action::release_outside:
                test_driver::mouse_down(b, 5, 5);
                test_driver::mouse_move(b, 200, 5);
                test_driver::mouse_up(b, 200, 5);
                break;
            case Action::click_disabled:
                EnableWindow(b, FALSE);
                test_driver::click_center(b);
                break;
            case Action::bm_click_disabled:
                EnableWindow(b, FALSE);
                SendMessage(b, BM_CLICK, 0, 0);
                break;
        }
        test_driver::drain();
    }
};

TEST_F(Buttons, EachKindAnswersEachActionAsWindowsDoes) {
    const Case cases[] = {
        {BS_PUSHBUTTON, Action::click, 0, 1},
        {BS_PUSHBUTTON, Action::space, 0, 1},
        {BS_PUSHBUTTON, Action::bm_click, 0, 1},
        {BS_PUSHBUTTON, Action::release_outside, 0, 0},
        {BS_PUSHBUTTON, Action::click_disabled, 0, 0},
        {BS_DEFPUSHBUTTON, Action::click, 0, 1},
        {BS_DEFPUSHBUTTON, Action::bm_click_disabled, 0, 0},
        {BS_CHECKBOX, Action::click, 0, 1},
        {BS_CHECKBOX, Action::space, 0, 1},
        {BS_AUTOCHECKBOX, Action::click, 1, 1},
        {BS_AUTOCHECKBOX, Action::click_twice, 0, 2},
        {BS_AUTOCHECKBOX, Action::space, 1, 1},
        {BS_AUTOCHECKBOX, Action::bm_click, 1, 1},
        {BS_AUTOCHECKBOX, Action::release_outside, 0, 0},
        {BS_AUTOCHECKBOX, Action::click_disabled, 0, 0},
        {BS_RADIOBUTTON, Action::click, 0, 1},
        {BS_RADIOBUTTON, Action::bm_click, 0, 1},
        {BS_AUTORADIOBUTTON, Action::click, 1, 1},
        {BS_AUTORADIOBUTTON, Action::click_twice, 1, 2},
        {BS_AUTORADIOBUTTON, Action::space, 1, 1},
        {BS_AUTORADIOBUTTON, Action::bm_click, 1, 1},
        {BS_AUTORADIOBUTTON, Action::release_outside, 0, 0},
        {BS_AUTORADIOBUTTON, Action::bm_click_disabled, 0, 0},
        {BS_GROUPBOX, Action::bm_click, 0, 0},
    };
    for (const Case& c : cases) {
        g_notifications.clear();
        HWND b = button(c.style | WS_TABSTOP);
        ASSERT_NE(b, 0);
        act(b, c.action);
        std::string what = "style " + std::to_string(c.style) + ", " + name_of(c.action);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.check) << what;
        EXPECT_EQ(clicks(b), c.clicks) << what;
        EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & pushed_bit, 0) << what << ": still pushed";
        EXPECT_EQ(GetCapture(), 0) << what << ": capture kept";
        DestroyWindow(b);
        test_driver::drain();
    }
}

TEST_F(Buttons, NotificationCarriesIdHandleAndCode) {
    HWND b = button(BS_PUSHBUTTON, "OK", IDOK);
    test_driver::click_center(b);
    test_driver::drain();
    ASSERT_EQ(g_notifications.size(), 1u);
    EXPECT_EQ(g_notifications[0].id, IDOK);
    EXPECT_EQ(g_notifications[0].control, b);
    EXPECT_EQ(g_notifications[0].code, BN_CLICKED);
}

// Two groups of auto radio buttons, split by WS_GROUP; a plain radio button
// and a check box share the first group.
TEST_F(Buttons, AutoRadioClearsOnlyTheAutoRadiosOfItsOwnGroup) {
    HWND a1 = button(BS_AUTORADIOBUTTON | WS_GROUP, "a1", 1, 10, 10, 60, 16);
    HWND a2 = button(BS_AUTORADIOBUTTON, "a2", 2, 10, 30, 60, 16);
    HWND plain = button(BS_RADIOBUTTON, "p", 3, 10, 50, 60, 16);
    HWND box = button(BS_AUTOCHECKBOX, "c", 4, 10, 70, 60, 16);
    HWND a3 = button(BS_AUTORADIOBUTTON, "a3", 5, 10, 90, 60, 16);
    HWND b1 = button(BS_AUTORADIOBUTTON | WS_GROUP, "b1", 6, 100, 10, 60, 16);
    HWND b2 = button(BS_AUTORADIOBUTTON, "b2", 7, 100, 30, 60, 16);
    for (HWND h : {a1, plain, box, b1}) SendMessage(h, BM_SETCHECK, 1, 0);

    test_driver::click_center(a3);
    test_driver::drain();
    auto checks = [&] {
        std::string s;
        for (HWND h : {a1, a2, plain, box, a3, b1, b2}) s += std::to_string(SendMessage(h, BM_GETCHECK, 0, 0));
        return s;
    };
    EXPECT_EQ(checks(), "0011110");

    SendMessage(b2, BM_CLICK, 0, 0);
    EXPECT_EQ(checks(), "0011101");
    EXPECT_EQ(clicks(a3), 1);
    EXPECT_EQ(clicks(b2), 1);
}

TEST_F(Buttons, PressPushesAndCapturesAndTheLookFollowsTheMouse) {
    HWND b = button(BS_PUSHBUTTON, "Push");
    COLORREF raised = test_driver::pixel(b, 2, 2);
    test_driver::mouse_down(b, 20, 10);
    test_driver::drain();
    EXPECT_EQ(GetCapture(), b);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_NE(SendMessage(b, BM_GETSTATE, 0, 0) & pushed_bit, 0);
    EXPECT_EQ(raised, white);
    EXPECT_EQ(test_driver::pixel(b, 2, 2), RGB(192, 192, 192)) << "the pushed face has no white bevel";

    test_driver::mouse_move(b, 150, 10);
    test_driver::drain();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & pushed_bit, 0);
    EXPECT_EQ(test_driver::pixel(b, 2, 2), white);
    test_driver::mouse_move(b, 20, 12);
    test_driver::drain();
    EXPECT_NE(SendMessage(b, BM_GETSTATE, 0, 0) & pushed_bit, 0);

    test_driver::mouse_up(b, 20, 12);
    test_driver::drain();
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & pushed_bit, 0);
    EXPECT_EQ(clicks(b), 1);
}

TEST_F(Buttons, SpaceClicksOnReleaseAndRepeatsDoNotClickAgain) {
    HWND b = button(BS_AUTOCHECKBOX, "Check");
    SetFocus(b);
    test_driver::key_down(VK_SPACE);
    test_driver::key_down(VK_SPACE);
    test_driver::drain();
    EXPECT_NE(SendMessage(b, BM_GETSTATE, 0, 0) & pushed_bit, 0);
    EXPECT_EQ(clicks(b), 0);
    test_driver::key_up(VK_SPACE);
    test_driver::drain();
    EXPECT_EQ(clicks(b), 1);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
}

TEST_F(Buttons, LosingTheFocusWhilePushedCancelsTheClick) {
    HWND b = button(BS_PUSHBUTTON, "One", 1, 10, 10);
    HWND other = button(BS_PUSHBUTTON, "Two", 2, 10, 50);
    SetFocus(b);
    test_driver::key_down(VK_SPACE);
    test_driver::drain();
    SetFocus(other);
    test_driver::key_up(VK_SPACE);
    test_driver::drain();
    EXPECT_EQ(clicks(b), 0);
    EXPECT_EQ(clicks(other), 0);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & pushed_bit, 0);
}

TEST_F(Buttons, StateMessages) {
    HWND b = button(BS_AUTOCHECKBOX, "Check");
    SendMessage(b, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), 1);
    SendMessage(b, BM_SETSTATE, 1, 0);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), 1 | pushed_bit);
    SetFocus(b);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), 1 | pushed_bit | 0x0008);
    SendMessage(b, BM_SETSTATE, 0, 0);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), 1 | 0x0008);

    // Only three-state buttons keep the value 2; a push button has no check.
    SendMessage(b, BM_SETCHECK, 2, 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
    HWND three = button(BS_AUTO3STATE, "Three", 101, 10, 50);
    SendMessage(three, BM_SETCHECK, 2, 0);
    EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), 2);
    HWND push = button(BS_PUSHBUTTON, "Push", 102, 10, 90);
    SendMessage(push, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 0);

    EXPECT_EQ(SendMessage(b, WM_GETFONT, 0, 0), font);
}

TEST_F(Buttons, DialogCodesFollowTheStyle) {
    const struct {
        DWORD style;
        LRESULT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON}, {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},                           {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},     {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const auto& c : cases) {
        HWND b = button(c.style);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
        DestroyWindow(b);
    }
}

// BM_SETSTYLE is how the dialog manager moves the default frame: the
// second black line inside the frame comes and goes with the style.
TEST_F(Buttons, SetStyleMovesTheDefaultFrame) {
    HWND b = button(BS_PUSHBUTTON | WS_TABSTOP, "OK");
    EXPECT_EQ(test_driver::pixel(b, 1, 5), white);
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, MAKELONG(TRUE, 0));
    test_driver::drain();
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(test_driver::pixel(b, 1, 5), black);
    EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & (WS_TABSTOP | WS_CHILD), WS_TABSTOP | WS_CHILD);
    SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, MAKELONG(TRUE, 0));
    test_driver::drain();
    EXPECT_EQ(test_driver::pixel(b, 1, 5), white);
}

// The frame has rounded corners: the corner pixels show the background.
TEST_F(Buttons, PushButtonFrameAndBevels) {
    HWND b = button(BS_PUSHBUTTON, "");
    RECT r;
    GetClientRect(b, &r);
    EXPECT_EQ(test_driver::pixel(b, 0, 0), white);
    EXPECT_EQ(test_driver::pixel(b, r.right - 1, r.bottom - 1), white);
    EXPECT_EQ(test_driver::pixel(b, 0, 5), black);
    EXPECT_EQ(test_driver::pixel(b, 5, r.bottom - 1), black);
    EXPECT_EQ(test_driver::pixel(b, 5, 1), white);
    EXPECT_EQ(test_driver::pixel(b, 5, r.bottom - 2), grey);
    EXPECT_EQ(test_driver::pixel(b, r.right - 2, 5), grey);
    EXPECT_EQ(test_driver::pixel(b, r.right / 2, r.bottom / 2), RGB(192, 192, 192));
}

TEST_F(Buttons, CheckMarksAppearWithTheCheck) {
    for (DWORD style : {BS_CHECKBOX, BS_RADIOBUTTON}) {
        HWND b = button(style, "", 100, 10, 10, 80, 16);
        int unchecked = count_colour(b, black);
        SendMessage(b, BM_SETCHECK, 1, 0);
        test_driver::drain();
        EXPECT_GT(count_colour(b, black), unchecked + 8) << "style " << style;
        SendMessage(b, BM_SETCHECK, 0, 0);
        test_driver::drain();
        EXPECT_EQ(count_colour(b, black), unchecked) << "style " << style;
        DestroyWindow(b);
    }
}

TEST_F(Buttons, DisabledButtonsDrawTheirTextGrey) {
    for (DWORD style : {BS_PUSHBUTTON, BS_AUTOCHECKBOX, BS_GROUPBOX}) {
        HWND b = button(style, "Disabled", 100, 10, 10, 120, 40);
        int black_before = count_colour(b, black);
        EnableWindow(b, FALSE);
        test_driver::drain();
        EXPECT_LT(count_colour(b, black), black_before) << "style " << style;
        EnableWindow(b, TRUE);
        test_driver::drain();
        EXPECT_EQ(count_colour(b, black), black_before) << "style " << style;
        DestroyWindow(b);
        test_driver::drain();
    }
}

TEST_F(Buttons, FocusRectangleComesAndGoes) {
    HWND b = button(BS_PUSHBUTTON, "Focus", 1, 10, 10);
    HWND other = button(BS_PUSHBUTTON, "Other", 2, 10, 50);
    std::vector<COLORREF> plain = pixels_of(b);
    SetFocus(b);
    test_driver::drain();
    EXPECT_NE(pixels_of(b), plain);
    SetFocus(other);
    test_driver::drain();
    EXPECT_EQ(pixels_of(b), plain);
}

// The grey face is what the frame and the bevels leave: 4 pixels in for a
// default push button (two black lines, two of bevel), 3 for the others.
// The dotted focus rectangle lies on it, and the letters sit in its middle.
TEST_F(Buttons, FocusRectangleAndTextStayOnTheFace) {
    struct Case {
        DWORD style;
        int cy;
        int edge;
    };
    const Case cases[] = {
        {BS_DEFPUSHBUTTON, 22, 4}, {BS_PUSHBUTTON, 22, 3}, {BS_DEFPUSHBUTTON, 23, 4}, {BS_PUSHBUTTON, 27, 3}};
    const COLORREF face_grey = RGB(192, 192, 192);
    for (const Case& k : cases) {
        SCOPED_TRACE((k.style == BS_DEFPUSHBUTTON ? "default, height " : "push, height ") + std::to_string(k.cy));
        const int cx = 60;
        HWND b = button(k.style, "OK", 1, 10, 10, cx, k.cy);
        HWND other = button(BS_PUSHBUTTON, "Other", 2, 10, 60);
        SetFocus(other);
        test_driver::drain();
        std::vector<COLORREF> plain = pixels_of(b);
        SetFocus(b);
        test_driver::drain();
        std::vector<COLORREF> focused = pixels_of(b);
        ASSERT_EQ(plain.size(), focused.size());
        auto on_face = [&](int x, int y) { return x >= k.edge && x < cx - k.edge && y >= k.edge && y < k.cy - k.edge; };
        int dots = 0, first_ink = -1, last_ink = -1;
        for (int y = 0; y < k.cy; ++y)
            for (int x = 0; x < cx; ++x) {
                size_t at = static_cast<size_t>(y * cx + x);
                if (plain[at] != focused[at]) {
                    ++dots;
                    EXPECT_TRUE(on_face(x, y)) << "focus dot at " << x << "," << y << " off the face";
                }
                if (on_face(x, y) && plain[at] != face_grey) {
                    if (first_ink < 0) first_ink = y;
                    last_ink = y;
                }
            }
        EXPECT_GT(dots, 0);
        ASSERT_GE(first_ink, 0);
        int above = first_ink - k.edge, below = (k.cy - k.edge - 1) - last_ink;
        EXPECT_LE(std::abs(above - below), 1) << "grey rows above the letters " << above << ", below " << below;
        DestroyWindow(b);
        DestroyWindow(other);
    }
}

// A group box draws its frame and its text and nothing inside: the
// controls of the group, or whatever the parent drew there, stay.
TEST_F(Buttons, GroupBoxTakesNoInputAndLeavesItsInsideAlone) {
    HWND g = button(BS_GROUPBOX, "&Number of dice", 100, 10, 10, 150, 100);
    paint_parent(RECT{30, 50, 60, 80}, red);
    InvalidateRect(g, nullptr, TRUE);
    test_driver::drain();
    EXPECT_EQ(test_driver::pixel(g, 40, 50), red);
    EXPECT_EQ(test_driver::pixel(g, 0, 60), black);
    EXPECT_EQ(test_driver::pixel(g, 149, 60), black);
    EXPECT_EQ(test_driver::pixel(g, 60, 99), black);

    test_driver::click(g, 40, 50);
    test_driver::drain();
    EXPECT_NE(GetFocus(), g);
    EXPECT_TRUE(g_notifications.empty());
}

TEST_F(Buttons, SetTextRepaints) {
    HWND b = button(BS_PUSHBUTTON, "");
    int before = count_colour(b, black);
    SetWindowText(b, "Cancel");
    test_driver::drain();
    EXPECT_GT(count_colour(b, black), before);
}

TEST_F(Buttons, StaleHandlesAreHarmless) {
    HWND b = button(BS_PUSHBUTTON, "Gone");
    DestroyWindow(b);
    EXPECT_EQ(SendMessage(b, BM_CLICK, 0, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
    EXPECT_TRUE(g_notifications.empty());
}

}  // namespace
