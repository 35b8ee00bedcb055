// The controls' notifications in order with the input that causes them and
// the other messages around them: each table is what the control and its
// parent receive, in the order they receive it, for one thing a person does.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/test_driver.h"
#include "tests/support/controls_fixture.h"
#include "tests/support/message_log.h"

namespace {

using namespace message_log;

class NotificationSequences : public ControlsTest {
protected:
    // Records `control` and the parent from here on, `act` done, and the
    // queue run through the log's own loop (so that posted input counts
    // as posted).
    ::testing::AssertionResult after(HWND control, const std::function<void()>& act,
                                     const std::vector<At>& expected) {
        watch({WM_SETFOCUS, WM_KILLFOCUS, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_LBUTTONDOWN, WM_LBUTTONUP,
               WM_LBUTTONDBLCLK, WM_COMMAND});
        record(parent, "parent");
        record(control, "control");
        act();
        pump();
        return matches({parent, control}, expected);
    }
    At notified(HWND control, WORD code) const {
        return {parent, {WM_COMMAND, sent | wparam | lparam, static_cast<WPARAM>(GetDlgCtrlID(control)),
                         MAKELONG(control, code)}};
    }
    static At input(HWND control, UINT message, WPARAM key = 0) {
        return {control, {message, posted | (key ? wparam : 0u), key}};
    }
};

TEST_F(NotificationSequences, EditTyping) {
    HWND e = make("edit", WS_BORDER | ES_AUTOHSCROLL, "", 10, 10, 150, 20, 206);
    SetFocus(e);
    pump();
    // EN_UPDATE comes before the altered text is shown, EN_CHANGE after,
    // both while the character that changed it is handled.
    auto typed = [&](WPARAM c) {
        return std::vector<At>{input(e, WM_KEYDOWN), input(e, WM_CHAR, c), notified(e, EN_UPDATE),
                               notified(e, EN_CHANGE), input(e, WM_KEYUP)};
    };
    EXPECT_TRUE(after(e, [] { test_driver::type("ab"); }, typed('a') + typed('b')));
    // A key that changes nothing tells nothing.
    EXPECT_TRUE(after(e, [] { test_driver::key(VK_LEFT); }, {input(e, WM_KEYDOWN), input(e, WM_KEYUP)}));
}

// A push button takes the focus when it is pressed and reports the click
// when it is released over it, with the mouse or with the space bar.
TEST_F(NotificationSequences, ButtonClicks) {
    HWND b = button(BS_PUSHBUTTON, "Push", 101);
    HWND other = button(BS_PUSHBUTTON, "Other", 102, 10, 50);
    SetFocus(other);
    pump();
    EXPECT_TRUE(after(b, [&] { test_driver::click(b, 20, 10); },
                      {input(b, WM_LBUTTONDOWN), {b, {WM_SETFOCUS, sent | wparam, other}}, input(b, WM_LBUTTONUP),
                       notified(b, BN_CLICKED)}));
    EXPECT_TRUE(after(b, [&] { test_driver::key(VK_SPACE, 0, " "); },
                      {input(b, WM_KEYDOWN, VK_SPACE), input(b, WM_CHAR, ' '), input(b, WM_KEYUP, VK_SPACE),
                       notified(b, BN_CLICKED)}));
}

// A click on an entry gives the list the focus, then selects the entry;
// a double click selects and then reports the double click; neither the
// same entry again nor the space below the last entry is a change.
TEST_F(NotificationSequences, ListSelection) {
    HWND l = make("listbox", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, "", 10, 10, 100, 110, 201);
    for (const char* t : {"one", "two", "three"}) SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    auto row = [l](int index) {
        RECT r{};
        SendMessage(l, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return static_cast<int>((r.top + r.bottom) / 2);
    };
    RECT client;
    GetClientRect(l, &client);
    const std::vector<At> click_on_it = {input(l, WM_LBUTTONDOWN), input(l, WM_LBUTTONUP)};
    const std::vector<At> clicks_on_it = {input(l, WM_LBUTTONDOWN), input(l, WM_LBUTTONUP),
                                          input(l, WM_LBUTTONDBLCLK), input(l, WM_LBUTTONUP)};

    EXPECT_TRUE(after(l, [&] { test_driver::click(l, 10, row(1)); },
                      {input(l, WM_LBUTTONDOWN), {parent, {WM_KILLFOCUS, sent | wparam, l}},
                       {l, {WM_SETFOCUS, sent | wparam, parent}}, notified(l, LBN_SETFOCUS),
                       notified(l, LBN_SELCHANGE), input(l, WM_LBUTTONUP)}))
        << "a click on an entry";
    EXPECT_TRUE(after(l, [&] { test_driver::click(l, 10, row(1)); }, click_on_it)) << "the same entry again";
    EXPECT_TRUE(after(l, [&] { test_driver::double_click(l, 10, row(2)); },
                      {input(l, WM_LBUTTONDOWN), notified(l, LBN_SELCHANGE), input(l, WM_LBUTTONUP),
                       input(l, WM_LBUTTONDBLCLK), notified(l, LBN_DBLCLK), input(l, WM_LBUTTONUP)}))
        << "a double click on another entry";
    EXPECT_TRUE(after(l, [&] { test_driver::double_click(l, 10, client.bottom - 2); }, clicks_on_it))
        << "a double click below the last entry";
}

}  // namespace
