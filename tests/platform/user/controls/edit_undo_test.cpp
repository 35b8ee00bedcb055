// The edit control's one level of undo: each way of changing the text, what
// an undo puts back and selects, the messages' results, and an undo of the
// undo doing the change again.
#include <cstring>
#include <functional>
#include <string>

#include "tests/support/controls_fixture.h"

namespace {

// Each table row makes one change to a fresh edit control, by key input or by message, and checks
// what a single undo brings back: text, selection, notifications and modify flag. The row carries
// the change as a callback and names the route for the undo, so one loop serves them all. The
// other two tests repeat the undo to watch it toggle, and go through situations that leave nothing
// to undo. Focus and selection are set before the change, because typed keys go to the focus
// window and replace its selection.
constexpr uint16_t shift = 1, ctrl = 2, alt = 4;

// The using declarations must stay public: a lambda in a test body has the access rights of the
// class TEST_F derives, and those do not reach a protected non-static member through an EditUndo&.
// The static helpers need no object, so they can stay protected.
class EditUndo : public ControlsTest {
public:
    // For the table's changes.
    using ControlsTest::press;
    using ControlsTest::type;

protected:
    HWND edit(const char* text, DWORD style = ES_AUTOHSCROLL) {
        return make("edit", WS_BORDER | WS_TABSTOP | style, text, 10, 10, 150, 19, 206);
    }
    // Both ends travel in lParam, the start in the low word. EM_GETSEL answers in the same form,
    // so 1 to 4 is 0x00040001 either way.
    static void select(HWND e, int lo, int hi) { SendMessage(e, EM_SETSEL, 0, MAKELONG(lo, hi)); }
    static DWORD selection(HWND e) { return static_cast<DWORD>(SendMessage(e, EM_GETSEL, 0, 0)); }
    // ASSERT_TRUE needs a void function and on failure leaves only this helper, not the test. The
    // block is not freed here because SetClipboardData hands it to the clipboard.
    static void put_on_clipboard(HWND owner, const char* text) {
        ASSERT_TRUE(OpenClipboard(owner));
        EmptyClipboard();
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(strlen(text) + 1));
        strcpy(static_cast<char*>(GlobalLock(h)), text);
        GlobalUnlock(h);
        SetClipboardData(CF_TEXT, h);
        CloseClipboard();
    }
};

enum class UndoBy { wm_undo, em_undo, alt_backspace, ctrl_z };

struct UndoCase {
    const char* what;
    const char* initial;
    int lo, hi;  // the selection before the change
    std::function<void(EditUndo&, HWND)> change;
    const char* changed;
    UndoBy by;
    // Not always `initial`: where a row makes two separate changes, this is the text between them.
    const char* undone;
    int undone_lo, undone_hi;  // what the undo selects: the text it put back
};

TEST_F(EditUndo, EachChangeIsUndoneInOne) {
    using T = EditUndo;
    const UndoCase cases[] = {
        {"typing", "x", 1, 1, [](T& t, HWND) { t.type("abc"); }, "xabc", UndoBy::wm_undo, "x", 1, 1},
        {"typing over a selection", "hello", 0, 5, [](T& t, HWND) { t.type("hi"); }, "hi", UndoBy::em_undo, "hello",
         0, 5},
        {"backspace three times", "hello", 5, 5,
         [](T& t, HWND) {
             // The caret goes from 5 to 2 and "llo" is removed. The run counts as one change, so
             // one undo brings back all three letters.
             for (int i = 0; i < 3; ++i) t.press(VK_BACK);
         },
         "he", UndoBy::alt_backspace, "hello", 2, 5},
        {"del twice", "hello", 0, 0,
         [](T& t, HWND) {
             // Del leaves the caret at 0, so "h" and then "e" go, and the undo selects both, 0 to
             // 2.
             t.press(VK_DELETE);
             t.press(VK_DELETE);
         },
         "llo", UndoBy::ctrl_z, "hello", 0, 2},
        {"del on a selection", "hello", 1, 4, [](T& t, HWND) { t.press(VK_DELETE); }, "ho", UndoBy::wm_undo, "hello",
         1, 4},
        {"ctrl+x", "hello", 1, 3, [](T& t, HWND) { t.press('X', ctrl); }, "hlo", UndoBy::wm_undo, "hello", 1, 3},
        {"shift+del", "hello", 3, 5, [](T& t, HWND) { t.press(VK_DELETE, shift); }, "hel", UndoBy::ctrl_z, "hello", 3,
         5},
        {"ctrl+v", "hello", 5, 5,
         [](T& t, HWND e) {
             put_on_clipboard(e, "XY");
             t.press('V', ctrl);
         },
         "helloXY", UndoBy::wm_undo, "hello", 5, 5},
        {"shift+ins over a selection", "hello", 0, 4,
         [](T& t, HWND e) {
             put_on_clipboard(e, "J");
             t.press(VK_INSERT, shift);
         },
         "Jo", UndoBy::alt_backspace, "hello", 0, 4},
        {"WM_CLEAR", "hello", 0, 2, [](T&, HWND e) { SendMessage(e, WM_CLEAR, 0, 0); }, "llo", UndoBy::wm_undo, "hello",
         0, 2},
        {"WM_CUT", "hello", 2, 4, [](T&, HWND e) { SendMessage(e, WM_CUT, 0, 0); }, "heo", UndoBy::em_undo, "hello", 2,
         4},
        {"EM_REPLACESEL", "hello", 0, 1,
         [](T&, HWND e) { SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("ZZ")); }, "ZZello",
         UndoBy::wm_undo, "hello", 0, 1},
        {"typing after the caret moved is a change of its own", "ab", 2, 2,
         [](T& t, HWND) {
             // This gives "abc", Home puts the caret at 0 and "d" makes "dabc"; the undo takes out
             // only the "d".
             t.type("c");
             t.press(VK_HOME);
             t.type("d");
         },
         "dabc", UndoBy::wm_undo, "abc", 0, 0},
        {"backspace after typing is a change of its own", "", 0, 0,
         [](T& t, HWND) {
             t.type("abc");
             t.press(VK_BACK);
         },
         "ab", UndoBy::wm_undo, "abc", 2, 3},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.what);
        HWND e = edit(c.initial);
        SetFocus(e);
        select(e, c.lo, c.hi);
        EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), FALSE) << "nothing to undo before the change";
        c.change(*this, e);
        EXPECT_EQ(text_of(e), c.changed);
        EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), TRUE);
        // Clears the flag the change has set, so that the TRUE read further down can only come
        // from the undo.
        SendMessage(e, EM_SETMODIFY, FALSE, 0);
        g_notifications.clear();
        switch (c.by) {
            case UndoBy::wm_undo: EXPECT_EQ(SendMessage(e, WM_UNDO, 0, 0), TRUE); break;
            case UndoBy::em_undo: EXPECT_EQ(SendMessage(e, EM_UNDO, 0, 0), TRUE); break;
            case UndoBy::alt_backspace: press(VK_BACK, alt); break;
            case UndoBy::ctrl_z: press('Z', ctrl); break;
        }
        EXPECT_EQ(text_of(e), c.undone);
        EXPECT_EQ(selection(e), static_cast<DWORD>(MAKELONG(c.undone_lo, c.undone_hi)));
        // Exactly one pair, even where the undo both removes the new text and puts the old one
        // back.
        EXPECT_EQ(codes(e), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
        EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), TRUE);
        EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), TRUE) << "the undo can itself be undone";
        DestroyWindow(e);
    }
}

// Windows 3.1's one level toggles: a second undo does the change again.
TEST_F(EditUndo, UndoingTheUndoRedoes) {
    HWND e = edit("hello");
    SetFocus(e);
    select(e, 1, 4);
    type("EY");
    EXPECT_EQ(text_of(e), "hEYo");
    // "EY" replaced "ell", so the first and third undo put back "ell", selected 1 to 4, and the
    // second puts back "EY", selected 1 to 3.
    const struct {
        const char* text;
        int lo, hi;
    } toggles[] = {{"hello", 1, 4}, {"hEYo", 1, 3}, {"hello", 1, 4}};
    for (const auto& t : toggles) {
        EXPECT_EQ(SendMessage(e, WM_UNDO, 0, 0), TRUE);
        EXPECT_EQ(text_of(e), t.text);
        EXPECT_EQ(selection(e), static_cast<DWORD>(MAKELONG(t.lo, t.hi)));
    }
}

TEST_F(EditUndo, NothingToUndo) {
    const struct {
        const char* what;
        std::function<void(EditUndo&, HWND)> before;
        DWORD style;
    } cases[] = {
        {"a new edit", [](EditUndo&, HWND) {}, ES_AUTOHSCROLL},
        {"WM_SETTEXT empties the undo",
         [](EditUndo& t, HWND e) {
             t.type("abc");
             SetWindowText(e, "new");
         },
         ES_AUTOHSCROLL},
        {"EM_EMPTYUNDOBUFFER",
         [](EditUndo& t, HWND e) {
             t.type("abc");
             SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
         },
         ES_AUTOHSCROLL},
        {"a change refused changes nothing",
         [](EditUndo& t, HWND e) {
             // The text "new" already has three characters, so this limit leaves no room for the
             // "z".
             SendMessage(e, EM_LIMITTEXT, 3, 0);
             t.type("z");
         },
         ES_AUTOHSCROLL},
        {"ES_READONLY", [](EditUndo& t, HWND) { t.type("abc"); }, ES_AUTOHSCROLL | ES_READONLY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND e = edit("new", c.style);
        SetFocus(e);
        select(e, 3, 3);
        c.before(*this, e);
        // Read after `before` has run, since the text then differs by case: "newabc" after
        // EM_EMPTYUNDOBUFFER, "new" in the others.
        std::string text = text_of(e);
        EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), FALSE);
        EXPECT_EQ(SendMessage(e, WM_UNDO, 0, 0), FALSE);
        EXPECT_EQ(SendMessage(e, EM_UNDO, 0, 0), FALSE);
        press('Z', ctrl);
        EXPECT_EQ(text_of(e), text) << "nothing changed";
        DestroyWindow(e);
    }
}

}  // namespace
