// The edit control's cut, copy and paste through the clipboard: what
// reaches the desktop's clipboard, what comes from it (line breaks, the
// limit, letters code page 1252 lacks), and what is refused.
#include <cstring>
#include <string>

#include "tests/support/controls_fixture.h"

namespace {

constexpr uint16_t shift = 1, ctrl = 2;

class EditClipboard : public ControlsTest {
protected:
    HWND edit(const char* text = "", DWORD style = ES_AUTOHSCROLL) {
        return make("edit", WS_BORDER | WS_TABSTOP | style, text, 10, 10, 150, 19, 206);
    }
    static void select(HWND e, int lo, int hi) { SendMessage(e, EM_SETSEL, 0, MAKELONG(lo, hi)); }
    static std::string clipboard_text() {
        std::string text = "<not open>";
        if (!OpenClipboard(0)) return text;
        HGLOBAL h = GetClipboardData(CF_TEXT);
        text = h ? static_cast<const char*>(GlobalLock(h)) : "<none>";
        if (h) GlobalUnlock(h);
        CloseClipboard();
        return text;
    }
};

TEST_F(EditClipboard, CopyAndCutReachTheDesktop) {
    HWND e = edit("roll 250 times");
    SetFocus(e);
    const struct {
        const char* what;
        int lo, hi;
        int vk;
        uint16_t mods;
        const char* copied;
        const char* left;
    } keys[] = {
        {"ctrl+c", 5, 8, 'C', ctrl, "250", "roll 250 times"},
        {"ctrl+ins", 0, 4, VK_INSERT, ctrl, "roll", "roll 250 times"},
        {"ctrl+x", 8, 14, 'X', ctrl, " times", "roll 250"},
        {"shift+del", 0, 5, VK_DELETE, shift, "roll ", "250"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        select(e, k.lo, k.hi);
        press(k.vk, k.mods);
        EXPECT_EQ(test_driver::desktop_clipboard(), k.copied);
        EXPECT_EQ(clipboard_text(), k.copied);
        EXPECT_EQ(GetClipboardOwner(), e);
        EXPECT_EQ(text_of(e), k.left);
    }
    select(e, 1, 1);
    press('C', ctrl);
    EXPECT_EQ(test_driver::desktop_clipboard(), "roll ") << "with nothing selected nothing is copied";
}

TEST_F(EditClipboard, PasteFromTheDesktop) {
    const struct {
        const char* what;
        const char* copied;  // UTF-8, by another program
        int limit;
        DWORD style;
        const char* text;
        int beeps;
    } cases[] = {
        {"digits", "250", 0, ES_AUTOHSCROLL, "a250b", 0},
        {"up to the first line break", "12\n34", 0, ES_AUTOHSCROLL, "a12b", 0},
        {"a Windows line break too", "12\r\n34", 0, ES_AUTOHSCROLL, "a12b", 0},
        {"a break first pastes nothing", "\nxyz", 0, ES_AUTOHSCROLL, "ab", 0},
        {"cut at the limit", "1234567890", 6, ES_AUTOHSCROLL, "a1234b", 1},
        {"a letter 1252 lacks", "2\xC4\x81" "5", 0, ES_AUTOHSCROLL, "a2a5b", 0},
        {"no letter near", "2\xD0\x96" "5", 0, ES_AUTOHSCROLL, "a2?5b", 0},
        {"1252's own", "\xE2\x82\xAC\xC3\xA9", 0, ES_AUTOHSCROLL, "a\x80\xE9" "b", 0},
        {"ES_UPPERCASE", "up", 0, ES_AUTOHSCROLL | ES_UPPERCASE, "aUPb", 0},
        {"ES_READONLY", "x", 0, ES_AUTOHSCROLL | ES_READONLY, "ab", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND e = edit("ab", c.style);
        if (c.limit) SendMessage(e, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
        SetFocus(e);
        select(e, 1, 1);
        test_driver::set_desktop_clipboard(c.copied);
        int beeps = test_driver::beep_count();
        press('V', ctrl);
        EXPECT_EQ(text_of(e), c.text);
        EXPECT_EQ(test_driver::beep_count() - beeps, c.beeps);
        DestroyWindow(e);
    }
}

TEST_F(EditClipboard, PasteOfNothingChangesNothing) {
    HWND e = edit("keep");
    SetFocus(e);
    select(e, 0, 4);
    test_driver::set_desktop_clipboard("");
    g_notifications.clear();
    press(VK_INSERT, shift);
    EXPECT_EQ(text_of(e), "keep");
    EXPECT_TRUE(codes(e).empty());
    EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), FALSE);
}

// A password goes nowhere; a cut that cannot reach the clipboard (another
// window has it open) deletes nothing.
TEST_F(EditClipboard, WhatIsRefusedLosesNothing) {
    HWND password = edit("secret", ES_AUTOHSCROLL | ES_PASSWORD);
    SetFocus(password);
    select(password, 0, 6);
    press('C', ctrl);
    press('X', ctrl);
    SendMessage(password, WM_CUT, 0, 0);
    EXPECT_EQ(test_driver::desktop_clipboard(), "");
    EXPECT_EQ(text_of(password), "secret");

    HWND e = edit("hello");
    SetFocus(e);
    select(e, 0, 5);
    ASSERT_TRUE(OpenClipboard(parent));
    press('X', ctrl);
    EXPECT_EQ(text_of(e), "hello");
    CloseClipboard();
    press('X', ctrl);
    EXPECT_EQ(text_of(e), "");
    EXPECT_EQ(test_driver::desktop_clipboard(), "hello");
}

}  // namespace
