// MessageBox end to end on the headless screen: the box is answered from
// inside its own modal loop with the keys a person would press, and its
// caption, buttons, focus, size and place are read while it is up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/controls_fixture.h"

namespace {

// Each test queues an answer with test_driver::when_idle and then calls MessageBox, which returns
// only when its modal loop ends. The answer runs inside that loop, reads the box through box() and
// then presses a key or clicks a button to close it. What it reads goes out through locals
// captured by reference and is mostly checked after the call, when the windows no longer exist. An
// answer has to close the box or queue another that does, since nothing else here ends the loop.
class MessageBoxes : public ControlsTest {
protected:
    // Shows a box owned by the test window; `answer` runs once it is up.
    int show(const char* text, const char* caption, UINT style, std::function<void()> answer) {
        // Queued before the call below, because that call blocks until the box is closed. The
        // answer may capture the caller's locals by reference, as they outlive the modal loop it
        // runs in.
        test_driver::when_idle(std::move(answer));
        return MessageBox(parent, text, caption, style);
    }
    // Means the box only while it is up, so it is called from inside an answer; afterwards another
    // window may be the active one.
    static HWND box() { return test_driver::active_window(); }
};

// One row: the box's style, the answer that works it, the button id MessageBox must return, and a
// label for the failure message.
struct KeyCase {
    UINT style;
    std::function<void()> keys;
    int expected;
    const char* what;
};

// A key that must leave the box up is followed by a second answer that
// closes it, so the result tells whether the first one did anything.
TEST_F(MessageBoxes, KeysAnswerAsOnWindows) {
    const KeyCase cases[] = {
        {MB_OK, [] { test_driver::key(VK_RETURN); }, IDOK, "OK: Enter"},
        {MB_OK, [] { test_driver::key(VK_ESCAPE); }, IDOK, "OK: Esc"},
        {MB_OK, [] { test_driver::key(VK_SPACE); }, IDOK, "OK: Space on the focused button"},
        {MB_OKCANCEL, [] { test_driver::key(VK_ESCAPE); }, IDCANCEL, "OK/Cancel: Esc"},
        {MB_OKCANCEL, [] { test_driver::key(VK_RETURN); }, IDOK, "OK/Cancel: Enter"},
        {MB_OKCANCEL | MB_DEFBUTTON2, [] { test_driver::key(VK_RETURN); }, IDCANCEL, "OK/Cancel, second default: Enter"},
        {MB_YESNO, [] { test_driver::key(VK_RETURN); }, IDYES, "Yes/No: Enter"},
        {MB_YESNO, [] { test_driver::type("y"); }, IDYES, "Yes/No: Y"},
        {MB_YESNO, [] { test_driver::type("n"); }, IDNO, "Yes/No: N"},
        {MB_YESNO | MB_DEFBUTTON2, [] { test_driver::key(VK_RETURN); }, IDNO, "Yes/No, second default: Enter"},
        {MB_YESNO,
         [] {
             // If Esc closed the box, the result would not be IDNO. The second answer is queued
             // from within the first, so it waits for the next idle moment, after the Esc.
             test_driver::key(VK_ESCAPE);
             test_driver::when_idle([] { test_driver::type("n"); });
         },
         IDNO, "Yes/No: Esc does nothing"},
        {MB_YESNO,
         [] {
             // The command a title bar's Close gives. It is posted, so the box's own message loop
             // picks it up after this answer returns, and the "y" follows at the next idle.
             PostMessage(test_driver::active_window(), WM_SYSCOMMAND, SC_CLOSE, 0);
             test_driver::when_idle([] { test_driver::type("y"); });
         },
         IDYES, "Yes/No: Close does nothing"},
        {MB_YESNOCANCEL, [] { test_driver::key(VK_ESCAPE); }, IDCANCEL, "Yes/No/Cancel: Esc"},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, [] { test_driver::key(VK_RETURN); }, IDCANCEL, "Yes/No/Cancel, third default"},
        {MB_RETRYCANCEL, [] { test_driver::type("r"); }, IDRETRY, "Retry/Cancel: R"},
        {MB_ABORTRETRYIGNORE, [] { test_driver::type("i"); }, IDIGNORE, "Abort/Retry/Ignore: I"},
        {MB_ABORTRETRYIGNORE,
         [] {
             test_driver::key(VK_ESCAPE);
             test_driver::when_idle([] { test_driver::type("a"); });
         },
         IDABORT, "Abort/Retry/Ignore: Esc does nothing"},
        {MB_OK | MB_DEFBUTTON3, [] { test_driver::key(VK_RETURN); }, IDOK, "a default beyond the buttons is the first"},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide the rest; each row gets a fresh
    // box.
    for (const KeyCase& c : cases) EXPECT_EQ(show("Question?", "Box", c.style, c.keys), c.expected) << c.what;
    // Read once after all rows, so it also covers the boxes where Esc or Close was ignored.
    EXPECT_EQ(test_driver::beep_count(), 0) << "MessageBox itself never beeps";
}

TEST_F(MessageBoxes, ClickingAButtonAnswersWithItsId) {
    // Yes is the default button of this style, so IDNO can only come from the click and not from a
    // default answer.
    int result = show("Replace existing DICE.VRL", "Vorle", MB_YESNO | MB_ICONQUESTION,
                      [] { test_driver::click_center(GetDlgItem(test_driver::active_window(), IDNO)); });
    EXPECT_EQ(result, IDNO);
}

TEST_F(MessageBoxes, CaptionButtonsAndFocusWhileUp) {
    std::string caption;
    std::string yes, no;
    HWND focus = 0, no_button = 0;
    BOOL owner_enabled = TRUE;
    // The second button is made the default so that the focus check cannot pass merely because
    // focus fell on the first one.
    show("Replace existing DICE.VRL", "Vorle", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, [&] {
        char buffer[64];
        GetWindowText(box(), buffer, sizeof buffer);
        caption = buffer;
        GetDlgItemText(box(), IDYES, buffer, sizeof buffer);
        yes = buffer;
        GetDlgItemText(box(), IDNO, buffer, sizeof buffer);
        no = buffer;
        // Taken before Enter is pressed, while the box still exists to hold the focus.
        focus = GetFocus();
        no_button = GetDlgItem(box(), IDNO);
        // A modal box disables its owner; the same question is asked again after the call, when
        // the owner must be enabled once more.
        owner_enabled = IsWindowEnabled(parent);
        test_driver::key(VK_RETURN);
    });
    EXPECT_EQ(caption, "Vorle");
    // GetDlgItemText gives the raw label, ampersand included. That ampersand marks the letter that
    // answers the box when typed.
    EXPECT_EQ(yes, "&Yes");
    EXPECT_EQ(no, "&No");
    EXPECT_EQ(focus, no_button);
    // Without this the focus check above would also pass if both handles were 0.
    EXPECT_NE(no_button, 0);
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(IsWindowEnabled(parent));
    EXPECT_EQ(test_driver::find_top_level("Vorle"), 0) << "the box is gone";
}

TEST_F(MessageBoxes, ANullCaptionIsErrorAndAnEmptyOneStaysEmpty) {
    const std::pair<const char*, const char*> cases[] = {{nullptr, "Error"}, {"", ""}};
    for (auto [caption, expected] : cases) {
        // Differs from both expected captions, so an answer that never read the box fails, even in
        // the row that expects an empty string.
        std::string seen = "unset";
        show("Memory error, task aborted", caption, MB_OK | MB_ICONEXCLAMATION, [&] {
            char buffer[32];
            GetWindowText(box(), buffer, sizeof buffer);
            seen = buffer;
            test_driver::key(VK_RETURN);
        });
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(MessageBoxes, BoxIsCentredAndGrowsWithItsText) {
    // Puts up a box with the given text, notes its window rectangle in screen coordinates and
    // closes it, so two sizes can be compared after both boxes are gone.
    auto measure = [&](const char* text) {
        RECT r{};
        show(text, "Size", MB_OK, [&] {
            GetWindowRect(box(), &r);
            test_driver::key(VK_RETURN);
        });
        return r;
    };
    RECT small = measure("Short");
    std::string long_text;
    // 60 times 14 characters makes 840, far too long for one line, so the box must grow in height
    // as well as in width.
    for (int i = 0; i < 60; ++i) long_text += "several words ";
    RECT big = measure(long_text.c_str());
    int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_GT(big.right - big.left, small.right - small.left);
    EXPECT_GT(big.bottom - big.top, small.bottom - small.top);
    // The limit of three quarters leaves room for the margins around the wrapped text. On a screen
    // 640 wide it is 480, while two thirds would be 426.
    EXPECT_LE(big.right - big.left, screen_w * 3 / 4) << "wrapped at about two thirds of the screen";
    // The tolerance of one pixel absorbs the rounding of the integer halves when a width or height
    // is odd.
    EXPECT_NEAR((small.left + small.right) / 2, screen_w / 2, 1);
    EXPECT_NEAR((small.top + small.bottom) / 2, screen_h / 2, 1);
    // "OK" fits: the button row is never narrower than the box needs.
    EXPECT_GE(small.right - small.left, 60);
}

TEST_F(MessageBoxes, TextIsShownAsGivenBesideTheIcon) {
    std::string text;
    RECT text_rect{}, client{};
    int yellow = 0;
    show("Cannot open file R&D.VRL", "Vorle", MB_OK | MB_ICONEXCLAMATION, [&] {
        HWND label = 0;
        // Walks the box's children to find the text control by its class, so the test needs no
        // control id. If there were several statics, the last would be kept.
        for (HWND h = GetWindow(box(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            char cls[16];
            GetClassName(h, cls, sizeof cls);
            if (lstrcmpi(cls, "static") == 0) label = h;
        }
        ASSERT_NE(label, 0);
        char buffer[64];
        GetWindowText(label, buffer, sizeof buffer);
        text = buffer;
        GetWindowRect(label, &text_rect);
        RECT box_rect;
        GetWindowRect(box(), &box_rect);
        // From screen coordinates to coordinates measured from the box's outer corner, frame
        // included.
        OffsetRect(&text_rect, -box_rect.left, -box_rect.top);
        GetClientRect(box(), &client);
        // The triangle's yellow inside, left of the text.
        POINT origin{0, 0};
        ClientToScreen(box(), &origin);
        // x counts from the client area but text_rect.left from the outer edge, so the frame's
        // width is taken off. With the box at 200, its client area at 203 and the label at 260,
        // text_rect.left is 60 and the scan stops before 57, the label's left edge in client
        // coordinates.
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < text_rect.left - (origin.x - box_rect.left); ++x)
                yellow += test_driver::pixel(box(), x, y) == RGB(255, 255, 0);
        // The window text reads the same with or without this style. The style is what keeps the &
        // of "R&D" from being drawn as an underline under the D.
        EXPECT_TRUE(GetWindowLong(label, GWL_STYLE) & SS_NOPREFIX);
        test_driver::key(VK_RETURN);
    });
    EXPECT_EQ(text, "Cannot open file R&D.VRL");
    EXPECT_GT(text_rect.left, 32 + 12);
    EXPECT_GT(yellow, 200);
}

// The text and the buttons are in the bold System font, and the box is
// wide enough for its caption even when its text and button are short.
TEST_F(MessageBoxes, SystemFontAndAtLeastAsWideAsTheCaption) {
    auto system_font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    // Measures a caption as the System font draws it. The old font is selected back before the DC
    // is released.
    auto caption_width = [&](const char* caption) {
        HDC hdc = GetDC(parent);
        HGDIOBJ old = SelectObject(hdc, system_font);
        // GetTextExtent packs the width in the low word and the height in the high word.
        int w = LOWORD(GetTextExtent(hdc, caption, static_cast<int16_t>(lstrlen(caption))));
        SelectObject(hdc, old);
        ReleaseDC(parent, hdc);
        return w;
    };
    struct Case {
        const char* text;
        const char* caption;
    };
    // The rows take a caption and text both short, a caption far longer than the text, and a text
    // longer than the caption.
    const Case cases[] = {{"Out of disk space", "Printing error"},
                          {"No", "A caption much longer than the text of its box"},
                          {"A text that is longer than its caption", "Vorle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        RECT client{};
        HFONT text_font = 0, button_font = 0;
        show(c.text, c.caption, MB_OK | MB_ICONEXCLAMATION, [&] {
            GetClientRect(box(), &client);
            // An MB_OK box has a single button, so a child that is not a static is taken for it.
            for (HWND h = GetWindow(box(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
                char cls[16];
                GetClassName(h, cls, sizeof cls);
                // WM_GETFONT gives 0 for a control that was never told its font. That fails the
                // checks below, which want the stock font's own handle.
                auto f = static_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0));
                (lstrcmpi(cls, "static") == 0 ? text_font : button_font) = f;
            }
            test_driver::key(VK_RETURN);
        });
        EXPECT_EQ(text_font, system_font) << "the text in the System font";
        EXPECT_EQ(button_font, system_font) << "the button in the System font";
        int title_bar = GetSystemMetrics(SM_CYCAPTION);
        // Room for the caption plus four squares as high as the title bar: at a height of 20 that
        // is 80 pixels more than the caption's width.
        EXPECT_GE(client.right, caption_width(c.caption) + 4 * title_bar)
            << "room for the caption beside the system menu box and the desktop's buttons";
    }
}

TEST_F(MessageBoxes, WithoutAnOwnerTheBoxStillWorks) {
    // Queued directly, since show() would pass the test window as the owner.
    test_driver::when_idle([] { test_driver::key(VK_RETURN); });
    EXPECT_EQ(MessageBox(0, "Alone", "Alone", MB_OKCANCEL), IDOK);
}

}  // namespace
