// The single-line edit: editing from the keyboard and the mouse, the limit,
// the text messages, the notifications and horizontal scrolling.
#include <cstring>
#include <functional>
#include <vector>

#include "tests/support/controls_fixture.h"

namespace {

DWORD selection(HWND edit) { return static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0)); }

void set_selection(HWND edit, int start, int end) {
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
}

struct Step {
    const char* typed;  // typed text, or null for a key
    int vk;
    uint16_t mods;
};
Step T(const char* text) { return {text, 0, 0}; }
Step K(int vk, uint16_t mods = 0) { return {nullptr, vk, mods}; }
constexpr uint16_t shift = 1, ctrl = 2;

struct EditCase {
    const char* name;
    DWORD style;
    const char* initial;
    int sel_start, sel_end;
    int limit;  // 0: the default
    std::vector<Step> steps;
    const char* text;
    int low, high;
    int beeps;
};

class EditTest : public ControlsTest {
protected:
    HWND edit(DWORD style = ES_AUTOHSCROLL, const char* text = "", int cx = 150) {
        return make("edit", WS_BORDER | WS_TABSTOP | style, text, 10, 10, cx, 19, 206);
    }
};

TEST_F(EditTest, KeyboardEditingTable) {
    const std::vector<EditCase> cases = {
        {"typing replaces the selection", ES_AUTOHSCROLL, "hello", 0, 5, 0, {T("X")}, "X", 1, 1, 0},
        {"typing inserts at the caret", ES_AUTOHSCROLL, "hllo", 1, 1, 0, {T("e")}, "hello", 2, 2, 0},
        {"backspace at the start does nothing", ES_AUTOHSCROLL, "hello", 0, 0, 0, {K(VK_BACK)}, "hello", 0, 0, 0},
        {"backspace deletes before the caret", ES_AUTOHSCROLL, "hello", 5, 5, 0, {K(VK_BACK), K(VK_BACK)}, "hel", 3,
         3, 0},
        {"backspace deletes the selection", ES_AUTOHSCROLL, "hello", 1, 4, 0, {K(VK_BACK)}, "ho", 1, 1, 0},
        {"delete removes the next character", ES_AUTOHSCROLL, "hello", 1, 1, 0, {K(VK_DELETE)}, "hllo", 1, 1, 0},
        {"delete at the end does nothing", ES_AUTOHSCROLL, "hello", 5, 5, 0, {K(VK_DELETE)}, "hello", 5, 5, 0},
        {"shift+home selects to the start", ES_AUTOHSCROLL, "hello", 5, 5, 0, {K(VK_HOME, shift)}, "hello", 0, 5, 0},
        {"shift+end then typing", ES_AUTOHSCROLL, "hello", 2, 2, 0, {K(VK_END, shift), T("Y")}, "heY", 3, 3, 0},
        {"shift+left twice then backspace", ES_AUTOHSCROLL, "hello", 5, 5, 0,
         {K(VK_LEFT, shift), K(VK_LEFT, shift), K(VK_BACK)}, "hel", 3, 3, 0},
        {"left collapses a selection to its start", ES_AUTOHSCROLL, "hello", 1, 4, 0, {K(VK_LEFT)}, "hello", 1, 1, 0},
        {"right collapses a selection to its end", ES_AUTOHSCROLL, "hello", 1, 4, 0, {K(VK_RIGHT)}, "hello", 4, 4, 0},
        {"home and end move the caret", ES_AUTOHSCROLL, "hello", 2, 2, 0, {K(VK_END), T("!"), K(VK_HOME), T("?")},
         "?hello!", 1, 1, 0},
        {"ctrl+left goes back by words", ES_AUTOHSCROLL, "one two three", 13, 13, 0,
         {K(VK_LEFT, ctrl), K(VK_LEFT, ctrl)}, "one two three", 4, 4, 0},
        {"ctrl+right goes to the next word", ES_AUTOHSCROLL, "one two three", 0, 0, 0, {K(VK_RIGHT, ctrl)},
         "one two three", 4, 4, 0},
        {"EM_SETSEL(0, -1) selects everything", ES_AUTOHSCROLL, "hello world", 0, -1, 0, {T("z")}, "z", 1, 1, 0},
        {"the limit refuses with a beep each", ES_AUTOHSCROLL, "ab", 2, 2, 3, {T("cde")}, "abc", 3, 3, 2},
        {"at the limit a selection can be typed over", ES_AUTOHSCROLL, "abc", 0, 1, 3, {T("x")}, "xbc", 1, 1, 0},
        {"ES_UPPERCASE", ES_AUTOHSCROLL | ES_UPPERCASE, "", 0, 0, 0, {T("abC")}, "ABC", 3, 3, 0},
        {"ES_LOWERCASE", ES_AUTOHSCROLL | ES_LOWERCASE, "", 0, 0, 0, {T("AbC")}, "abc", 3, 3, 0},
        // 1252 to 437 and back: e-acute and one half exist in both sets;
        // A-grave and the currency sign do not: the nearest letter or '_'.
        {"ES_OEMCONVERT keeps what OEM holds and swaps the rest", ES_AUTOHSCROLL | ES_OEMCONVERT, "", 0, 0, 0,
         {T("Caf\xE9\xBD\xC0\xA4")}, "Caf\xE9\xBD" "A_", 7, 7, 0},
        {"ctrl+c then ctrl+v", ES_AUTOHSCROLL, "abc", 0, 3, 0, {K('C', ctrl), K(VK_END), K('V', ctrl)}, "abcabc", 6,
         6, 0},
        {"ctrl+x then ctrl+v", ES_AUTOHSCROLL, "abc", 0, 1, 0, {K('X', ctrl), K(VK_END), K('V', ctrl)}, "bca", 3, 3,
         0},
        {"shift+del cuts, shift+ins pastes", ES_AUTOHSCROLL, "abc", 2, 3, 0,
         {K(VK_DELETE, shift), K(VK_HOME), K(VK_INSERT, shift)}, "cab", 1, 1, 0},
        {"a paste is cut to the limit", ES_AUTOHSCROLL, "abcd", 0, 4, 6, {K('C', ctrl), K(VK_END), K('V', ctrl)},
         "abcdab", 6, 6, 1},
        {"ES_READONLY refuses typing", ES_AUTOHSCROLL | ES_READONLY, "abc", 1, 1, 0, {T("x"), K(VK_BACK)}, "abc", 1,
         1, 1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = edit(c.style, c.initial);
        ASSERT_NE(e, 0);
        if (c.limit) SendMessage(e, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
        SetFocus(e);
        set_selection(e, c.sel_start, c.sel_end);
        int beeps_before = test_driver::beep_count();
        for (const Step& s : c.steps) {
            if (s.typed) type(s.typed);
            else press(s.vk, s.mods);
        }
        EXPECT_EQ(text_of(e), c.text);
        DWORD sel = selection(e);
        EXPECT_EQ(LOWORD(sel), c.low) << "selection start";
        EXPECT_EQ(HIWORD(sel), c.high) << "selection end";
        EXPECT_EQ(test_driver::beep_count() - beeps_before, c.beeps) << "beeps";
        DestroyWindow(e);
    }
}

TEST_F(EditTest, SetSelectionMessages) {
    HWND e = edit(ES_AUTOHSCROLL, "abcdef");
    set_selection(e, 4, 2);  // the caret is the second value, the anchor the first
    EXPECT_EQ(selection(e), static_cast<DWORD>(MAKELONG(2, 4)));
    set_selection(e, 1, 0xFFFF);
    EXPECT_EQ(selection(e), static_cast<DWORD>(MAKELONG(1, 6)));
    set_selection(e, 3, 100);  // clamped to the text
    EXPECT_EQ(selection(e), static_cast<DWORD>(MAKELONG(3, 6)));
    set_selection(e, -1, 0);  // no selection, the caret stays
    EXPECT_EQ(selection(e), static_cast<DWORD>(MAKELONG(6, 6)));
    SendMessage(e, EM_SETSEL, 0, MAKELONG(0, 1));
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XY"));
    EXPECT_EQ(text_of(e), "XYbcdef");
    EXPECT_EQ(selection(e), static_cast<DWORD>(MAKELONG(2, 2)));
}

TEST_F(EditTest, GetTextCopiesAtMostTheBufferLessOneAndANul) {
    HWND e = edit(ES_AUTOHSCROLL, "abcdef");
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(SendMessage(e, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::string(buffer), "abc");
    EXPECT_EQ(buffer[4], 'x') << "nothing written past the count";
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(SendMessage(e, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(SendMessage(e, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(buffer)), 6);
    EXPECT_EQ(std::string(buffer), "abcdef");
    EXPECT_EQ(SendMessage(e, WM_GETTEXTLENGTH, 0, 0), 6);
}

TEST_F(EditTest, SetTextReplacesAndIsNotLimited) {
    HWND e = edit();
    SendMessage(e, EM_LIMITTEXT, 3, 0);
    SetFocus(e);
    type("ab");
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), TRUE);
    SetWindowText(e, "a longer text");
    EXPECT_EQ(text_of(e), "a longer text");
    EXPECT_EQ(selection(e), static_cast<DWORD>(MAKELONG(0, 0))) << "caret at the start, nothing selected";
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE);
    int beeps = test_driver::beep_count();
    type("z");
    EXPECT_EQ(text_of(e), "a longer text") << "the limit still holds for typing";
    EXPECT_EQ(test_driver::beep_count(), beeps + 1);
    SendMessage(e, EM_LIMITTEXT, 0, 0);  // back to the default
    type("z");
    EXPECT_EQ(text_of(e), "za longer text");
}

// Text set or pasted into a name edit goes through OEM as typed text does,
// so no way in lets a character DOS cannot write reach the name.
TEST_F(EditTest, OemConvertAppliesToSetAndPastedText) {
    HWND e = edit(ES_AUTOHSCROLL | ES_OEMCONVERT);
    SetWindowText(e, "5\x80\xA9.vrl");
    EXPECT_EQ(text_of(e), "5__.vrl");
    HWND plain = make("edit", WS_BORDER | ES_AUTOHSCROLL, "\xC0\xA9", 10, 40, 150, 19, 207);
    SendMessage(plain, EM_SETSEL, 0, MAKELONG(0, 2));
    SendMessage(plain, WM_COPY, 0, 0);
    EXPECT_EQ(text_of(plain), "\xC0\xA9") << "an edit without the style keeps every character";
    SetFocus(e);
    press(VK_END);
    press('V', ctrl);
    EXPECT_EQ(text_of(e), "5__.vrlA_");
}

TEST_F(EditTest, ChangeNotifications) {
    // What typing sends, in order, is a table in notification_sequences_test.
    HWND e = edit();
    SetFocus(e);
    type("abc");
    g_notifications.clear();
    press(VK_HOME);
    press(VK_BACK);  // nothing to delete: no change
    EXPECT_TRUE(codes(e).empty());
    SetDlgItemText(parent, 206, "new");
    EXPECT_EQ(codes(e), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    g_notifications.clear();
    SendMessage(e, EM_LIMITTEXT, 3, 0);
    press(VK_END);
    type("x");
    EXPECT_EQ(codes(e), (std::vector<WORD>{EN_MAXTEXT}));
    EXPECT_EQ(g_notifications.front().id, 206);
}

TEST_F(EditTest, FocusNotificationsAndDialogCode) {
    HWND a = edit();
    HWND b = make("edit", WS_BORDER, "", 10, 40, 100, 19, 207);
    EXPECT_EQ(SendMessage(a, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    g_notifications.clear();
    SetFocus(a);
    SetFocus(b);
    ASSERT_EQ(g_notifications.size(), 3u);
    EXPECT_EQ(g_notifications[0].control, a);
    EXPECT_EQ(g_notifications[0].code, EN_SETFOCUS);
    EXPECT_EQ(g_notifications[1].control, a);
    EXPECT_EQ(g_notifications[1].code, EN_KILLFOCUS);
    EXPECT_EQ(g_notifications[2].control, b);
    EXPECT_EQ(g_notifications[2].code, EN_SETFOCUS);
    EXPECT_EQ(selection(a), static_cast<DWORD>(MAKELONG(0, 0))) << "the edit selects nothing on its own";
}

TEST_F(EditTest, MouseSelection) {
    HWND e = edit(ES_AUTOHSCROLL, "one two");
    RECT r;
    GetClientRect(e, &r);
    click(e, r.right - 2, 5);
    EXPECT_EQ(GetFocus(), e) << "a click takes the focus";
    EXPECT_EQ(selection(e), static_cast<DWORD>(MAKELONG(7, 7))) << "right of the text: the end";
    click(e, 0, 5);
    EXPECT_EQ(selection(e), static_cast<DWORD>(MAKELONG(0, 0)));
    test_driver::mouse_down(e, 0, 5);
    test_driver::mouse_move(e, 60, 5);
    test_driver::mouse_move(e, r.right + 30, 5);  // outside the control: still captured
    test_driver::mouse_up(e, r.right + 30, 5);
    test_driver::drain();
    EXPECT_EQ(selection(e), static_cast<DWORD>(MAKELONG(0, 7)));
    EXPECT_EQ(GetCapture(), 0);
    // A double click in "two" selects the word.
    DWORD ext = 0;
    {
        HDC hdc = GetDC(e);
        SelectObject(hdc, font);
        ext = GetTextExtent(hdc, "one t", 5);
        ReleaseDC(e, hdc);
    }
    test_driver::double_click(e, 2 + LOWORD(ext), 5);
    test_driver::drain();
    EXPECT_EQ(selection(e), static_cast<DWORD>(MAKELONG(4, 7)));
}

TEST_F(EditTest, ClipboardMessages) {
    HWND e = edit(ES_AUTOHSCROLL, "hello world");
    set_selection(e, 0, 5);
    SendMessage(e, WM_COPY, 0, 0);
    SendMessage(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(text_of(e), " world");
    set_selection(e, 6, 6);
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(e), " worldhello");
    set_selection(e, 0, 6);
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_EQ(text_of(e), "hello");
    HWND other = make("edit", WS_BORDER | ES_AUTOHSCROLL, "", 10, 40, 100, 19, 207);
    SendMessage(other, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(other), " world") << "the clipboard is shared by the process's edits";
}

// Clicking just inside the right edge places the caret on what is shown
// there: the end of the text while the view follows the caret.
size_t index_at_right_edge(HWND e) {
    RECT r;
    GetClientRect(e, &r);
    test_driver::click(e, r.right - 3, 5);
    test_driver::drain();
    return LOWORD(SendMessage(e, EM_GETSEL, 0, 0));
}

TEST_F(EditTest, AutoHScrollKeepsTheCaretVisible) {
    HWND e = edit(ES_AUTOHSCROLL, "", 80);
    SetFocus(e);
    std::string long_text(60, 'w');
    type(long_text.c_str());
    EXPECT_EQ(text_of(e), long_text) << "nothing refused";
    EXPECT_GE(index_at_right_edge(e), 58u);
    press(VK_HOME);
    EXPECT_LE(index_at_right_edge(e), 20u) << "Home scrolls back to the start";
    press(VK_END);
    EXPECT_GE(index_at_right_edge(e), 58u);
}

TEST_F(EditTest, WithoutAutoHScrollTextThatDoesNotFitIsRefused) {
    HWND e = edit(0, "", 80);
    SetFocus(e);
    g_notifications.clear();
    int beeps = test_driver::beep_count();
    type(std::string(40, 'w').c_str());
    std::string text = text_of(e);
    ASSERT_GT(text.size(), 3u);
    ASSERT_LT(text.size(), 40u);
    EXPECT_EQ(test_driver::beep_count() - beeps, static_cast<int>(40 - text.size()));
    EXPECT_EQ(count(EN_MAXTEXT, e), static_cast<int>(40 - text.size()));
    HDC hdc = GetDC(e);
    SelectObject(hdc, font);
    RECT r;
    GetClientRect(e, &r);
    EXPECT_LE(LOWORD(GetTextExtent(hdc, text.c_str(), static_cast<int16_t>(text.size()))), r.right);
    ReleaseDC(e, hdc);
}

TEST_F(EditTest, DrawsSelectionCaretAndGreyWhenDisabled) {
    HWND e = edit(ES_AUTOHSCROLL, "Select me");
    SetFocus(e);
    set_selection(e, 0, 6);
    test_driver::drain();
    auto count_colour = [&](COLORREF colour) {
        RECT r;
        GetClientRect(e, &r);
        int n = 0;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) n += test_driver::pixel(e, x, y) == colour;
        return n;
    };
    EXPECT_GT(count_colour(GetSysColor(COLOR_HIGHLIGHT)), 40) << "the selection is highlighted while focused";
    SetFocus(0);
    test_driver::drain();
    EXPECT_EQ(count_colour(GetSysColor(COLOR_HIGHLIGHT)), 0) << "and hidden without the focus";
    EnableWindow(e, FALSE);
    test_driver::drain();
    EXPECT_GT(count_colour(GetSysColor(COLOR_GRAYTEXT)), 10);
    EXPECT_EQ(count_colour(RGB(0, 0, 0)), 0) << "no black text, no caret";
    test_driver::click(e, 5, 5);
    test_driver::drain();
    EXPECT_NE(GetFocus(), e) << "a disabled edit takes no input";
}

}  // namespace

namespace {

// The focused edit has the system's caret at its caret index, one pixel
// wide and as high as the font; it blinks, and it goes with the focus.
TEST_F(EditTest, TheCaretFollowsTheFocusAndTheCaretIndex) {
    HWND e = edit(ES_AUTOHSCROLL, "abc");
    HWND other = make("edit", WS_BORDER, "", 10, 40, 100, 19, 207);
    RECT client;
    GetClientRect(e, &client);
    // The caret inverts what it covers (a glyph's ink may start in its
    // column), so it shows as the pixels that differ from the column without it.
    auto column = [&](int x) {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.bottom; ++y) pixels.push_back(test_driver::pixel(e, x, y));
        return pixels;
    };
    auto differing = [](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
        int n = 0;
        for (size_t y = 0; y < a.size() && y < b.size(); ++y) n += a[y] != b[y];
        return n;
    };
    SetFocus(e);
    set_selection(e, 2, 2);
    test_driver::drain();
    DWORD ext = 0;
    {
        HDC hdc = GetDC(e);
        SelectObject(hdc, font);
        ext = GetTextExtent(hdc, "ab", 2);
        ReleaseDC(e, hdc);
    }
    POINT p{};
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 2 + LOWORD(ext)) << "after \"ab\"";
    std::vector<COLORREF> shown = column(p.x);

    test_driver::advance_caret_clock(GetCaretBlinkTime());
    test_driver::drain();
    EXPECT_GE(differing(shown, column(p.x)), 10) << "a caret as high as the text, blinked off";
    test_driver::advance_caret_clock(GetCaretBlinkTime());
    test_driver::drain();
    EXPECT_EQ(column(p.x), shown) << "and on again";

    press(VK_HOME);
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 2);
    std::vector<COLORREF> at_start = column(2);
    SetFocus(other);
    test_driver::drain();
    EXPECT_GE(differing(at_start, column(2)), 10) << "no caret without the focus";
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 2) << "the other edit's caret, at its start";
}

}  // namespace
